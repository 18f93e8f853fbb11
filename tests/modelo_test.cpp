// The independent model of expressions and program runs that the fuzz targets
// judge the program by: first against values worked out by hand, then against
// the compiler, the evaluator, the interpreter and the listing over many
// random texts and programs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "candidates/Azar.h"
#include "candidates/SerVivo.h"
#include "execution/Expresion.h"
#include "tests/apoyo/Modelo.h"
#include "tests/apoyo/Ayuda.h"

namespace {

using ayuda::MismoFloat;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string Repetir(const std::string& s, int n, const std::string& sEntre = "") {
  std::string r;
  for (int i = 0; i < n; ++i) r += (i ? sEntre : "") + s;
  return r;
}

struct CasoValor {
  int iLinea;
  std::string sTexto;
  float fX, fY;
  float fEsperado;
  bool bFalla;
};

TEST(ModeloTest, ExpressionValuesWorkedOutByHand) {
  // Texts at the limits, each beside one just past it.
  const std::string kDiezUnos = "(" + Repetir("1", 10, "+") + ")";
  const std::string k126 = "-" + Repetir(kDiezUnos, 5, "+") + Repetir("+1", 8);
  const std::string k127 = Repetir(kDiezUnos, 5, "+") + Repetir("+1", 9);
  ASSERT_EQ(k126.size(), 126u);
  ASSERT_EQ(k127.size(), 127u);
  const std::string kUnos16 = Repetir("(1)", 16, "+");  // top level @P+@O+...: 47 characters
  const std::string kUnos15 = Repetir("(1)", 15, "+");

  const CasoValor kCasos[] = {
      // The order of the passes: divisions, then products, then sums, each left to right.
      {__LINE__, "8/2/2", 0, 0, 2.0f, false},
      {__LINE__, "9-4-3", 0, 0, 2.0f, false},
      {__LINE__, "1-2+3", 0, 0, 2.0f, false},
      {__LINE__, "2*3/4", 0, 0, 1.5f, false},
      {__LINE__, "2-8/4*3", 0, 0, -4.0f, false},
      {__LINE__, "3*3/5", 0, 0, 1.8000000715255737f, false},  // 3 * float(0.6)
      {__LINE__, "x+1-x", 1e8f, 0, 1.0f, false},  // the sum is kept in double
      {__LINE__, "x*x/x", 3e30f, 0, 3e30f, false},  // x*(x/x): (x*x)/x would overflow
      // Groups and the leading minus, at the top and inside a group.
      {__LINE__, "-x", 2, 0, -2.0f, false},
      {__LINE__, "((x))", 5, 0, 5.0f, false},
      {__LINE__, "(x+1)*(x-(2/x))", 2, 0, 3.0f, false},
      {__LINE__, "(-x)", 3, 0, -3.0f, false},
      {__LINE__, "-(x)*2", 3, 0, -6.0f, false},
      {__LINE__, "2*(-x-1)", 3, 0, -8.0f, false},
      {__LINE__, "X + 1", 1, 0, 2.0f, false},
      {__LINE__, "y+1", 7, 0, 1.0f, false},
      {__LINE__, "y+1", 7, 2.5f, 3.5f, false},
      // Division by zero: a zero of either sign, or a divisor that is not a number.
      {__LINE__, "x/(x-2)", 2, 0, 0.0f, true},
      {__LINE__, "x/(x-2)", 3, 0, 3.0f, false},
      {__LINE__, "x/(0*(0-1))", 1, 0, 0.0f, true},
      {__LINE__, "1/x", -0.0f, 0, 0.0f, true},
      {__LINE__, "x/y", 1, kNaN, 0.0f, true},
      {__LINE__, "x/y", 1, kInf, 0.0f, false},
      {__LINE__, "x-y", kInf, kInf, kNaN, false},  // not a number, but no failure here
      {__LINE__, "x*x", 3e38f, 0, kInf, false},
      {__LINE__, "x+x", 3e38f, 0, kInf, false},
      {__LINE__, "(1/x)*0", kInf, 0, 0.0f, false},
      // Outside the language: what is read is what counts.
      {__LINE__, "12+x", 5, 0, 3.0f, false},  // 1 + 2: the operand after the pair is never read
      {__LINE__, "x^2+1", 3, 0, 4.0f, false},  // "^" is an operator that no pass evaluates
      {__LINE__, "x)", 3, 0, 3.0f, false},     // the ")" is never read
      {__LINE__, "x#", 3, 0, 3.0f, false},
      {__LINE__, "..", 3, 0, 0.0f, false},
      {__LINE__, "x\x01+\xE9" "1\t", 3, 0, 4.0f, false},  // control characters and high bytes go
      {__LINE__, "", 3, 0, 0.0f, true},        // no operand at all
      {__LINE__, "()", 3, 0, 0.0f, true},
      {__LINE__, "+x", 3, 0, 0.0f, true},      // the operator has no operand after it
      {__LINE__, "x+", 3, 0, 0.0f, true},
      {__LINE__, "--x", 3, 0, 0.0f, true},
      {__LINE__, "(x", 3, 0, 0.0f, true},      // the unmatched "(" is read
      {__LINE__, "x+(1", 3, 0, 0.0f, true},
      {__LINE__, "a", 3, 0, 0.0f, true},       // an unknown letter
      {__LINE__, "x+\x7F", 3, 0, 0.0f, true},
      {__LINE__, "@A", 3, 0, 0.0f, true},      // "@A" becomes "@a", which names no part
      {__LINE__, "(x)+@A", 3, 0, 0.0f, true},
      {__LINE__, "x+@", 3, 0, 0.0f, true},
      // Length after normalising: 126 characters, then 127.
      {__LINE__, k126, 0, 0, 38.0f, false},
      {__LINE__, k127, 0, 0, 0.0f, true},
      {__LINE__, k126 + "   ", 0, 0, 38.0f, false},
      // 26 groups, then 27.
      {__LINE__, Repetir("(", 26) + "x" + Repetir(")", 26), 4, 0, 4.0f, false},
      {__LINE__, Repetir("(", 27) + "x" + Repetir(")", 27), 4, 0, 0.0f, true},
      // 49 characters in one part, the "0" of a leading minus counted, then 50.
      {__LINE__, kUnos16 + "+1", 0, 0, 17.0f, false},
      {__LINE__, "-" + kUnos16, 0, 0, 14.0f, false},
      {__LINE__, "-" + kUnos15 + "+1+1", 0, 0, 0.0f, true},
      {__LINE__, kUnos15 + "+1+1", 0, 0, 17.0f, false},
      // 20 operands, then 21, whether or not they are read.
      {__LINE__, Repetir("1", 20, "+"), 0, 0, 20.0f, false},
      {__LINE__, Repetir("1", 21, "+"), 0, 0, 0.0f, true},
      {__LINE__, "x" + Repetir("1", 19), 6, 0, 6.0f, false},
      {__LINE__, "x" + Repetir("1", 20), 6, 0, 0.0f, true},
  };
  for (const CasoValor& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const modelo::Valor v = modelo::ValorDe(c.sTexto, c.fX, c.fY);
    EXPECT_EQ(v.bFalla, c.bFalla) << c.sTexto;
    EXPECT_TRUE(MismoFloat(v.f, c.fEsperado)) << c.sTexto << " gives " << v.f;
  }
}

struct GenCaso {
  char cTipo, cVariable, cComparador, cVarExpr;
  const char* sExpresion;
  std::uint32_t iSalto;
};

modelo::Programa Programa(const std::vector<GenCaso>& aGenes, std::uint32_t iNumCiclos) {
  modelo::Programa p;
  p.iNumCiclos = iNumCiclos;
  for (const GenCaso& g : aGenes)
    p.aGenes.push_back({g.cTipo, g.cVariable, g.cComparador, g.cVarExpr, g.sExpresion, g.iSalto});
  return p;
}

struct CasoPrograma {
  int iLinea;
  std::vector<GenCaso> aGenes;
  std::uint32_t iNumCiclos;
  float fX;
  float fEsperado;
  std::vector<std::uint8_t> aEjecutados;
};

const std::string kDiezMillones = Repetir("(9+1)", 7, "*");  // 10^7, exact in a float

TEST(ModeloTest, ProgramRunsWorkedOutByHand) {
  const float P = modelo::kCastigo;
  const std::string s9999999 = kDiezMillones + "-1";
  const std::string sMenos9999999 = "1-" + kDiezMillones;
  const std::string s9999998 = kDiezMillones + "-2";
  // Z counts 1..5 through genes 1 and 2, then gene 3 copies it: 11 visits.
  const std::vector<GenCaso> kCuenta = {
      {'S', 'Z', '=', 'Z', "x+1", 0}, {'I', 'Z', '<', 'X', "5", 1}, {'S', 'Y', '=', 'Z', "x", 0}};
  // Y = X+1, then a jump to iSalto when Y > 0, then Y = 7.
  auto Salto = [](std::uint32_t iSalto) {
    return std::vector<GenCaso>{
        {'S', 'Y', '=', 'X', "x+1", 0}, {'I', 'Y', '>', 'X', "0", iSalto}, {'S', 'Y', '=', 'X', "7", 0}};
  };
  // Jumps over "Y = 5" when X compares with 1 by the comparator.
  auto Compara = [](char cComparador) {
    return std::vector<GenCaso>{{'I', 'X', cComparador, 'X', "1", 3}, {'S', 'Y', '=', 'X', "5", 0}};
  };
  const CasoPrograma kCasos[] = {
      {__LINE__, {}, 10, 4.0f, 0.0f, {}},
      {__LINE__, {{'S', 'Y', '=', 'X', "x", 0}}, 10, 2.5f, 2.5f, {1}},
      {__LINE__, {{'S', 'Y', '=', 'X', "x/(x-2)", 0}}, 10, 2.0f, P, {1}},
      {__LINE__, {{'S', 'Y', '=', 'X', "x/(x-2)", 0}}, 10, 3.0f, 3.0f, {1}},
      // Only values strictly between -9999999 and 9999999 go on.
      {__LINE__, {{'S', 'Y', '=', 'X', s9999999.c_str(), 0}}, 10, 0.0f, P, {1}},
      {__LINE__, {{'S', 'Y', '=', 'X', sMenos9999999.c_str(), 0}}, 10, 0.0f, P, {1}},
      {__LINE__, {{'S', 'Y', '=', 'X', s9999998.c_str(), 0}}, 10, 0.0f, 9999998.0f, {1}},
      {__LINE__, {{'S', 'Y', '=', 'X', "x", 0}}, 10, kNaN, P, {1}},
      {__LINE__, {{'S', 'Y', '=', 'X', "x", 0}}, 10, kInf, P, {1}},
      // A failure in a gene that assigns nothing still fails the run.
      {__LINE__, {{'I', 'W', '=', 'X', "1/x", 0}, {'S', 'Y', '=', 'X', "2", 0}}, 10, 0.0f, P, {1, 0}},
      // The cycle limit: the visit that goes over it marks its gene and fails.
      {__LINE__, {{'S', 'Y', '=', 'X', "x", 0}}, 0, 1.0f, P, {1}},
      {__LINE__, {{'I', 'Y', '=', 'Y', "x", 1}}, 1, 1.0f, P, {1}},
      {__LINE__, kCuenta, 11, 0.0f, 5.0f, {1, 1, 1}},
      {__LINE__, kCuenta, 10, 0.0f, P, {1, 1, 1}},
      {__LINE__, kCuenta, 9, 0.0f, P, {1, 1, 0}},
      {__LINE__, kCuenta, 4294967295u, 3.0f, 5.0f, {1, 1, 1}},
      // A jump to 0 or past the last gene ends the run with the current Y.
      {__LINE__, Salto(0), 10, 1.0f, 2.0f, {1, 1, 0}},
      {__LINE__, Salto(4), 10, 1.0f, 2.0f, {1, 1, 0}},
      {__LINE__, Salto(4294967295u), 10, 1.0f, 2.0f, {1, 1, 0}},
      {__LINE__, Salto(0), 10, -5.0f, 7.0f, {1, 1, 1}},
      {__LINE__, Salto(2), 3, 1.0f, P, {1, 1, 0}},  // jumps back to itself
      // The comparators, the variable on the left; a NaN input never compares equal.
      {__LINE__, Compara('='), 10, 1.0f, 0.0f, {1, 0}},
      {__LINE__, Compara('='), 10, 2.0f, 5.0f, {1, 1}},
      {__LINE__, Compara('!'), 10, 1.0f, 5.0f, {1, 1}},
      {__LINE__, Compara('!'), 10, 2.0f, 0.0f, {1, 0}},
      {__LINE__, Compara('<'), 10, 0.5f, 0.0f, {1, 0}},
      {__LINE__, Compara('<'), 10, 1.0f, 5.0f, {1, 1}},
      {__LINE__, Compara('>'), 10, 1.5f, 0.0f, {1, 0}},
      {__LINE__, Compara('>'), 10, 1.0f, 5.0f, {1, 1}},
      {__LINE__, Compara('='), 10, kNaN, 5.0f, {1, 1}},
      {__LINE__, Compara('!'), 10, kNaN, 0.0f, {1, 0}},
      {__LINE__, Compara('<'), 10, kNaN, 5.0f, {1, 1}},
      {__LINE__, Compara('>'), 10, kNaN, 5.0f, {1, 1}},
      // Each gene reads its own variable as x; an assignment to X is what later genes see.
      {__LINE__, {{'S', 'X', '=', 'X', "x*2", 0}, {'S', 'Y', '=', 'X', "x+1", 0}}, 10, 3.0f, 7.0f, {1, 1}},
      {__LINE__, {{'S', 'W', '=', 'X', "x-1", 0}, {'S', 'Y', '=', 'W', "x*x", 0}}, 10, 4.0f, 9.0f, {1, 1}},
      {__LINE__, {{'I', 'W', '>', 'X', "1", 0}, {'S', 'Y', '=', 'W', "x+3", 0}}, 10, 9.0f, 3.0f, {1, 1}},
  };
  for (const CasoPrograma& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const modelo::Programa p = Programa(c.aGenes, c.iNumCiclos);
    std::vector<std::uint8_t> aEjecutados;
    EXPECT_TRUE(MismoFloat(modelo::Ejecutar(p, c.fX, aEjecutados), c.fEsperado));
    EXPECT_EQ(aEjecutados, c.aEjecutados);
  }
}

TEST(ModeloTest, FlagsPileUpOverRunsAndTheFitnessSumsInDouble) {
  const modelo::Programa p = Programa(
      {{'S', 'Y', '=', 'X', "x", 0}, {'I', 'Y', '<', 'X', "0", 0}, {'S', 'Y', '=', 'X', "1/x", 0}}, 10);
  std::vector<std::uint8_t> aEjecutados;
  EXPECT_TRUE(MismoFloat(modelo::Ejecutar(p, -2.0f, aEjecutados), -2.0f));
  EXPECT_EQ(aEjecutados, (std::vector<std::uint8_t>{1, 1, 0}));
  EXPECT_TRUE(MismoFloat(modelo::Ejecutar(p, 4.0f, aEjecutados), 0.25f));
  EXPECT_EQ(aEjecutados, (std::vector<std::uint8_t>{1, 1, 1}));

  // The sum is stored as a float after each sample: 2^22 + 0.25 rounds back
  // to 2^22 twice, where a sum kept whole would end at 2^22 + 0.5.
  const modelo::Programa q = Programa({{'S', 'Y', '=', 'X', "x", 0}}, 10);
  std::vector<std::uint8_t> aFlags;
  EXPECT_TRUE(MismoFloat(modelo::Aproximacion(q, {4194304.0f, 0.25f, -0.25f}, {0, 0, 0}, &aFlags),
                         4194304.0f));
  EXPECT_EQ(aFlags, (std::vector<std::uint8_t>{1}));
  // The targets are read at the inputs' indices only; a failed run adds 9999999.
  const modelo::Programa r = Programa({{'S', 'Y', '=', 'X', "1/x", 0}}, 10);
  EXPECT_TRUE(MismoFloat(modelo::Aproximacion(r, {0.0f, 2.0f}, {1.0f, 1.0f, 50.0f}), 9999998.5f));
  EXPECT_TRUE(MismoFloat(modelo::Aproximacion(r, {}, {1.0f}), 0.0f));
}

TEST(ModeloTest, ListingLinesReadBack) {
  modelo::Gen g;
  ASSERT_TRUE(modelo::LeerGen("3: if( W ! (Z+1)*Z ) goto 12;", 3, g));
  EXPECT_EQ(g.cTipo, 'I');
  EXPECT_EQ(g.cVariable, 'W');
  EXPECT_EQ(g.cComparador, '!');
  EXPECT_EQ(g.cVarExpr, 'Z');
  EXPECT_EQ(g.sExpresion, "(x+1)*x");
  EXPECT_EQ(g.iSalto, 12u);
  ASSERT_TRUE(modelo::LeerGen("1: Y = 4/2;", 1, g));
  EXPECT_EQ(g.cTipo, 'S');
  EXPECT_EQ(g.cVariable, 'Y');
  EXPECT_EQ(g.cVarExpr, 'X');
  EXPECT_EQ(g.sExpresion, "4/2");
  for (const char* s : {"2: Y = X;", "1: Y = X", "1: Q = X;", "1: if( Y = X ) goto ;",
                        "1: if( Y = X ) goto 4294967296;", "1: if( Y = X ) goto -1;"}) {
    SCOPED_TRACE(s);
    EXPECT_FALSE(modelo::LeerGen(s, 1, g));
  }
}

// ---------------------------------------------------------------------------
// The model against the program.

// A draw from 0 to n - 1.
std::uint32_t Hasta(std::mt19937& r, std::size_t n) {
  return static_cast<std::uint32_t>(r() % n);
}

std::string TextoAlAzar(std::mt19937& r) {
  static const std::string kSimbolos = "x123456789.0+-*/()()y^@ AX#<";
  const std::size_t n = Hasta(r, 8) == 0 ? Hasta(r, 140) : Hasta(r, 24);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    if (Hasta(r, 32) == 0)
      s += static_cast<char>(1 + Hasta(r, 255));
    else
      s += kSimbolos[Hasta(r, kSimbolos.size())];
  }
  return s;
}

