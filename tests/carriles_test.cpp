// A candidate's samples run side by side in lanes, against the same samples
// run one by one: programs whose runs loop, come back to states they had,
// and part at their jumps, so that each part of a group runs on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "candidates/SerVivo.h"
#include "tests/apoyo/Ayuda.h"

namespace {

using ayuda::HacerGen;
using ayuda::Marcas;
using ayuda::MismoFloat;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();


// The lanes' sum against targets that are the samples' own results one by
// one: 0 exactly when every lane's run gave its sample's result (results are
// never NaN, and the sign of a zero never tells in a sum).
float SumaContraUnaPorUna(const SerVivo& o, const std::vector<float>& aX,
                          const std::vector<float>& aUnaPorUna) {
  auto p = std::make_unique<SerVivo>(o);
  return p->AproximarEnCarriles(aX.data(), aUnaPorUna.data(), static_cast<std::uint32_t>(aX.size()),
                                kInf);
}

std::vector<float> UnaPorUna(const SerVivo& o, const std::vector<float>& aX) {
  auto p = std::make_unique<SerVivo>(o);
  std::vector<float> a;
  for (const float fX : aX) a.push_back(p->Ejecutar(fX));
  return a;
}

// Each part of a group that parted at a jump keeps the state its own runs
// had at their last jump back: the part that waits is checked against that
// state when it goes on, not against what it had when the group parted,
// nor against the other part's. Here the group parts at gene 5 with Z = 3,
// having kept Z = 1 at a jump back to gene 2; each part jumps back to gene
// 2 from genes of its own with its variables as they were at the parting,
// the part that runs first keeping that state. Neither repeats itself:
// both end at gene 2 once Z is 4, with Y = X, after 20 visits.
TEST(Carriles, PartsOfAGroupKeepTheirOwnLoopCheck) {
  auto p = std::make_unique<SerVivo>();
  const Gen kGenes[] = {
      HacerGen('S', 'Y', '=', 'X', "x"),     // 1
      HacerGen('I', 'Z', '>', 'Z', "3", 0),  // 2: ends once Z > 3
      HacerGen('S', 'Z', '=', 'Z', "x+1"),   // 3
      HacerGen('I', 'Z', '<', 'Z', "3", 2),  // 4: back to 2 while Z < 3
      HacerGen('I', 'X', '=', 'X', "1", 8),  // 5: X = 1 goes to 8, the others on
      HacerGen('S', 'W', '=', 'W', "0"),     // 6
      HacerGen('I', 'W', '=', 'W', "0", 2),  // 7: always back to 2
      HacerGen('S', 'W', '=', 'W', "0"),     // 8
      HacerGen('I', 'W', '=', 'W', "0", 2),  // 9: always back to 2
  };
  p->iNumGenes = static_cast<std::uint32_t>(std::size(kGenes));
  for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) p->aGenes[j] = kGenes[j - 1];
  // Either part first (the part with the earliest sample goes on), and a
  // second group after four lanes.
  const std::vector<std::vector<float>> kMuestras = {
      {1.0f, 2.0f}, {2.0f, 1.0f}, {1.0f, 2.0f, 2.0f, 1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 1.0f, 1.0f}};
  for (const std::uint32_t iCiclos : {19u, 20u, 4294967295u}) {
    p->iNumCiclos = iCiclos;
    p->Compilar();
    for (const auto& aX : kMuestras) {
      SCOPED_TRACE(testing::Message() << aX.size() << " samples, first " << aX[0] << ", cycles "
                                      << iCiclos);
      const std::vector<float> aUna = UnaPorUna(*p, aX);
      for (std::size_t k = 0; k < aX.size(); ++k)
        ASSERT_TRUE(MismoFloat(aUna[k], iCiclos < 20 ? kPenalizacion : aX[k])) << "sample " << k;
      const float fSuma = SumaContraUnaPorUna(*p, aX, aUna);
      EXPECT_TRUE(MismoFloat(fSuma, 0.0f)) << fSuma;
    }
  }
}

