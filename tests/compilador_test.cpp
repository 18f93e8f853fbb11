// The one-pass compiler from expression texts to steps: the exact steps of
// some texts, and the same steps as the rows of an Expresion give for
// thousands of random texts, inside the language and outside it, within
// every limit and beyond.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "candidates/Azar.h"
#include "candidates/GeneradorExpresion.h"
#include "execution/Compilador.h"
#include "execution/Expresion.h"
#include "tests/apoyo/Lcg.h"
#include "tests/apoyo/PasosReferencia.h"

namespace {

const char* const kNombres[] = {
#define TAZEL12_NOMBRE(n) #n,
    TAZEL12_PASOS(TAZEL12_NOMBRE)
#undef TAZEL12_NOMBRE
};

struct Pasos {
  int n = 0;
  PasoCodigo a[kMaxPasosExpresion] = {};
};

// Steps as text: kinds, the group of R operands after "@", the constant of
// K operands after "=", and the group that a row's end stores after ">"
// (but for the last row, the top level).
std::string Texto(const Pasos& p) {
  if (p.n < 0) return "falla";
  std::string s;
  for (int i = 0; i < p.n; ++i) {
    const PasoCodigo& o = p.a[i];
    const std::string sNombre = kNombres[static_cast<int>(o.eTipo)];
    if (!s.empty()) s += " ";
    s += sNombre;
    const bool bProducto = sNombre.rfind("Producto", 0) == 0;
    const char cPrimero = bProducto ? sNombre[8] : sNombre.back();
    if (cPrimero == 'R') s += "@" + std::to_string(o.a);
    if (bProducto && sNombre[9] == 'R') s += (cPrimero == 'R' ? "," : "@") + std::to_string(o.b);
    if (sNombre.find('K') != std::string::npos || o.eTipo == Paso::Resultado) {
      char sValor[32];
      std::snprintf(sValor, sizeof sValor, "=%g", static_cast<double>(o.fValor));
      s += sValor;
    }
    const bool bFin = sNombre.rfind("Termino", 0) == 0 || sNombre.find("Fin") != std::string::npos ||
                      sNombre == "Redondeo";
    if (bFin && i + 1 < p.n) s += ">" + std::to_string(o.c);
  }
  return s;
}

Pasos Compilar(const std::string& sTexto) {
  Pasos p;
  p.n = CompilarPasos(sTexto.c_str(), p.a);
  return p;
}

Pasos Referencia(const std::string& sTexto) {
  Pasos p;
  p.n = referencia::PasosDeTexto(sTexto.c_str(), p.a);
  return p;
}

// Every field of every step, the constant bit for bit.
bool MismosPasos(const Pasos& a, const Pasos& b) {
  if (a.n != b.n) return false;
  for (int i = 0; i < a.n; ++i) {
    const PasoCodigo& u = a.a[i];
    const PasoCodigo& v = b.a[i];
    if (u.eTipo != v.eTipo || u.a != v.a || u.b != v.b || u.c != v.c ||
        std::bit_cast<std::uint32_t>(u.fValor) != std::bit_cast<std::uint32_t>(v.fValor))
      return false;
  }
  return true;
}

TEST(CompiladorTest, TextsCompileToTheseSteps) {
  struct Caso {
    int iLinea;
    const char* sTexto;  // normalised
    const char* sPasos;
  };
  const Caso kCasos[] = {
      {__LINE__, "x", "SoloX"},
      {__LINE__, "x+3", "SumaXK=3"},
      {__LINE__, "3-x", "RestaKX=3"},
      {__LINE__, "x/0", "falla"},  // a constant zero divisor fails every time
      {__LINE__, "2/x", "DivKX=2"},
      {__LINE__, "x*x", "MulXX"},
      {__LINE__, "7", "Resultado=7"},
      {__LINE__, "2*3/4", "Resultado=1.5"},  // constants folded when compiling
      {__LINE__, "x*x*x", "ProductoXX MulX TerminoM"},
      {__LINE__, "x*x+x", "PrimeroFXX SumaFinFX"},  // two terms: a float sum
      {__LINE__, "x+x+x", "PrimeroX SumaX SumaFinX"},  // three: a double sum
      {__LINE__, "x/2*3", "CargaX DivK=2 Mul1K=3 TerminoM"},
      {__LINE__, "(x+1)*(x-(2/x))", "CargaK=2 DivX Termino>0 PrimeroFX RestaFinFR@0>1 PrimeroFX SumaFinFK=1>2 "
                 "ProductoRR@2,1 TerminoM"},  // groups are numbered from the right
      {__LINE__, "((x))", "CargaX Termino>0 CargaR@0 Termino>1 CargaR@1 Termino"},
      {__LINE__, "-x", "RestaKX=0"},  // a leading "-" reads as "0-"
      {__LINE__, "-(x)*2", "CargaX Termino>0 PrimeroFK=0 ProductoRK@0=2 RestaFinFM"},
      {__LINE__, "x^2", "PrimeroX Redondeo"},  // "^" ends a term that adds nothing
      {__LINE__, "x^2/x", "PrimeroX ComprobarX Redondeo"},  // but its divisors still count
      {__LINE__, "y+1", "PrimeroFK=0 SumaFinFK=1"},  // y is 0 in every run
      {__LINE__, "1(x)", "CargaX Termino>0 Resultado=1"},  // operand 2 is never read
      {__LINE__, "x1", "SoloX"},
      {__LINE__, "12+x", "Resultado=3"},  // 1 + 2: operands pair by their order
      {__LINE__, "", "falla"},
      {__LINE__, "()", "falla"},  // an empty group fails even where nobody reads it
      {__LINE__, "x+", "falla"},  // an operator with no operand behind it
      {__LINE__, "+x", "falla"},
      {__LINE__, "x(", "SoloX"},  // the unmatched "(" is an operand that is never read
      {__LINE__, "(x", "falla"},  // here it is read
      {__LINE__, "x)", "SoloX"},
      {__LINE__, "x+a", "falla"},  // a letter that names no group
      {__LINE__, "@(x)", "falla"},  // "@" takes the "@" of the group as its operand
      {__LINE__, "x+@1", "SumaXK=1"},  // "@" and a digit is that digit
      {__LINE__, "x+@", "falla"},
      {__LINE__, "(0*(0-1))", "Resultado=-0"},  // a constant group is computed, here -0 ...
      {__LINE__, "x/(0*(0-1))", "falla"},  // ... and dividing by it fails
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EXPECT_EQ(Texto(Compilar(c.sTexto)), c.sPasos) << c.sTexto;
  }
}

// n copies of s with t between them.
std::string Unidos(const std::string& s, int n, const std::string& t) {
  std::string r;
  for (int i = 0; i < n; ++i) r += (i ? t : "") + s;
  return r;
}

TEST(CompiladorTest, LimitsOfTheTexts) {
  const std::string s126 = "x" + std::string(125, '1');  // x and 125 digits nobody reads
  const std::string sGrupos26 = std::string(26, '(') + "x" + std::string(26, ')');
  const std::string sFila49 = "x" + std::string(48, '1');
  struct Caso {
    int iLinea;
    std::string sTexto;
    bool bCompila;
  };
  const Caso kCasos[] = {
      {__LINE__, s126, false},  // 125 operands: beyond 20
      {__LINE__, "x+" + std::string(20, '1'), false},  // 21 operands
      {__LINE__, "x" + std::string(19, '1'), true},    // 20 operands
      {__LINE__, std::string(19, 'x').insert(1, std::string(18, '+')), true},
      {__LINE__, sGrupos26, true},
      {__LINE__, "(" + sGrupos26 + ")", false},  // 27 groups
      {__LINE__, "(((((((((((((((((((((((((((x+1)))))))))))))))))))))))))))", false},
      {__LINE__, sFila49.substr(0, 20), true},
      {__LINE__, "(" + std::string(24, 'x').insert(1, std::string(23, '+')) + ")", false},  // 24 operands
      {__LINE__, "-" + std::string(10, 'x').insert(1, std::string(9, '*')) + "+x", true},
      // A row that begins with "-" has room for one character less: the "0".
      {__LINE__, "-" + Unidos("(x)", 16, "*"), true},           // 48 characters as a row
      {__LINE__, "-" + Unidos("(x)", 16, "*") + "1", false},    // 49
      {__LINE__, "1-" + Unidos("(x)", 16, "*") + "1", false},   // 50
      {__LINE__, "1*" + Unidos("(x)", 15, "*") + "11", true},   // 49 without "-"
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Pasos p = Compilar(c.sTexto);
    EXPECT_EQ(p.n >= 0, c.bCompila) << c.sTexto;
    EXPECT_TRUE(MismosPasos(p, Referencia(c.sTexto))) << c.sTexto << "\n"
                                                     << Texto(p) << "\n" << Texto(Referencia(c.sTexto));
  }
}

// Random texts of every kind give the same steps both ways.
class CompiladorAleatorioTest : public ::testing::Test {
 protected:
  void SetUp() override { iEstado = azar::g_iEstado; }
  void TearDown() override { azar::g_iEstado = iEstado; }