// Exact small values, signed zeros and the extremes, then values whose
// products and sums are inexact in float, fixed ones and random bits: a step
// that rounds where the definition does not (or fails to) shows only there.
const std::vector<float> kPuntos = [] {
  std::vector<float> v = {0.0f, -0.0f, 1.0f, 2.0f, -2.5f, 3.0f, 1e-45f, -1e-38f, 1e30f, -3e38f, kInf, -kInf,
                          kNaN, 9999998.0f, 0.1f, -1.7f, 3.3333333f, 1234.567f};
  std::mt19937 r(291);
  for (int i = 0; i < 6; ++i) {
    // A random sign and 23 random bits of mantissa, of a size from 1/64 to 4096.
    const std::uint32_t iExponente = 121u + static_cast<std::uint32_t>(r() % 19u);
    v.push_back(std::bit_cast<float>((static_cast<std::uint32_t>(r()) & 0x807FFFFFu) | (iExponente << 23)));
  }
  return v;
}();

TEST(ModeloTest, AgreesWithTheCompilerTheEvaluatorAndTheInterpreter) {
  std::mt19937 r(18);
  auto pGenerador = std::make_unique<GeneradorExpresion>();
  auto pSer = std::make_unique<SerVivo>();
  const std::uint32_t iEstado = azar::g_iEstado;
  int iFallas = 0, iEvaluaciones = 0, iProgramas = 0;
  for (int i = 0; i < 6000; ++i) {
    std::string sTexto;
    if (i % 2) {
      sTexto = TextoAlAzar(r);
    } else {
      // The search's own texts, over its whole range of length bounds.
      const std::uint32_t iPosibX = Hasta(r, 60) + 1, iPosibP = Hasta(r, 40);
      pGenerador->CrearTabla(100 - iPosibX - iPosibP, iPosibX, iPosibP);
      azar::Sembrar(static_cast<std::uint32_t>(r()));
      pGenerador->Generar(Hasta(r, (kMaxLongExpr + 1)), iPosibX, iPosibP, 100 - iPosibX - iPosibP);
      sTexto = pGenerador->sTemporal;
    }
    const modelo::Compilada oModelo = modelo::Compilar(sTexto);
    // The text as the one gene of a program, "Y = E", which the interpreter
    // runs through its own steps.
    const bool bGen = sTexto.size() < kTamExpresionGen;
    modelo::Programa oPrograma;
    oPrograma.iNumCiclos = 1;
    oPrograma.aGenes.push_back({'S', 'Y', '=', 'X', sTexto, 0});
    if (bGen) {
      Gen& g = pSer->aGenes[1];
      g = Gen{0, 'S', 'Y', '=', 'X', {}, 0};
      std::memcpy(g.sExpresion, sTexto.c_str(), sTexto.size() + 1);
      pSer->iNumGenes = 1;
      pSer->iNumCiclos = 1;
      pSer->Compilar();
      ++iProgramas;
    }
    for (const float fX : kPuntos) {
      const float fY = kPuntos[Hasta(r, std::size(kPuntos))];
      SCOPED_TRACE("\"" + sTexto + "\" at x=" + std::to_string(fX) + " y=" + std::to_string(fY));
      const modelo::Valor v = modelo::Evaluar(oModelo, fX, fY);
      iFallas += v.bFalla;
      ++iEvaluaciones;
      auto pExpr = std::make_unique<Expresion>();
      std::string sCopia = sTexto;
      const float fPrueba = pExpr->Preparar(sCopia.data(), fX, fY);
      ASSERT_TRUE(MismoFloat(fPrueba, v.f));
      ASSERT_EQ(pExpr->bError, 0);
      ASSERT_EQ(sCopia.c_str(), modelo::Normalizar(sTexto));
      ASSERT_TRUE(MismoFloat(pExpr->Evaluar(fX, fY), v.f));
      ASSERT_EQ(pExpr->bError != 0, v.bFalla);
      if (bGen) {
        std::vector<std::uint8_t> aEjecutados;
        ASSERT_TRUE(MismoFloat(pSer->Ejecutar(fX), modelo::Ejecutar(oPrograma, {oModelo}, fX, aEjecutados)));
      }
    }
  }
  azar::g_iEstado = iEstado;
  EXPECT_GT(iProgramas, 6000 * 9 / 10);
  // Both kinds of text are common enough to have been compared.
  EXPECT_GT(iFallas, iEvaluaciones / 7);
  EXPECT_LT(iFallas, iEvaluaciones * 6 / 7);
}

