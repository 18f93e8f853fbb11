// Expression compiler and evaluator: compiled tables, values, roundings,
// division by zero, limits and texts outside the language.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "execution/Expresion.h"
#include "tests/apoyo/Ayuda.h"

namespace {

using ayuda::MismoFloat;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string Bits(float f) {
  char s[64];
  std::snprintf(s, sizeof s, "%.17g (0x%08X)", static_cast<double>(f),
                static_cast<unsigned>(std::bit_cast<std::uint32_t>(f)));
  return s;
}

// Preparar changes the caller's text, so it works on a copy of its own.
struct Buffer {
  std::vector<char> a;
  char* s;
  explicit Buffer(const std::string& sTexto) : a(sTexto.begin(), sTexto.end()) {
    a.push_back('\0');
    s = a.data();
  }
};

float Preparar(Expresion& e, const std::string& sTexto, float fX = 0.0f, float fY = 0.0f) {
  Buffer b(sTexto);
  return e.Preparar(b.s, fX, fY);
}

void Recompilar(Expresion& e, const std::string& sTexto) {
  Buffer b(sTexto);
  e.Recompilar(b.s);
}

std::unique_ptr<Expresion> Nueva() { return std::make_unique<Expresion>(); }

std::string Repetir(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// n nested groups around x: ((...(x)...)).
std::string Anidar(int n) { return Repetir("(", n) + "x" + Repetir(")", n); }

// n operands "x" joined by "+".
std::string Sumandos(int n, const std::string& sOperando = "x") {
  std::string r = sOperando;
  for (int i = 1; i < n; ++i) r += "+" + sOperando;
  return r;
}

// ---------------------------------------------------------------------------
// An evaluator of its own, read straight from the text: it follows the three
// passes literally on growing lists, rounds every quotient and product to
// float, sums in double and rounds each group once. It also measures the text
// against the compiler's limits.

struct Referencia {
  std::string s;
  float fX;
  float fY;
  std::size_t p = 0;
  bool bError = false;
  std::vector<std::pair<std::size_t, float>> aGrupos;  // position of "(", value
  int iMaxSub = 0;        // longest flat sub-expression, "@L" as 2, the "0" included
  int iMaxOperandos = 0;  // most operands of one sub-expression
  float fNivel = 0.0f;    // value of the top level

  Referencia(std::string sTexto, float x, float y) : s(std::move(sTexto)), fX(x), fY(y) {
    fNivel = Sub();
    EXPECT_EQ(p, s.size()) << "the test generated a text it cannot read: " << s;
  }

  static bool EsOperador(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

  bool DentroLimites() const {
    return s.size() <= kMaxTextoLimpio && aGrupos.size() <= static_cast<std::size_t>(kMaxGrupos) &&
           iMaxSub <= kTamSubExpresion - 1 && iMaxOperandos <= kMaxOperandos;
  }

  float Valor() const { return bError ? 0.0f : fNivel; }

  // Value of sub-expression i as the compiler numbers them: the group whose
  // "(" is rightmost is number 0, the top level comes last.
  float Resultado(std::size_t i) const {
    if (i == aGrupos.size()) return fNivel;
    auto a = aGrupos;
    std::sort(a.begin(), a.end(), [](auto& l, auto& r) { return l.first > r.first; });
    return a[i].second;
  }

  float Sub() {
    std::vector<float> v;
    std::vector<char> o;
    int iLargo = 0;
    if (p < s.size() && s[p] == '-') {
      v.push_back(0.0f);
      o.push_back('-');
      ++p;
      iLargo += 2;
    }
    for (;;) {
      const char c = p < s.size() ? s[p] : '\0';
      if (c == '(') {
        const std::size_t q = p++;
        const float f = Sub();
        EXPECT_EQ(s[p], ')');
        ++p;
        aGrupos.emplace_back(q, f);
        v.push_back(f);
        iLargo += 2;
      } else {
        v.push_back(c == 'x' ? fX : c == 'y' ? fY : c == '.' ? 0.0f : static_cast<float>(c - '0'));
        ++p;
        iLargo += 1;
      }
      if (p < s.size() && EsOperador(s[p])) {
        o.push_back(s[p++]);
        iLargo += 1;
        continue;
      }
      break;
    }
    iMaxSub = std::max(iMaxSub, iLargo);
    iMaxOperandos = std::max(iMaxOperandos, static_cast<int>(v.size()));
    o.push_back('F');
    return Pasadas(v, o);
  }

  float Pasadas(std::vector<float> v, std::vector<char> o) {
    for (std::size_t j = 0; j < o.size(); ++j) {
      while (o[j] == '/') {
        if (v[j + 1] == 0.0f || std::isnan(v[j + 1])) {
          bError = true;
          return 0.0f;
        }
        v[j] = static_cast<float>(static_cast<double>(v[j]) / static_cast<double>(v[j + 1]));
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        o.erase(o.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
    for (std::size_t j = 0; j < o.size(); ++j) {
      while (o[j] == '*') {
        v[j] = static_cast<float>(static_cast<double>(v[j]) * static_cast<double>(v[j + 1]));
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        o.erase(o.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
    double r = v[0];
    for (std::size_t k = 0; k + 1 < o.size(); ++k) {
      if (o[k] == '+') r += v[k + 1];
      if (o[k] == '-') r -= v[k + 1];
    }
    return static_cast<float>(r);
  }
};

// A small random source of the test's own, so that the program's shared
// source is never touched.
struct Semilla {
  std::uint64_t iEstado;
  std::uint32_t Siguiente() {
    iEstado = iEstado * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(iEstado >> 33);
  }
  int Hasta(int n) { return static_cast<int>(Siguiente() % static_cast<std::uint32_t>(n)); }
};

struct Gramatica {
  int iMaxTerminos;
  int iMaxProfundidad;
  int iPosibParentesis;  // percent
};

// Operands "x" and "1".."9" (now and then "0", "." or "y", which the compiler
// also reads), the four operators, balanced parentheses and an optional
// leading "-" in any group or the whole text.
std::string Generar(Semilla& r, const Gramatica& g, int iProfundidad = 0) {
  std::string t;
  if (r.Hasta(6) == 0) t += '-';
  const int nTerminos = 1 + r.Hasta(g.iMaxTerminos);
  for (int i = 0; i < nTerminos; ++i) {
    if (i > 0) t += "+-*/"[r.Hasta(4)];
    if (iProfundidad < g.iMaxProfundidad && r.Hasta(100) < g.iPosibParentesis) {
      t += '(' + Generar(r, g, iProfundidad + 1) + ')';
      continue;
    }
    const int v = r.Hasta(100);
    if (v < 40) t += 'x';
    else if (v < 94) t += static_cast<char>('1' + r.Hasta(9));
    else if (v < 96) t += '0';
    else if (v < 98) t += '.';
    else t += 'y';
  }
  return t;
}

// Compares one compiled record with the reference at (x, y): returned value,
// flag and every sub-expression's stored value.
void CompararConReferencia(Expresion& e, const std::string& sTexto, float fX, float fY,
                           const char* sComo = "Preparar") {
  SCOPED_TRACE(sComo);
  const Referencia ref(sTexto, fX, fY);
  const float f = e.Evaluar(fX, fY);
  if (!ref.DentroLimites()) {
    EXPECT_EQ(e.bError, 1) << sTexto;
    EXPECT_TRUE(MismoFloat(f, 0.0f)) << sTexto << " gave " << Bits(f);
    return;
  }
  EXPECT_EQ(e.bError, ref.bError ? 1 : 0) << sTexto << " at x=" << fX;
  EXPECT_TRUE(MismoFloat(f, ref.Valor()))
      << sTexto << " at x=" << fX << " y=" << fY << ": " << Bits(f) << " expected "
      << Bits(ref.Valor());
  ASSERT_EQ(e.cUltimaSub, static_cast<int>(ref.aGrupos.size())) << sTexto;
  for (std::size_t i = 0; i <= ref.aGrupos.size(); ++i)
    EXPECT_TRUE(MismoFloat(e.aResultados[i], ref.Resultado(i)))
        << sTexto << " sub-expression " << i << " at x=" << fX << ": " << Bits(e.aResultados[i])
        << " expected " << Bits(ref.Resultado(i));
}

const float kMuestrasX[] = {0.0f, 1.0f, 2.0f, -1.0f, 0.5f, 3.0f, -2.5f, 1e-3f, 7.25f, 1e8f, 4097.0f};

// ---------------------------------------------------------------------------
// Normalising the text.

TEST(ExpresionNormalizar, MinusculasOnlyTouchesCapitals) {
  struct Caso {
    int iLinea;
    const char* sEntrada;
    const char* sSalida;
  };
  const Caso kCasos[] = {
      {__LINE__, "X+Y", "x+y"},
      {__LINE__, "AZaz", "azaz"},
      {__LINE__, "@[`{", "@[`{"},            // the neighbours of "A".."Z" and "a".."z"
      {__LINE__, "\xC1\xC9x", "\xC1\xC9x"},  // Latin-1 capitals are not letters here
      {__LINE__, "", ""},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Buffer b(c.sEntrada);
    Expresion::Minusculas(b.s);
    EXPECT_STREQ(b.s, c.sSalida);
  }
}

TEST(ExpresionNormalizar, QuitarEspaciosKeeps31And33To127) {
  struct Caso {
    int iLinea;
    const char* sEntrada;
    const char* sSalida;
  };
  const Caso kCasos[] = {
      {__LINE__, " x + 1 ", "x+1"},
      {__LINE__, "\x01x\x1E+\t1\r\n", "x+1"},            // codes 1 to 30 go
      {__LINE__, "x\x1F+1", "x\x1F+1"},                  // 31 stays
      {__LINE__, "x\x7F", "x\x7F"},                      // 127 stays
      {__LINE__, "\x80x\xA0+\xFF" "1\xE9", "x+1"},       // 128 to 255 go
      {__LINE__, "!~(x)", "!~(x)"},
      {__LINE__, "   ", ""},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Buffer b(c.sEntrada);
    Expresion::QuitarEspacios(b.s);
    EXPECT_STREQ(b.s, c.sSalida);
  }
}

// The one-pass form the search uses does what the two steps do, for every
// byte in every place of a short text.
TEST(ExpresionNormalizar, NormalizarIsMinusculasThenQuitarEspacios) {
  for (int c = 1; c < 256; ++c)
    for (const std::string sForma : {"#", "#x+1", "x#1", "X+1#", "(#)#X"}) {
      std::string s = sForma;
      for (char& ch : s)
        if (ch == '#') ch = static_cast<char>(c);
      Buffer a(s.c_str()), b(s.c_str());
      Expresion::Normalizar(a.s);
      Expresion::Minusculas(b.s);
      Expresion::QuitarEspacios(b.s);
      ASSERT_STREQ(a.s, b.s) << "byte " << c << " in " << sForma;
    }
}

TEST(ExpresionNormalizar, PrepararRewritesTheCallersText) {
  auto e = Nueva();
  Buffer b(" X\t+ 1\xA0");
  e->Preparar(b.s, 0.0f, 0.0f);
  EXPECT_STREQ(b.s, "x+1");
  EXPECT_EQ(e->Evaluar(4.0f, 0.0f), 5.0f);

  Buffer c("X + Y");
  e->Recompilar(c.s);
  EXPECT_STREQ(c.s, "x+y");
  EXPECT_EQ(e->Evaluar(4.0f, 2.0f), 6.0f);
}

// ---------------------------------------------------------------------------
// Compiled form.

TEST(ExpresionCompilador, AplanarTakesTheRightmostGroupFirst) {
  struct Caso {
    int iLinea;
    const char* sCopia;       // the working copy, "@" in front
    const char* sResultado;   // what is left of it
    int iGrupos;
    std::vector<const char*> aSubs;
  };
  const Caso kCasos[] = {
      {__LINE__, "@(x+1)*(x-(2/x))", "@@C*@B", 3, {"2/x", "x-@A", "x+1"}},
      {__LINE__, "@((x))", "@@B", 2, {"x", "@A"}},
      {__LINE__, "@x", "@x", 0, {}},
      {__LINE__, "@()", "@@A", 1, {""}},
      {__LINE__, "@(x", "@<x", 0, {}},       // an unmatched "(" stays as "<"
      {__LINE__, "@((x)", "@<@A", 1, {"x"}},
      {__LINE__, "@x)", "@x)", 0, {}},
      {__LINE__, "@(x)(", "@@A<", 1, {"x"}},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    auto e = Nueva();
    Buffer b(c.sCopia);
    e->cUltimaSub = 0;
    e->Aplanar(b.s);
    EXPECT_STREQ(b.s, c.sResultado);
    EXPECT_EQ(e->cUltimaSub, c.iGrupos);
    for (std::size_t s = 0; s < c.aSubs.size(); ++s) EXPECT_STREQ(e->aSubExpresiones[s], c.aSubs[s]);
  }
}

// A digit or "." is a one-character text; "x", "y" and a reference letter
// are the first character of the entry.
void ExpectOperandos(const Expresion& e, int s, const char* sOperandos) {
  for (int d = 0; sOperandos[d]; ++d) {
    const char c = sOperandos[d];
    SCOPED_TRACE(testing::Message() << "sub-expression " << s << " operand " << d);
    if (c == '.' || (c >= '0' && c <= '9')) {
      const char sEsperado[2] = {c, '\0'};
      EXPECT_STREQ(e.aOperandos[s][d], sEsperado);
    } else {
      EXPECT_EQ(e.aOperandos[s][d][0], c);
    }
  }
}

void ExpectOperadores(const Expresion& e, int s, const char* sOperadores) {
  for (int k = 0; sOperadores[k]; ++k) {
    SCOPED_TRACE(testing::Message() << "sub-expression " << s << " operator " << k);
    EXPECT_EQ(e.aOperadores[s][k], sOperadores[k]);
  }
}

TEST(ExpresionCompilador, CompiledForms) {
  struct Caso {
    int iLinea;
    const char* sTexto;
    const char* sNormalizado;
    int iUltimaSub;
    std::vector<const char*> aSubs;        // entries 0..cUltimaSub
    std::vector<const char*> aOperandos;   // one character per operand
    std::vector<const char*> aOperadores;  // the row up to its "F"
  };
  const Caso kCasos[] = {
      {__LINE__, "(x+1)*(x-(2/x))", "(x+1)*(x-(2/x))", 3,
       {"2/x", "x-@A", "x+1", "@C*@B"}, {"2x", "xA", "x1", "CB"}, {"/F", "-F", "+F", "*F"}},
      {__LINE__, "((x))", "((x))", 2, {"x", "@A", "@B"}, {"x", "A", "B"}, {"F", "F", "F"}},
      {__LINE__, "-(x)*2", "-(x)*2", 1, {"x", "0-@A*2"}, {"x", "0A2"}, {"F", "-*F"}},
      {__LINE__, "(-x)", "(-x)", 1, {"0-x", "@A"}, {"0x", "A"}, {"-F", "F"}},
      {__LINE__, "X + 1", "x+1", 0, {"x+1"}, {"x1"}, {"+F"}},
      {__LINE__, "x", "x", 0, {"x"}, {"x"}, {"F"}},
      {__LINE__, "8/2/2", "8/2/2", 0, {"8/2/2"}, {"822"}, {"//F"}},
      {__LINE__, "-x", "-x", 0, {"0-x"}, {"0x"}, {"-F"}},
      {__LINE__, "(Y)+x*.", "(y)+x*.", 1, {"y", "@A+x*."}, {"y", "Ax."}, {"F", "+*F"}},
      {__LINE__, "12+x", "12+x", 0, {"12+x"}, {"12x"}, {"+F"}},  // every digit its own operand
      {__LINE__, "2^3+1", "2^3+1", 0, {"2^3+1"}, {"231"}, {"^+F"}},
  };
  // One record for every row, first filled by a big text, so that nothing of
  // an earlier compile shows through.
  auto e = Nueva();
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Preparar(*e, Anidar(kMaxGrupos));
    ASSERT_EQ(e->cUltimaSub, kMaxGrupos);

    Buffer b(c.sTexto);
    e->Preparar(b.s, 0.0f, 0.0f);
    EXPECT_STREQ(b.s, c.sNormalizado);
    EXPECT_EQ(e->bError, 0);
    ASSERT_EQ(e->cUltimaSub, c.iUltimaSub);
    for (int s = 0; s <= c.iUltimaSub; ++s) {
      EXPECT_STREQ(e->aSubExpresiones[s], c.aSubs[static_cast<std::size_t>(s)]) << "sub " << s;
      ExpectOperandos(*e, s, c.aOperandos[static_cast<std::size_t>(s)]);
      ExpectOperadores(*e, s, c.aOperadores[static_cast<std::size_t>(s)]);
    }
    for (int s = c.iUltimaSub + 1; s < kMaxSubExpresiones; ++s)
      EXPECT_STREQ(e->aSubExpresiones[s], "") << "sub " << s;
  }
}

// ---------------------------------------------------------------------------
// Values.

struct CasoValor {
  int iLinea;
  const char* sTexto;
  float fX;
  float fY;
  float fEsperado;
  int bError;
};

void ExpectValores(const CasoValor* aCasos, std::size_t n) {
  auto e = Nueva();
  for (std::size_t i = 0; i < n; ++i) {
    const CasoValor& c = aCasos[i];
    SCOPED_TRACE(testing::Message() << "line " << c.iLinea << ": " << c.sTexto);
    Preparar(*e, c.sTexto);
    const float f = e->Evaluar(c.fX, c.fY);
    EXPECT_TRUE(MismoFloat(f, c.fEsperado)) << Bits(f) << " expected " << Bits(c.fEsperado);
    EXPECT_EQ(e->bError, c.bError);
    // Each evaluation starts afresh, whatever the one before it met.
    e->Evaluar(0.0f, 0.0f);
    const float g = e->Evaluar(c.fX, c.fY);
    EXPECT_TRUE(MismoFloat(g, c.fEsperado)) << "second time: " << Bits(g);
    EXPECT_EQ(e->bError, c.bError) << "second time";
  }
}

TEST(ExpresionEvaluador, ValuesOfTheThreePasses) {
  const CasoValor kCasos[] = {
      {__LINE__, "8/2/2", 0.0f, 0.0f, 2.0f, 0},     // left to right within a pass
      {__LINE__, "9-4-3", 0.0f, 0.0f, 2.0f, 0},
      {__LINE__, "1-2+3", 0.0f, 0.0f, 2.0f, 0},
      {__LINE__, "2*3/4", 0.0f, 0.0f, 1.5f, 0},     // divisions before multiplications
      {__LINE__, "2-8/4*3", 0.0f, 0.0f, -4.0f, 0},
      {__LINE__, "6/2*3/3", 0.0f, 0.0f, 3.0f, 0},
      {__LINE__, "-x", 2.0f, 0.0f, -2.0f, 0},
      {__LINE__, "((x))", 7.25f, 0.0f, 7.25f, 0},
      {__LINE__, "((x))", -0.0f, 0.0f, -0.0f, 0},
      {__LINE__, "(x+1)*(x-(2/x))", 2.0f, 0.0f, 3.0f, 0},
      {__LINE__, "-(x)*2", 3.0f, 0.0f, -6.0f, 0},
      {__LINE__, "(-x*2)", 3.0f, 0.0f, -6.0f, 0},
      {__LINE__, "x/(x-2)", 2.0f, 0.0f, 0.0f, 1},
      {__LINE__, "x/(x-2)", 3.0f, 0.0f, 3.0f, 0},
      {__LINE__, "x/(0*(0-1))", 5.0f, 0.0f, 0.0f, 1},  // a negative zero divisor
      {__LINE__, "1/x", 0.0f, 0.0f, 0.0f, 1},
      {__LINE__, "1/x", -0.0f, 0.0f, 0.0f, 1},
      {__LINE__, "1/x", kNaN, 0.0f, 0.0f, 1},          // a NaN divisor counts as zero
      {__LINE__, "x/1", kNaN, 0.0f, kNaN, 0},          // a NaN dividend does not
      {__LINE__, "8/x/2", 0.0f, 0.0f, 0.0f, 1},
      {__LINE__, "0/x", 5.0f, 0.0f, 0.0f, 0},
      {__LINE__, "x/(x-x)+1", 1.0f, 0.0f, 0.0f, 1},
      {__LINE__, "y+1", 0.0f, 0.0f, 1.0f, 0},
      {__LINE__, "y+1", 0.0f, 2.5f, 3.5f, 0},
      {__LINE__, "x-y", 1.0f, 4.0f, -3.0f, 0},
      {__LINE__, ".+1", 0.0f, 0.0f, 1.0f, 0},
      {__LINE__, "9.", 0.0f, 0.0f, 9.0f, 0},           // two operands and no operator
      {__LINE__, "12+x", 9.0f, 0.0f, 3.0f, 0},         // read as 1 + 2
      // A group that depends on x but is never read leaves the value alone.
      {__LINE__, "1(x)", 5.0f, 0.0f, 1.0f, 0},
      {__LINE__, "(1)(x)", 5.0f, 0.0f, 1.0f, 0},
      {__LINE__, "1+2(x)", 5.0f, 0.0f, 3.0f, 0},
      {__LINE__, "2(1/x)", 5.0f, 0.0f, 2.0f, 0},
      {__LINE__, "xx", 4.0f, 0.0f, 4.0f, 0},
      {__LINE__, "x)", 4.0f, 0.0f, 4.0f, 0},           // the stray ")" is never read
      {__LINE__, "(x)(", 4.0f, 0.0f, 4.0f, 0},         // nor the "<" left of a "("
      {__LINE__, "2^3+1", 0.0f, 0.0f, 3.0f, 0},        // "^" adds nothing
      {__LINE__, "2*3^4*5", 0.0f, 0.0f, 6.0f, 0},
      {__LINE__, "x^2", 5.0f, 0.0f, 5.0f, 0},
      {__LINE__, "2^3/0", 0.0f, 0.0f, 0.0f, 1},        // but the operand after it is divided
  };
  ExpectValores(kCasos, std::size(kCasos));
}

TEST(ExpresionEvaluador, RoundingsFallWhereThePassesPutThem) {
  const CasoValor kCasos[] = {
      // 3 * (3/5 rounded), not (3*3)/5.
      {__LINE__, "3*3/5", 0.0f, 0.0f, std::bit_cast<float>(0x3FE66667u), 0},
      // 4097*4097 = 2^24 + 8193 rounds to 2^24 + 8192 before y is taken off.
      {__LINE__, "x*x-y", 4097.0f, 16785408.0f, 0.0f, 0},
      // The sum runs in double: x+1 does not lose its 1 before x goes again.
      {__LINE__, "x+1-x", 1e8f, 0.0f, 1.0f, 0},
      // ...but a group's sum is rounded to float when it is stored.
      {__LINE__, "(x+1)-x", 1e8f, 0.0f, 0.0f, 0},
      {__LINE__, "x-1+x", 1e8f, 0.0f, 2e8f, 0},
      // A product that underflows to zero is a zero divisor.
      {__LINE__, "1/(x*x)", 1e-30f, 0.0f, 0.0f, 1},
      // Beyond the float range: an infinity, no error.
      {__LINE__, "(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*"
                 "(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)",
       0.0f, 0.0f, kInf, 0},
      {__LINE__, "x-x", kInf, 0.0f, kNaN, 0},
      {__LINE__, "x*2/x", kInf, 0.0f, kNaN, 0},
  };
  ExpectValores(kCasos, std::size(kCasos));
  EXPECT_NE(std::bit_cast<std::uint32_t>(3.0f * 3.0f / 5.0f), 0x3FE66667u)
      << "the row above must not hold the ordinary left-to-right value";
  EXPECT_EQ(static_cast<double>(std::bit_cast<float>(0x3FE66667u)), 1.8000000715255737);
  EXPECT_EQ(static_cast<double>(3.0f * 3.0f / 5.0f), 1.7999999523162842);
}

TEST(ExpresionEvaluador, EvaluarSubReturnsTheUnroundedSum) {
  auto e = Nueva();
  Preparar(*e, "x+y");
  const float fY = std::ldexp(1.0f, -30);
  EXPECT_EQ(e->EvaluarSub(0, 1.0f, fY), 1.0 + std::ldexp(1.0, -30));
  EXPECT_EQ(e->Evaluar(1.0f, fY), 1.0f);
  EXPECT_EQ(e->aResultados[0], 1.0f);
}

TEST(ExpresionEvaluador, ResultadosHoldEverySubExpressionEvenAfterAnError) {
  auto e = Nueva();
  Preparar(*e, "(x+1)*(x-(2/x))");
  EXPECT_EQ(e->Evaluar(4.0f, 0.0f), 17.5f);
  EXPECT_EQ(e->aResultados[0], 0.5f);
  EXPECT_EQ(e->aResultados[1], 3.5f);
  EXPECT_EQ(e->aResultados[2], 5.0f);
  EXPECT_EQ(e->aResultados[3], 17.5f);

  // The loop goes on past the failing group.
  Preparar(*e, "(1/x)+(x+2)");
  EXPECT_EQ(e->Evaluar(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(e->bError, 1);
  EXPECT_EQ(e->aResultados[0], 2.0f);  // x+2, the rightmost group
  EXPECT_EQ(e->aResultados[1], 0.0f);  // 1/x
  EXPECT_EQ(e->aResultados[2], 2.0f);  // the top level with 0 for the failed group

  // Also when the failing group reads no variable, and the record held
  // other values before.
  Preparar(*e, "(x*3)+(x*5)+(x*7)");
  EXPECT_EQ(e->Evaluar(1.0f, 0.0f), 15.0f);
  Preparar(*e, "(1/0)+(x+2)");
  for (float fX : {1.0f, 4.0f}) {
    SCOPED_TRACE(fX);
    EXPECT_EQ(e->Evaluar(fX, 0.0f), 0.0f);
    EXPECT_EQ(e->bError, 1);
    EXPECT_EQ(e->aResultados[0], fX + 2.0f);
    EXPECT_EQ(e->aResultados[1], 0.0f);
    EXPECT_EQ(e->aResultados[2], fX + 2.0f);
  }
}

TEST(ExpresionEvaluador, PrepararReturnsTheTrialValueAndClearsTheFlag) {
  struct Caso {
    int iLinea;
    const char* sTexto;
    float fX;
    float fY;
    float fEsperado;
  };
  const std::string sGrupos = Anidar(kMaxGrupos + 1);
  const Caso kCasos[] = {
      {__LINE__, "1/x", 0.0f, 0.0f, 0.0f},
      {__LINE__, "1/x", 4.0f, 0.0f, 0.25f},
      {__LINE__, "x/(x-2)", 2.0f, 0.0f, 0.0f},
      {__LINE__, "x+y", 1.5f, 2.0f, 3.5f},
      {__LINE__, "(x", 1.0f, 0.0f, 0.0f},
      {__LINE__, sGrupos.c_str(), 1.0f, 0.0f, 0.0f},
  };
  auto e = Nueva();
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const float f = Preparar(*e, c.sTexto, c.fX, c.fY);
    EXPECT_TRUE(MismoFloat(f, c.fEsperado)) << Bits(f);
    EXPECT_EQ(e->bError, 0);
  }
}

// ---------------------------------------------------------------------------
// Limits. Every text here is first measured by the reference, so that each
// row stands exactly on the limit it names.

struct CasoLimite {
  int iLinea;
  std::string sTexto;
  bool bDentro;  // within every limit
};

std::vector<CasoLimite> CasosLimite() {
  // Five groups of ten operands, then a group of seven: 125 characters.
  std::string s125 = "(" + Sumandos(10) + ")";
  for (int i = 1; i < 5; ++i) s125 += "+(" + Sumandos(10) + ")";
  s125 += "+(" + Sumandos(7, "1") + ")";
  std::string s127 = s125;
  s127.replace(s127.size() - 2, 1, "(1)");

  // Top level of n references "@L" and m digits behind a leading "-".
  auto Nivel = [](int n, int m) {
    std::string r = "-";
    for (int i = 0; i < n; ++i) r += (i ? "+" : "") + std::string("(x)");
    for (int i = 0; i < m; ++i) r += "+1";
    return r;
  };
  // A group holding n references and m digits.
  auto Grupo = [](int n, int m) {
    std::string r = "(";
    for (int i = 0; i < n; ++i) r += (i ? "+" : "") + std::string("(x)");
    for (int i = 0; i < m; ++i) r += "+1";
    return r + ")";
  };
  return {
      {__LINE__, "-" + s125, true},                          // 126 characters
      {__LINE__, s127, false},                               // 127
      {__LINE__, Repetir("x+", 99) + "x", false},            // 199, far beyond
      {__LINE__, Anidar(kMaxGrupos), true},
      {__LINE__, Anidar(kMaxGrupos + 1), false},
      {__LINE__, Repetir("(1)+", 26) + "(1)", false},       // 27 groups side by side
      {__LINE__, Nivel(16, 0), true},                        // "0-@A+...+@P": 49 with the "0"
      {__LINE__, Nivel(15, 2), false},                       // 49 before the "0", 50 after it
      {__LINE__, Grupo(16, 1), true},                        // a group of 49 characters
      {__LINE__, Grupo(17, 0), false},                       // a group of 50
      {__LINE__, Sumandos(kMaxOperandos), true},
      {__LINE__, Sumandos(kMaxOperandos + 1), false},
      {__LINE__, "(" + Sumandos(kMaxOperandos, "2") + ")*x", true},
      {__LINE__, "(" + Sumandos(kMaxOperandos + 1, "2") + ")*x", false},
      {__LINE__, "-" + Sumandos(kMaxOperandos - 1), true},   // the "0" is the twentieth operand
      {__LINE__, "-" + Sumandos(kMaxOperandos), false},
  };
}

TEST(ExpresionLimites, RowsOnAndPastEachLimit) {
  for (const auto& c : CasosLimite()) {
    SCOPED_TRACE(testing::Message() << "line " << c.iLinea << ": " << c.sTexto);
    ASSERT_EQ(Referencia(c.sTexto, 1.0f, 0.0f).DentroLimites(), c.bDentro)
        << "the row does not measure as it says";
    auto e = Nueva();
    Preparar(*e, c.sTexto);
    for (float fX : kMuestrasX) CompararConReferencia(*e, c.sTexto, fX, 0.0f);
  }
}

TEST(ExpresionLimites, AtTheLimitTheTablesAreFull) {
  auto e = Nueva();
  Preparar(*e, Anidar(kMaxGrupos));
  EXPECT_EQ(e->cUltimaSub, kMaxGrupos);
  EXPECT_STREQ(e->aSubExpresiones[kMaxGrupos], "@Z");
  EXPECT_EQ(e->Evaluar(3.5f, 0.0f), 3.5f);

  Preparar(*e, Sumandos(kMaxOperandos));
  EXPECT_EQ(e->cUltimaSub, 0);
  for (int k = 0; k < kMaxOperandos - 1; ++k) EXPECT_EQ(e->aOperadores[0][k], '+') << k;
  EXPECT_EQ(e->aOperadores[0][kMaxOperandos - 1], 'F');
  EXPECT_EQ(e->Evaluar(1.5f, 0.0f), 30.0f);
}

// Operands count against the limit whether or not operators join them.
TEST(ExpresionLimites, OperandsWithoutOperatorsCountToo) {
  const std::string kSolos20 = Repetir("x", kMaxOperandos);
  const std::string kSolos21 = Repetir("x", kMaxOperandos + 1);
  const std::string kSuma20 = "x+" + Repetir("x", kMaxOperandos - 1);
  const std::string kSuma21 = "x+" + Repetir("x", kMaxOperandos);
  const std::string kGrupo21 = "(" + kSolos21 + ")+1";
  const CasoValor kCasos[] = {
      {__LINE__, kSolos20.c_str(), 3.0f, 0.0f, 3.0f, 0},
      {__LINE__, kSolos21.c_str(), 3.0f, 0.0f, 0.0f, 1},
      {__LINE__, kSuma20.c_str(), 3.0f, 0.0f, 6.0f, 0},
      {__LINE__, kSuma21.c_str(), 3.0f, 0.0f, 0.0f, 1},
      {__LINE__, kGrupo21.c_str(), 3.0f, 0.0f, 0.0f, 1},
  };
  ExpectValores(kCasos, std::size(kCasos));
}

// Texts that no row of the record could hold: each fails at every
// evaluation instead of reading or writing past a table.
TEST(ExpresionLimites, FarBeyondTheTablesEveryEvaluationFails) {
  const std::string kTextos[] = {
      Repetir("+", 40) + "x",               // more operators than a row has places
      Repetir("x", 60),                     // operands with no operator at all
      Repetir("x*", 30) + "x",
      Repetir("(", 60) + "x" + Repetir(")", 60),
      Repetir("(x)", 40),
      "(" + Repetir("x-", 60) + "x)",
      Repetir("x", 127),
      Repetir("x", 300),
  };
  auto e = Nueva();
  for (const auto& s : kTextos) {
    SCOPED_TRACE(s);
    Preparar(*e, s, 1.0f);
    EXPECT_EQ(e->bError, 0);
    for (float fX : kMuestrasX) {
      EXPECT_EQ(e->Evaluar(fX, 0.0f), 0.0f);
      EXPECT_EQ(e->bError, 1);
    }
  }
}

// A record that once held a text beyond the limits, compiled again with a
// good text, must be indistinguishable from a fresh one.
TEST(ExpresionLimites, AValidTextAfterAnInvalidOneIsLikeAFreshRecord) {
  const char* const kValidos[] = {"(x+1)*(x-(2/x))", "x/(x-2)", "x", "-(x)*2+3/x"};
  std::vector<std::string> aMalos;
  for (const auto& c : CasosLimite())
    if (!c.bDentro) aMalos.push_back(c.sTexto);
  aMalos.push_back(Repetir("+", 40) + "x");
  aMalos.push_back(Repetir("x", 60));
  aMalos.push_back("x+");
  aMalos.push_back("(x");

  for (bool bRecompilar : {false, true}) {
    for (const auto& sMalo : aMalos) {
      for (const char* sBueno : kValidos) {
        SCOPED_TRACE(testing::Message() << (bRecompilar ? "Recompilar " : "Preparar ") << sMalo
                                        << " then " << sBueno);
        auto oUsado = Nueva();
        auto oNuevo = Nueva();
        Preparar(*oUsado, sMalo, 1.0f);
        oUsado->Evaluar(2.0f, 0.0f);
        if (bRecompilar) {
          Recompilar(*oUsado, sBueno);
          EXPECT_EQ(oUsado->bError, 0);
        } else {
          Preparar(*oUsado, sBueno);
        }
        Preparar(*oNuevo, sBueno);
        for (float fX : kMuestrasX) {
          const float a = oUsado->Evaluar(fX, 0.0f);
          const float b = oNuevo->Evaluar(fX, 0.0f);
          EXPECT_TRUE(MismoFloat(a, b)) << "x=" << fX << ": " << Bits(a) << " vs " << Bits(b);
          EXPECT_EQ(oUsado->bError, oNuevo->bError) << "x=" << fX;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Texts outside the language: whatever they mean, they never read another
// sub-expression than one computed before, nor an operand that is not there.

TEST(ExpresionFueraDelLenguaje, BadReferencesAndMissingOperandsFail) {
  struct Caso {
    int iLinea;
    std::string sTexto;
  };
  const Caso kCasos[] = {
      {__LINE__, "a+1"},       // a letter other than x and y
      {__LINE__, "z"},
      {__LINE__, "@"},         // "@" refers to the terminator
      {__LINE__, "x+@"},
      {__LINE__, "@A"},        // read as "@a": letter 32
      {__LINE__, "(x)*@B"},
      {__LINE__, "(x)+["},     // "[" is letter 26, beyond this record's two
      {__LINE__, "(x)+@Z"},
      {__LINE__, Anidar(kMaxGrupos) + "+["},      // the top level 26 reading itself
      {__LINE__, Anidar(kMaxGrupos - 1) + "*["},  // one above the top level
      {__LINE__, Anidar(kMaxGrupos) + "+\\"},
      {__LINE__, "(x"},        // "<" left behind
      {__LINE__, "((x)"},
      {__LINE__, "x+("},
      {__LINE__, ")+x"},       // ")" left behind
      {__LINE__, "(x))+x"},
      {__LINE__, ")("},
      {__LINE__, "x+\x1F"},    // code 31 survives normalising
      {__LINE__, "x+!"},
      {__LINE__, "x+"},        // fewer operands than operators + 1
      {__LINE__, "x-"},
      {__LINE__, "+x"},
      {__LINE__, "x**2"},
      {__LINE__, "x*-1"},
      {__LINE__, "()"},
      {__LINE__, "x+()"},
      {__LINE__, ""},
      {__LINE__, "   "},
      {__LINE__, "-"},
      {__LINE__, "^"},
      {__LINE__, "x^"},
  };
  auto e = Nueva();
  for (const auto& c : kCasos) {
    SCOPED_TRACE(testing::Message() << "line " << c.iLinea << ": \"" << c.sTexto << "\"");
    // Fill the rows first, so that stale entries would give a value.
    Preparar(*e, Anidar(3) + "+(" + Sumandos(kMaxOperandos - 1) + ")");
    ASSERT_EQ(e->cUltimaSub, 4);
    Preparar(*e, c.sTexto, 1.0f);
    for (float fX : kMuestrasX) {
      EXPECT_EQ(e->Evaluar(fX, 0.0f), 0.0f) << "x=" << fX;
      EXPECT_EQ(e->bError, 1) << "x=" << fX;
    }
  }
}

// ---------------------------------------------------------------------------
// Recompilar: Preparar without the trial evaluation, skipped for the text
// the record already holds.

TEST(ExpresionRecompilar, ClearsTheFlagWhenTheTextIsTheSame) {
  auto e = Nueva();
  Preparar(*e, "x/(x-2)");
  EXPECT_EQ(e->Evaluar(2.0f, 0.0f), 0.0f);
  ASSERT_EQ(e->bError, 1);
  Recompilar(*e, "x/(x-2)");
  EXPECT_EQ(e->bError, 0);
  EXPECT_EQ(e->Evaluar(3.0f, 0.0f), 3.0f);
  EXPECT_EQ(e->bError, 0);
}

TEST(ExpresionRecompilar, AChangedTextIsCompiledAgain) {
  struct Caso {
    int iLinea;
    const char* sAntes;
    const char* sDespues;
    float fX;
    float fEsperado;
    int bError;
  };
  const Caso kCasos[] = {
      {__LINE__, "x+1", "x+2", 1.0f, 3.0f, 0},
      {__LINE__, "x+1", "X+1", 1.0f, 2.0f, 0},  // the same once normalised
      {__LINE__, "x/(x-2)", "x/(x-3)", 2.0f, -2.0f, 0},
      {__LINE__, "x", "1/x", 0.0f, 0.0f, 1},
      {__LINE__, "((((x))))", "x*2", 3.0f, 6.0f, 0},
      {__LINE__, "x*2", "((((x))))", 3.0f, 3.0f, 0},
      {__LINE__, "(x", "(x)", 3.0f, 3.0f, 0},
      {__LINE__, "(x)", "(x", 3.0f, 0.0f, 1},
      {__LINE__, "x+1", "", 3.0f, 0.0f, 1},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    auto e = Nueva();
    Preparar(*e, c.sAntes);
    e->Evaluar(c.fX, 0.0f);
    Recompilar(*e, c.sDespues);
    EXPECT_EQ(e->bError, 0);
    EXPECT_EQ(e->Evaluar(c.fX, 0.0f), c.fEsperado);
    EXPECT_EQ(e->bError, c.bError);
  }
}

TEST(ExpresionRecompilar, IntoAFreshRecordItCompiles) {
  auto e = Nueva();
  Recompilar(*e, "(x+1)*(x-(2/x))");
  EXPECT_EQ(e->bError, 0);
  EXPECT_EQ(e->cUltimaSub, 3);
  EXPECT_EQ(e->Evaluar(2.0f, 0.0f), 3.0f);
}

// ---------------------------------------------------------------------------
// Property tests: random texts against the reference, bit for bit.

TEST(ExpresionPropiedad, RandomTextsWithinTheLimitsMatchTheReference) {
  const Gramatica g{4, 4, 25};
  auto oPreparado = Nueva();
  auto oRecompilado = Nueva();
  int iDentro = 0;
  int iErrores = 0;
  for (std::uint64_t iSemilla : {1u, 2u, 3u}) {
    Semilla r{iSemilla};
    for (int i = 0; i < 1500; ++i) {
      const std::string s = Generar(r, g);
      const Referencia oMedida(s, 0.0f, 0.0f);
      if (!oMedida.DentroLimites()) continue;
      ++iDentro;
      SCOPED_TRACE(s);
      const float fPrueba = kMuestrasX[i % std::size(kMuestrasX)];
      const Referencia oPrueba(s, fPrueba, 0.0f);
      const float f = Preparar(*oPreparado, s, fPrueba);
      EXPECT_TRUE(MismoFloat(f, oPrueba.Valor())) << "Preparar: " << Bits(f);
      EXPECT_EQ(oPreparado->bError, 0);
      Recompilar(*oRecompilado, s);
      for (float fY : {0.0f, 1.5f})
        for (float fX : kMuestrasX) {
          if (Referencia(s, fX, fY).bError) ++iErrores;
          CompararConReferencia(*oPreparado, s, fX, fY);
          CompararConReferencia(*oRecompilado, s, fX, fY, "Recompilar");
        }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(iDentro, 3000);
  EXPECT_GT(iErrores, 1000) << "too few divisions by zero to say anything about them";
}

TEST(ExpresionPropiedad, RandomTextsBeyondTheLimitsAlwaysFail) {
  const Gramatica g{9, 7, 35};
  auto e = Nueva();
  int iFuera = 0;
  int iDentro = 0;
  for (std::uint64_t iSemilla : {11u, 12u}) {
    Semilla r{iSemilla};
    for (int i = 0; i < 1500; ++i) {
      const std::string s = Generar(r, g);
      if (Referencia(s, 0.0f, 0.0f).DentroLimites()) ++iDentro;
      else ++iFuera;
      SCOPED_TRACE(s);
      Preparar(*e, s, 1.0f);
      for (float fX : {0.0f, 2.0f, 7.25f}) CompararConReferencia(*e, s, fX, 0.0f);
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(iFuera, 500);
  EXPECT_GT(iDentro, 300);
}

}  // namespace