  int iComparados = 0;
  int iCompilados = 0;  // of those, texts that do not fail

  void Comparar(const std::string& sCrudo) {
    std::vector<char> a(sCrudo.begin(), sCrudo.end());
    a.push_back('\0');
    Expresion::Normalizar(a.data());
    const std::string sTexto = a.data();
    const Pasos p = Compilar(sTexto);
    const Pasos r = Referencia(sTexto);
    ++iComparados;
    if (p.n >= 0) ++iCompilados;
    ASSERT_LE(r.n, kMaxPasosExpresion) << sTexto;
    ASSERT_TRUE(MismosPasos(p, r)) << "text: \"" << sTexto << "\"\none pass:  " << Texto(p)
                                   << "\nreference: " << Texto(r);
  }

 private:
  std::uint32_t iEstado = 0;
};

TEST_F(CompiladorAleatorioTest, GeneratedTextsOfEveryLengthLimit) {
  struct Tabla {
    std::uint32_t iX, iP, iN;
  };
  const Tabla kTablas[] = {{40, 20, 40}, {30, 40, 30}, {100, 0, 0}, {0, 30, 70}, {10, 80, 10}};
  azar::Sembrar(20240601);
  auto pGen = std::make_unique<GeneradorExpresion>();
  for (const Tabla& t : kTablas) {
    pGen->CrearTabla(t.iN, t.iX, t.iP);
    for (std::uint32_t iLong : {0u, 5u, 9u, 13u, 27u, 28u, 38u, 45u, 60u, 87u})
      for (int i = 0; i < 300; ++i) {
        pGen->Generar(iLong, t.iX, t.iP, t.iN);
        ASSERT_NO_FATAL_FAILURE(Comparar(pGen->sTemporal));
        // Every point mutation keeps the text in the language too.
        pGen->Mutar(t.iX, t.iN);
        ASSERT_NO_FATAL_FAILURE(Comparar(pGen->sTemporal));
      }
  }
  EXPECT_EQ(iComparados, 5 * 10 * 300 * 2);
  EXPECT_GT(iCompilados, iComparados / 2);
}

TEST_F(CompiladorAleatorioTest, TextsOutsideTheLanguage) {
  // Characters the compiler treats each in its own way, and some it knows
  // nothing of; capitals, spaces and high bytes go when the text is normalised.
  const std::string kAlfabetos[] = {
      "x()+-*/",
      "xy0123456789.+-*/^()",
      "x1+-*/^()@<>A. \t",
      "x9()()()++--**//@@",
      std::string("xX+(-)*/\x01\x1f\x7f\x80\xff@#zZ", 18),
  };
  lcg::Lcg oAzar{987654321u};
  for (const std::string& sAlfabeto : kAlfabetos)
    for (int i = 0; i < 6000; ++i) {
      const int iLargo = static_cast<int>(oAzar.Tirar() % 140);
      std::string s;
      for (int j = 0; j < iLargo; ++j) s += sAlfabeto[oAzar.Tirar() % sAlfabeto.size()];
      ASSERT_NO_FATAL_FAILURE(Comparar(s));
    }
  EXPECT_GT(iCompilados, 500);
}

// Texts near each limit: deep nesting, many groups, long rows.
TEST_F(CompiladorAleatorioTest, TextsNearTheLimits) {
  lcg::Lcg oAzar{13579u};
  const char* const kOperadores = "+-*/";
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    int iAbiertos = 0;
    const int iTerminos = 1 + static_cast<int>(oAzar.Tirar() % 40);
    for (int t = 0; t < iTerminos; ++t) {
      while (oAzar.Tirar() % 3 == 0 && s.size() < 130) {
        s += '(';
        ++iAbiertos;
      }
      if (oAzar.Tirar() % 5 == 0 && (s.empty() || s.back() == '(')) s += '-';
      // A group as an operand: two characters of its row.
      if (oAzar.Tirar() % 4 == 0) s += "(x)";
      else
      s += oAzar.Tirar() % 2 ? 'x' : static_cast<char>('0' + oAzar.Tirar() % 10);
      while (iAbiertos > 0 && oAzar.Tirar() % 3 == 0) {
        s += ')';
        --iAbiertos;
      }
      if (t + 1 < iTerminos) s += kOperadores[oAzar.Tirar() % 4];
    }
    if (oAzar.Tirar() % 4) s += std::string(static_cast<std::size_t>(iAbiertos), ')');
    ASSERT_NO_FATAL_FAILURE(Comparar(s));
  }
  EXPECT_GT(iCompilados, 2000);
}

}  // namespace