// A program from the search's own generator, with jumps pointed anywhere,
// every comparator and a cycle limit from 0 to a few thousand; the same
// genes for the model.
void ProgramaAlAzar(std::mt19937& r, SerVivo& oSer, modelo::Programa& oModelo) {
  const std::uint32_t iPosibX = Hasta(r, 60) + 1, iPosibP = Hasta(r, 40);
  const std::uint32_t iPosibN = 100 - iPosibX - iPosibP;
  oSer.oGenerador.CrearTabla(iPosibN, iPosibX, iPosibP);
  azar::Sembrar(static_cast<std::uint32_t>(r()));
  const std::uint32_t n = 1 + Hasta(r, 12);
  oSer.GenerarPrograma(0, n, Hasta(r, 101), 0, Hasta(r, 40), Hasta(r, 40), Hasta(r, 20), 0, Hasta(r, 30), Hasta(r, 30),
                       Hasta(r, 30), 0, Hasta(r, 12), iPosibX, iPosibP, iPosibN);
  oSer.iNumGenes = n;
  static const std::uint32_t kCiclos[] = {0, 1, 2, 3, 5, 10, 64, 1000, 3000};
  oSer.iNumCiclos = kCiclos[Hasta(r, std::size(kCiclos))];
  oModelo = modelo::Programa{};
  oModelo.iNumCiclos = oSer.iNumCiclos;
  for (std::uint32_t j = 1; j <= n; ++j) {
    Gen& g = oSer.aGenes[j];
    if (g.cTipo == 'I' && Hasta(r, 2)) g.iSalto = Hasta(r, (n + 3));
    oModelo.aGenes.push_back({g.cTipo, g.cVariable, g.cComparador, g.cVarExpr, g.sExpresion, g.iSalto});
  }
}