// Every lane fails where its run would, beside lanes that do not: values of
// exactly the penalty's size or beyond, not a number, and zero or NaN
// divisors, also in a term after "^" whose value is never used (a group of
// inf - inf there is NaN with finite inputs).
TEST(Carriles, EachLaneFailsAsItsOwnRun) {
  struct Caso {
    int iLinea;
    char cTipo;
    const char* sTexto;
    float fFalla;  // an input whose run fails
    float fBien;   // one whose run does not
  };
  const float kMax = 9999999.0f;
  const std::string kGrande = "(x*x*x*x*x*x*x*x-x*x*x*x*x*x*x*x*x)";
  const std::string kMudoR = "1^1/" + kGrande;
  const Caso kCasos[] = {
      {__LINE__, 'S', "x", kMax, 9999998.0f},
      {__LINE__, 'S', "x", -kMax, -9999998.0f},
      {__LINE__, 'I', "x", kMax, 9999998.0f},
      {__LINE__, 'S', "x+x", 4999999.5f, 4999999.0f},
      {__LINE__, 'S', "x+1", 9999998.0f, 9999997.0f},
      {__LINE__, 'I', "x+x", -4999999.5f, -4999999.0f},
      {__LINE__, 'S', "x", kNaN, 1.0f},
      {__LINE__, 'S', "x*x", 1e20f, 1e3f},
      {__LINE__, 'S', "1/x", -0.0f, 2.0f},
      {__LINE__, 'S', "2^x/x", 0.0f, 3.0f},
      {__LINE__, 'S', "2^x/x", kNaN, 3.0f},
      {__LINE__, 'I', "2^x/x", kNaN, -3.0f},
      {__LINE__, 'S', kMudoR.c_str(), 1e5f, 2.0f},
      {__LINE__, 'S', kMudoR.c_str(), 0.0f, 2.0f},
  };
  auto p = std::make_unique<SerVivo>();
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(testing::Message() << "line " << c.iLinea << ": " << c.cTipo << " " << c.sTexto);
    // Y = text of X, then Y back into the loop once: both kinds of step end.
    p->iNumGenes = 2;
    p->aGenes[1] = HacerGen(c.cTipo, 'Y', '<', 'X', c.sTexto, 2);
    p->aGenes[2] = HacerGen('S', 'Z', '=', 'X', "x");
    p->iNumCiclos = 10;
    for (const int bLeer : {0, 1}) {
      p->bLeerTexto = static_cast<std::uint8_t>(bLeer);
      p->Compilar();
      const std::vector<float> aX = {c.fBien, c.fFalla, c.fBien, c.fFalla, c.fFalla, c.fBien};
      const std::vector<float> aUna = UnaPorUna(*p, aX);
      ASSERT_TRUE(MismoFloat(aUna[1], kPenalizacion)) << aUna[1];
      ASSERT_FALSE(MismoFloat(aUna[0], kPenalizacion));
      const float fSuma = SumaContraUnaPorUna(*p, aX, aUna);
      EXPECT_TRUE(MismoFloat(fSuma, 0.0f)) << fSuma;
    }
  }
}

// A program run before any compile fails at its first gene in every lane,
// as one by one, and never loops; once compiled it runs.
TEST(Carriles, ARunBeforeAnyCompileFailsInEveryLane) {
  auto p = std::make_unique<SerVivo>();
  p->iNumGenes = 2;
  p->aGenes[1] = HacerGen('S', 'W', '=', 'X', "x*2");
  p->aGenes[2] = HacerGen('S', 'Y', '=', 'W', "x+1");
  p->iNumCiclos = 100;
  const std::vector<float> aX = {3.0f, -1.0f, 0.5f, 2.0f, 7.0f};
  const std::vector<float> aPenalizados(aX.size(), kPenalizacion);
  const float fSuma = SumaContraUnaPorUna(*p, aX, aPenalizados);
  EXPECT_TRUE(MismoFloat(fSuma, 0.0f)) << fSuma;
  const float fSinCota = p->AproximarEnCarriles(aX.data(), aPenalizados.data(), 5, kInf);
  EXPECT_TRUE(MismoFloat(fSinCota, 0.0f)) << fSinCota;
  EXPECT_EQ(Marcas(*p), "10");
  p->Compilar();
  std::vector<float> aEsperados;
  for (const float fX : aX) aEsperados.push_back(fX * 2 + 1);
  const float fCompilado = p->AproximarEnCarriles(aX.data(), aEsperados.data(), 5, kInf);
  EXPECT_TRUE(MismoFloat(fCompilado, 0.0f)) << fCompilado;
  EXPECT_EQ(Marcas(*p), "11");
}

