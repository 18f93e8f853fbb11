// Reading an expression's value straight from its text: the texts it takes
// and those it leaves to the compiler, and for every text it takes the value
// and failure of the compiled expression, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "candidates/Azar.h"
#include "candidates/GeneradorExpresion.h"
#include "execution/Directo.h"
#include "execution/Expresion.h"
#include "tests/apoyo/Lcg.h"
#include "tests/apoyo/Ayuda.h"

namespace {

struct Resultado {
  Directo e;
  float f;
};

Resultado Directa(const std::string& s, float fX) {
  Resultado r{Directo::kValor, 0.0f};
  r.e = EvaluarDirecto(s.c_str(), fX, &r.f);
  return r;
}

// n copies of s with t between them.
std::string Unidos(const std::string& s, int n, const std::string& t) {
  std::string r;
  for (int i = 0; i < n; ++i) r += (i ? t : "") + s;
  return r;
}

TEST(DirectoTest, TextsReadAndTextsLeftToTheCompiler) {
  struct Caso {
    int iLinea;
    std::string sTexto;
    float fX;
    Directo e;
    float f;  // for kValor
  };
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  const Caso kCasos[] = {
      {__LINE__, "x", 2.5f, Directo::kValor, 2.5f},
      {__LINE__, "8/2/2", 0.0f, Directo::kValor, 2.0f},
      {__LINE__, "2*3/4", 0.0f, Directo::kValor, 1.5f},
      {__LINE__, "3*3/5", 0.0f, Directo::kValor, 1.8000000715255737f},  // divisions first
      {__LINE__, "2-8/4*3", 0.0f, Directo::kValor, -4.0f},
      {__LINE__, "(x+1)*(x-(2/x))", 2.0f, Directo::kValor, 3.0f},
      {__LINE__, "((x))", 7.0f, Directo::kValor, 7.0f},
      {__LINE__, "x/(x-2)", 2.0f, Directo::kFalla, 0.0f},
      {__LINE__, "x/(x-2)", 3.0f, Directo::kValor, 3.0f},
      {__LINE__, "(x/0)*0+1", 1.0f, Directo::kFalla, 0.0f},  // a group nobody needs still fails
      {__LINE__, "1/x", kNan, Directo::kFalla, 0.0f},       // a divisor that is not a number
      {__LINE__, "0*x", 1.0f, Directo::kValor, 0.0f},       // "0" is read as an operand
      // Texts of the grammar have an odd length: 39 characters are read, 41 are not.
      {__LINE__, Unidos("x", 21, "+"), 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, Unidos("x", 20, "+"), 1.0f, Directo::kValor, 20.0f},
      {__LINE__, std::string(19, '(') + "x+1" + std::string(19, ')'), 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, std::string(18, '(') + "x+1" + std::string(18, ')') + "+1", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, std::string(18, '(') + "x+1" + std::string(18, ')') + "+", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, std::string(18, '(') + "x+1" + std::string(18, ')') + "1", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, std::string(18, '(') + "x+1" + std::string(18, ')'), 1.0f, Directo::kValor, 2.0f},
      {__LINE__, std::string(41, '('), 1.0f, Directo::kCompilar, 0.0f},
      // Outside the generator's grammar.
      {__LINE__, "", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "-x", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "x+", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "+x", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "12", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "x(1)", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "()", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "(x", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "x)", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "(x))+(1", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "x^2", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "y+1", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "x+@A", 1.0f, Directo::kCompilar, 0.0f},
      {__LINE__, "x/0+a", 1.0f, Directo::kCompilar, 0.0f},  // the failure does not stop the reading
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Resultado r = Directa(c.sTexto, c.fX);
    EXPECT_EQ(r.e, c.e) << c.sTexto;
    if (c.e == Directo::kValor && r.e == Directo::kValor) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r.f), std::bit_cast<std::uint32_t>(c.f)) << c.sTexto;
    }
  }
}

// Every text that is read gives what its compiled expression gives.
class DirectoAleatorioTest : public ::testing::Test {
 protected:
  void SetUp() override { iEstado = azar::g_iEstado; }
  void TearDown() override { azar::g_iEstado = iEstado; }

  int iLeidos = 0;
  int iFallidos = 0;