TEST(ModeloTest, AgreesWithTheInterpreterOnResultsAndExecutedFlags) {
  std::mt19937 r(1818);
  const std::uint32_t iEstado = azar::g_iEstado;
  int iCastigos = 0, iSaltos = 0, iRuns = 0;
  auto pSer = std::make_unique<SerVivo>();
  for (int i = 0; i < 1500; ++i) {
    modelo::Programa oModelo;
    ProgramaAlAzar(r, *pSer, oModelo);
    for (std::uint32_t j = 1; j <= pSer->iNumGenes; ++j) pSer->aGenes[j].bEjecutado = 0;
    pSer->Compilar();
    std::vector<std::uint8_t> aEjecutados;
    for (const float fX : kPuntos) {
      // Twice at each point: a gene's later visits must run as its first.
      for (int iVez = 0; iVez < 2; ++iVez) {
        SCOPED_TRACE("program " + std::to_string(i) + " at X=" + std::to_string(fX));
        const float fModelo = modelo::Ejecutar(oModelo, fX, aEjecutados);
        ASSERT_TRUE(MismoFloat(pSer->Ejecutar(fX), fModelo));
        for (std::uint32_t j = 1; j <= pSer->iNumGenes; ++j)
          ASSERT_EQ(pSer->aGenes[j].bEjecutado, aEjecutados[j - 1]) << "gene " << j;
        iCastigos += fModelo == modelo::kCastigo;
        ++iRuns;
      }
    }
    for (const modelo::Gen& g : oModelo.aGenes) iSaltos += g.cTipo == 'I';
  }
  azar::g_iEstado = iEstado;
  EXPECT_GT(iCastigos, iRuns / 10);
  EXPECT_LT(iCastigos, iRuns * 9 / 10);
  EXPECT_GT(iSaltos, 1500);
}