// Small programs over a few variables with texts that count, halve, double
// and reset them: loops that repeat a state and loops that do not, lanes
// that part at every comparison, zeros of both signs, infinities and NaN
// among the inputs, cycle limits from 0 up. Each lane's result, the sum up
// to the bound and where it ends, and the flags and visits where it took
// every sample, as the samples one by one.
TEST(Carriles, LoopingProgramsRunSideBySideAsOneByOne) {
  static const char* const kTextos[] = {"x+1", "x-1", "x*2", "x/2", "0", "1", "x", "x*x", "x-2",
                                        "3", "x/3", "1-x", "x*-1", "x+x", "2", "x*0", "x-x",
                                        "x*x-1", "x/x", "1/x", "x*3+1", "x+@"};
  static const float kEntradas[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 3.0f, -2.0f, 0.5f,
                                    kInf, -kInf, kNaN, 9999998.0f, 1e-40f};
  static const std::uint32_t kCiclos[] = {0, 1, 2, 3, 5, 100, 5000};
  ayuda::Mt32 oAzar(2024);
  auto p = std::make_unique<SerVivo>();
  auto a = std::make_unique<SerVivo>();
  auto b = std::make_unique<SerVivo>();
  int iPartidos = 0;  // sample sets whose results differ among their samples
  int iCortadas = 0;
  for (int iPrograma = 0; iPrograma < 8000; ++iPrograma) {
    p->iNumGenes = 1 + oAzar() % 8;
    for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) {
      const std::uint32_t iSalto =
          oAzar() % 3 == 0 ? oAzar() % (p->iNumGenes + 2) : 1 + oAzar() % j;  // mostly back
      p->aGenes[j] = HacerGen(oAzar() % 5 < 3 ? 'I' : 'S', "WXYZ"[oAzar() % 4], "=!<>?"[oAzar() % 5],
                              "WXYZ"[oAzar() % 4], kTextos[oAzar() % std::size(kTextos)], iSalto);
    }
    p->iNumCiclos = kCiclos[oAzar() % std::size(kCiclos)];
    p->bLeerTexto = static_cast<std::uint8_t>(oAzar() % 2);
    p->Compilar();
    for (int iSerie = 0; iSerie < 3; ++iSerie) {
      std::vector<float> aX(1 + oAzar() % 11), aS(aX.size());
      for (std::size_t k = 0; k < aX.size(); ++k) {
        aX[k] = kEntradas[oAzar() % (k % 2 ? 4 : std::size(kEntradas))];
        aS[k] = static_cast<float>(static_cast<int>(oAzar() % 9) - 4);
      }
      const auto n = static_cast<std::uint32_t>(aX.size());
      const std::string sPrograma = [&] {
        std::string s;
        for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) {
          const Gen& g = p->aGenes[j];
          s += std::to_string(j) + ": " + g.cTipo + g.cVariable + g.cComparador + g.cVarExpr + " " +
               g.sExpresion + " -> " + std::to_string(g.iSalto) + "\n";
        }
        return s;
      }();
      SCOPED_TRACE(testing::Message() << "program " << iPrograma << ", cycles " << p->iNumCiclos
                                      << ", " << n << " samples\n" << sPrograma);
      // One by one: each result, and the flags and visits of all the runs.
      *a = *p;
      for (std::uint32_t j = 1; j <= a->iNumGenes; ++j) a->aGenes[j].bEjecutado = 0;
      const std::uint64_t iAntes = a->iVisitasHechas;
      std::vector<float> aUna;
      for (const float fX : aX) aUna.push_back(a->Ejecutar(fX));
      iPartidos += aUna != std::vector<float>(n, aUna[0]);
      const float fCero = SumaContraUnaPorUna(*p, aX, aUna);
      ASSERT_TRUE(MismoFloat(fCero, 0.0f)) << fCero;

      // The sum against other targets, up to a bound among its own partial
      // sums (a tie ends it there), or none.
      float aParciales[12];
      float fParcial = 0.0f;
      for (std::uint32_t k = 0; k < n; ++k)
        aParciales[k] = fParcial = SumarAproximacion(fParcial, aUna[k], aS[k]);
      const float kCotas[] = {kInf, kNaN, 0.0f, aParciales[oAzar() % n]};
      const float fCota = kCotas[oAzar() % std::size(kCotas)];
      *b = *p;
      for (std::uint32_t j = 1; j <= b->iNumGenes; ++j) b->aGenes[j].bEjecutado = 0;
      const float fCarriles = b->AproximarEnCarriles(aX.data(), aS.data(), n, fCota);
      const float fUna = p->Aproximar(aX.data(), aS.data(), n, fCota);
      ASSERT_TRUE(MismoFloat(fCarriles, fUna)) << fCarriles << " against " << fUna << ", bound " << fCota;
      std::uint32_t iFin = 0;
      while (iFin < n && aParciales[iFin] < fCota) ++iFin;
      iCortadas += iFin + 1 < n;
      if (iFin + 1 >= n) {
        EXPECT_EQ(Marcas(*b), Marcas(*a));
        EXPECT_EQ(b->iVisitasHechas - iAntes, a->iVisitasHechas - iAntes);
      }
    }
  }
  EXPECT_GT(iPartidos, 1500);
  EXPECT_GT(iCortadas, 500);
}

}  // namespace