  void Comparar(const std::string& sTexto) {
    auto pExpresion = std::make_unique<Expresion>();
    char sCopia[kTamFuente + 16] = {};
    ASSERT_LT(sTexto.size(), sizeof sCopia);
    std::memcpy(sCopia, sTexto.c_str(), sTexto.size() + 1);
    pExpresion->Preparar(sCopia, 0.0f, 0.0f);
    const float kInf = std::numeric_limits<float>::infinity();
    const float kPuntos[] = {0.0f,  -0.0f, 1.0f,  -1.0f, 2.0f,  3.0f,   4.0f, 5.0f, 6.0f, 7.0f,
                             8.0f,  9.0f,  0.5f,  -2.5f, 1e30f, -1e30f, kInf, -kInf,
                             std::numeric_limits<float>::quiet_NaN(), 1e-40f, -10.0f};
    for (float fX : kPuntos) {
      const Resultado r = Directa(sTexto, fX);
      if (r.e == Directo::kCompilar) {
        // A text is read or not whatever x is.
        ASSERT_EQ(fX, 0.0f) << sTexto;
        ASSERT_FALSE(sTexto.size() <= kMaxTextoDirecto && Generable(sTexto)) << sTexto;
        return;
      }
      const float f = pExpresion->Evaluar(fX, 0.0f);
      ASSERT_EQ(r.e == Directo::kFalla, pExpresion->bError != 0) << sTexto << " at " << fX;
      // Bit for bit; any NaN fails the gene alike.
      if (r.e == Directo::kValor) {
        ASSERT_TRUE(ayuda::MismoFloat(r.f, f)) << sTexto << " at " << fX << ": " << r.f << " against " << f;
      } else {
        ++iFallidos;
      }
    }
    ++iLeidos;
  }

  // Whether the text is of the grammar the generator writes, with "0" among
  // the digits, by a plain check of each character's neighbours.
  static bool Generable(const std::string& s) {
    int iAbiertos = 0;
    char cAnterior = '(';  // the start reads like after "("
    for (char c : s) {
      const bool bOperando = c == 'x' || (c >= '0' && c <= '9');
      const bool bOperador = c == '+' || c == '-' || c == '*' || c == '/';
      const bool bTrasOperando = cAnterior == 'x' || cAnterior == ')' || (cAnterior >= '0' && cAnterior <= '9');
      if (bOperando || c == '(') {
        if (bTrasOperando) return false;
        iAbiertos += c == '(';
      } else if (bOperador || c == ')') {
        if (!bTrasOperando) return false;
        if (c == ')' && --iAbiertos < 0) return false;
      } else {
        return false;
      }
      cAnterior = c;
    }
    return iAbiertos == 0 && !s.empty() && s.back() != '+' && s.back() != '-' && s.back() != '*' &&
           s.back() != '/' && s.back() != '(';
  }

 private:
  std::uint32_t iEstado = 0;
};

TEST_F(DirectoAleatorioTest, GeneratedAndMutatedTexts) {
  struct Tabla {
    std::uint32_t iX, iP, iN;
  };
  const Tabla kTablas[] = {{40, 20, 40}, {30, 40, 30}, {100, 0, 0}, {0, 30, 70}, {10, 80, 10}};
  azar::Sembrar(20240917);
  auto pGen = std::make_unique<GeneradorExpresion>();
  for (const Tabla& t : kTablas) {
    pGen->CrearTabla(t.iN, t.iX, t.iP);
    for (std::uint32_t iLong : {0u, 5u, 9u, 13u, 27u})
      for (int i = 0; i < 400; ++i) {
        pGen->Generar(iLong, t.iX, t.iP, t.iN);
        ASSERT_NO_FATAL_FAILURE(Comparar(pGen->sTemporal));
        pGen->Mutar(t.iX, t.iN);
        ASSERT_NO_FATAL_FAILURE(Comparar(pGen->sTemporal));
      }
  }
  EXPECT_GT(iLeidos, 5 * 5 * 400);
  EXPECT_GT(iFallidos, 1000);
}

TEST_F(DirectoAleatorioTest, TextsOfOtherCharacters) {
  const std::string kAlfabetos[] = {"x()+-*/", "x0123456789+-*/()", "x1+-*/^()@.y", "x9()()++--**//"};
  lcg::Lcg oAzar{24681357u};
  for (const std::string& sAlfabeto : kAlfabetos)
    for (int i = 0; i < 20000; ++i) {
      const int iLargo = 1 + static_cast<int>(oAzar.Tirar() % 46);
      std::string s;
      for (int j = 0; j < iLargo; ++j) s += sAlfabeto[oAzar.Tirar() % sAlfabeto.size()];
      ASSERT_NO_FATAL_FAILURE(Comparar(s));
    }
  EXPECT_GT(iLeidos, 300);
}

}  // namespace