TEST(ModeloTest, ReadsBackWhatTheListingShows) {
  std::mt19937 r(6);
  const std::uint32_t iEstado = azar::g_iEstado;
  auto pSer = std::make_unique<SerVivo>();
  for (int i = 0; i < 300; ++i) {
    modelo::Programa oModelo;
    ProgramaAlAzar(r, *pSer, oModelo);
    pSer->Compilar();
    std::vector<char> aListado(kTamListado);
    pSer->Listar(aListado.data());
    std::istringstream oLineas(aListado.data());
    std::string sLinea;
    for (int k = 0; k < 3; ++k) std::getline(oLineas, sLinea);
    for (std::uint32_t j = 1; j <= pSer->iNumGenes; ++j) {
      SCOPED_TRACE("program " + std::to_string(i) + " gene " + std::to_string(j));
      ASSERT_TRUE(std::getline(oLineas, sLinea));
      modelo::Gen g;
      ASSERT_TRUE(modelo::LeerGen(sLinea, j, g)) << sLinea << "\n" << aListado.data();
      const modelo::Gen& e = oModelo.aGenes[j - 1];
      EXPECT_EQ(g.cTipo == 'I', e.cTipo == 'I');
      EXPECT_EQ(g.cVariable, e.cVariable);
      if (e.cTipo == 'I') {
        EXPECT_EQ(g.cComparador, e.cComparador);
        EXPECT_EQ(g.iSalto, e.iSalto);
      }
      EXPECT_EQ(g.sExpresion, e.sExpresion);
      if (e.sExpresion.find('x') != std::string::npos) {
        EXPECT_EQ(g.cVarExpr, e.cVarExpr);
      }
    }
    std::getline(oLineas, sLinea);
    EXPECT_EQ(sLinea, "return Y;");
  }
  azar::g_iEstado = iEstado;
}

}  // namespace
