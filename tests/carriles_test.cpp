// A candidate's samples run side by side in lanes, against the same samples
// run one by one: programs whose runs loop, come back to states they had,
// and part at their jumps, so that each part of a group runs on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "candidates/SerVivo.h"
#include "execution/Arranque.h"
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

// Batches as the lanes take them: four samples not left out at a time, in
// their order, and in each the lanes that reach the gene with the same
// visits and the same kept jump as one group, in the order of first lanes.
TEST(Carriles, BatchesGroupTheLanesThatReachTheGeneAlike) {
  const auto Estado = [](float fY, std::uint32_t iVisitas, std::uint32_t iVisitasVuelta,
                         std::uint32_t iGenVuelta) {
    return EstadoCorrida{{0.0f, 1.0f, fY, 0.0f}, {0.0f, 0.0f, fY - 1, 0.0f}, iVisitas,
                         iVisitasVuelta, iGenVuelta};
  };
  const EstadoCorrida aEstados[] = {
      Estado(10, 3, 0, 0), Estado(11, 5, 0, 0), Estado(12, 9, 0, 0), Estado(13, 3, 0, 0),
      Estado(14, 5, 2, 4), Estado(15, 5, 2, 3), Estado(16, 5, 4, 3), Estado(17, 5, 2, 4),
      Estado(18, 5, 2, 3),
  };
  const std::uint8_t aOmitir[] = {0, 0, 1, 0, 0, 0, 0, 0, 0};
  const float aPrevios[9] = {}, aSalidas[9] = {};
  Arranque aArranques[2];
  ASSERT_EQ(Repartir(6, aEstados, aOmitir, aPrevios, aSalidas, 9, aArranques), 2u);
  const Arranque& a = aArranques[0];
  EXPECT_EQ(a.iGen, 6u);
  EXPECT_EQ(a.fAntes, 0.0f);
  ASSERT_EQ(a.iNum, 4u);
  EXPECT_EQ(std::vector<std::uint32_t>(a.aMuestras, a.aMuestras + 4), (std::vector<std::uint32_t>{0, 1, 3, 4}));
  EXPECT_EQ(std::vector<float>(a.aVariables[2], a.aVariables[2] + 4), (std::vector<float>{10, 11, 13, 14}));
  EXPECT_EQ(std::vector<float>(a.aVuelta[2], a.aVuelta[2] + 4), (std::vector<float>{9, 10, 12, 13}));
  ASSERT_EQ(a.iNumGrupos, 3u);
  EXPECT_EQ(a.aGrupos[0].iMascara, 0b0101u);
  EXPECT_EQ(a.aGrupos[0].iVisitas, 3u);
  EXPECT_EQ(a.aGrupos[1].iMascara, 0b0010u);
  EXPECT_EQ(a.aGrupos[2].iMascara, 0b1000u);
  EXPECT_EQ(a.aGrupos[2].iVisitasVuelta, 2u);
  EXPECT_EQ(a.aGrupos[2].iGenVuelta, 4u);
  // The same visits, and a jump back kept at other visits, or to another gene.
  const Arranque& b = aArranques[1];
  ASSERT_EQ(b.iNum, 4u);
  EXPECT_EQ(std::vector<std::uint32_t>(b.aMuestras, b.aMuestras + 4), (std::vector<std::uint32_t>{5, 6, 7, 8}));
  ASSERT_EQ(b.iNumGrupos, 3u);
  EXPECT_EQ(b.aGrupos[0].iMascara, 0b1001u);
  EXPECT_EQ(b.aGrupos[1].iMascara, 0b0010u);
  EXPECT_EQ(b.aGrupos[2].iMascara, 0b0100u);
  const std::uint8_t aTodas[] = {1, 1, 1};
  EXPECT_EQ(Repartir(6, aEstados, aTodas, aPrevios, aSalidas, 3, aArranques), 0u);
  // The samples left out before the first lane, summed once: (0 + |1 - 0.5|)
  // + |-2 - 0.5|, after which the sample left out between lanes is not.
  const std::uint8_t aAntes[] = {1, 1, 0, 1, 0};
  const float aDados[] = {1.0f, -2.0f, 0.0f, 7.0f, 0.0f}, aObjetivos[] = {0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
  ASSERT_EQ(Repartir(6, aEstados, aAntes, aDados, aObjetivos, 5, aArranques), 1u);
  EXPECT_EQ(aArranques[0].fAntes, 3.0f);
  EXPECT_EQ(aArranques[0].aMuestras[0], 2u);
  EXPECT_EQ(aArranques[0].aMuestras[1], 4u);
}

// What a changed program's runs from one gene give, against its runs from
// the start.
struct Desde {
  std::uint32_t iArranques = 0;
  std::uint32_t iPartidos = 0;  // batches whose lanes start in several groups
  std::uint32_t iCarriles = 0;  // samples that reached the gene
  std::uint32_t iTarde = 0;     // of them, those with a jump back kept
  std::uint32_t iAntes = 0;     // sums not below the bound before the first lane
};

// Traces p's runs of the samples aX, changes its gene g into oNuevo, and runs
// the samples that reached g from the states they had there, the others
// taking p's results: the same sum, ending after the same sample, as the
// changed program's runs from the start with the bound fCota; each lane's
// result that of its sample's whole run; and the visits of those runs from
// the gene on, which tell a loop check that kept another state even where
// the loop ends at its limit all the same.
Desde CompararDesde(const SerVivo& p, std::uint32_t g, const Gen& oNuevo, const std::vector<float>& aX,
                    const std::vector<float>& aS, float fCota) {
  constexpr std::uint32_t kMax = 16;
  const auto n = static_cast<std::uint32_t>(aX.size());
  if (n > kMax) {
    ADD_FAILURE() << "at most " << kMax << " samples";
    return {};
  }
  auto t = std::make_unique<SerVivo>(p);
  t->Compilar();
  float aPrevios[kMax];
  EstadoCorrida aEstados[kRanuras][kMax];
  std::uint8_t aOmitir[kRanuras][kMax];
  for (std::uint32_t k = 0; k < n; ++k) {
    for (std::uint32_t j = 1; j <= t->iNumGenes; ++j) t->aGenes[j].bEjecutado = 0;
    aPrevios[k] = t->Trazar(aX[k], &aEstados[0][k], kMax);
    for (std::uint32_t j = 1; j <= t->iNumGenes; ++j) aOmitir[j][k] = !t->aGenes[j].bEjecutado;
  }
  auto c = std::make_unique<SerVivo>(p);
  c->aGenes[g] = oNuevo;
  c->Compilar();
  Arranque aArranques[(kMax + kCarriles - 1) / kCarriles];
  Desde o;
  o.iArranques = Repartir(g, aEstados[g], aOmitir[g], aPrevios, aS.data(), n, aArranques);
  o.iAntes = o.iArranques != 0 && !(aArranques[0].fAntes < fCota);
  for (std::uint32_t b = 0; b < o.iArranques; ++b) {
    o.iPartidos += aArranques[b].iNumGrupos > 1;
    o.iCarriles += aArranques[b].iNum;
    for (std::uint32_t l = 0; l < aArranques[b].iNum; ++l)
      o.iTarde += aEstados[g][aArranques[b].aMuestras[l]].iVisitasVuelta != 0;
  }
  auto d = std::make_unique<SerVivo>(*c);
  std::vector<float> aUna;
  std::uint64_t iVisitasDesde = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    const std::uint64_t iAntes = d->iVisitasHechas;
    aUna.push_back(d->Ejecutar(aX[k]));
    if (!aOmitir[g][k]) iVisitasDesde += d->iVisitasHechas - iAntes - aEstados[g][k].iVisitas;
  }
  const float fDesde = c->AproximarEnCarriles(aX.data(), aS.data(), n, fCota, aOmitir[g], aPrevios,
                                              aArranques, o.iArranques);
  const float fEntera = d->Aproximar(aX.data(), aS.data(), n, fCota);
  EXPECT_TRUE(MismoFloat(fDesde, fEntera)) << fDesde << " against " << fEntera << ", bound " << fCota;
  // The batches for those targets, whose sum before the first lane is 0.
  Arranque aCero[(kMax + kCarriles - 1) / kCarriles];
  Repartir(g, aEstados[g], aOmitir[g], aPrevios, aUna.data(), n, aCero);
  const std::uint64_t iAntes = c->iVisitasHechas;
  const float fCero = c->AproximarEnCarriles(aX.data(), aUna.data(), n, kInf, aOmitir[g], aPrevios,
                                             aCero, o.iArranques);
  EXPECT_TRUE(MismoFloat(fCero, 0.0f)) << fCero;
  EXPECT_EQ(c->iVisitasHechas - iAntes, iVisitasDesde);
  return o;
}

// Z counts up to X in genes 1 and 2, a loop whose check keeps Z = 2 at
// the jump back of visit 4 (with X = 3). The changed gene 3 then sets Z to
// 2 and gene 4 jumps back to gene 1: with X = 3, in the state kept before
// gene 3, a repeat found at once; with X = 4 the kept Z is 3, and the run
// repeats Z = 2 only after the check kept it anew, later. Another
// change leaves Z as it is, and the runs count on up to the limit.
TEST(Carriles, RunsFromAChangedGeneKeepTheLoopCheckTheyHadThere) {
  auto p = std::make_unique<SerVivo>();
  const Gen kGenes[] = {
      HacerGen('S', 'Z', '=', 'Z', "x+1"),   // 1
      HacerGen('I', 'Z', '<', 'X', "x", 1),  // 2: back to 1 while Z < X
      HacerGen('S', 'W', '=', 'W', "0"),     // 3: the gene changed
      HacerGen('I', 'W', '=', 'W', "0", 1),  // 4: always back to 1
  };
  p->iNumGenes = static_cast<std::uint32_t>(std::size(kGenes));
  for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) p->aGenes[j] = kGenes[j - 1];
  const std::vector<std::vector<float>> kMuestras = {{3.0f}, {4.0f}, {3.0f, 4.0f, 5.0f, 3.0f, 2.0f, 6.0f}};
  for (const std::uint32_t iCiclos : {8u, 9u, 13u, 100u}) {
    p->iNumCiclos = iCiclos;
    for (const char* sTexto : {"2", "x"}) {
      for (const auto& aX : kMuestras) {
        SCOPED_TRACE(testing::Message() << "cycles " << iCiclos << ", gene 3 Z = " << sTexto << ", "
                                        << aX.size() << " samples, first " << aX[0]);
        const Desde o = CompararDesde(*p, 3, HacerGen('S', 'Z', '=', 'Z', sTexto), aX,
                                      std::vector<float>(aX.size(), 0.0f), kInf);
        EXPECT_GT(o.iCarriles, 0u);
        EXPECT_EQ(o.iTarde, o.iCarriles);
      }
    }
  }
}

// Runs that reach the changed gene where the random programs seldom do:
// first by a jump back (gene 4 to gene 3, which gene 2 jumped over), where
// the loop check keeps the state it later finds the loop with (a run from
// gene 3 without it still fails, but after other visits); and after more
// visits than 16 bits count (Z counts up to X = 40000 in genes 1 and 2),
// under limits that the visit of gene 3 breaks or just keeps.
TEST(Carriles, RunsFromAChangedGeneReachedLateOrByAJumpBack) {
  struct Caso {
    int iLinea;
    std::vector<Gen> aGenes;
    std::uint32_t iGen;
    Gen oNuevo;
    std::vector<std::uint32_t> aCiclos;
    std::vector<float> aX;
  };
  const std::vector<Gen> kSaltoAtras = {
      HacerGen('S', 'W', '=', 'W', "0"),     // 1
      HacerGen('I', 'W', '=', 'W', "0", 4),  // 2: always on to 4
      HacerGen('S', 'Y', '=', 'X', "x"),     // 3: the gene changed
      HacerGen('I', 'W', '=', 'W', "0", 3),  // 4: always back to 3
  };
  const std::vector<Gen> kCuenta = {
      HacerGen('S', 'Z', '=', 'Z', "x+1"),   // 1
      HacerGen('I', 'Z', '<', 'X', "x", 1),  // 2: back to 1 while Z < X
      HacerGen('S', 'Y', '=', 'Y', "x"),     // 3: the gene changed
  };
  const Caso kCasos[] = {
      {__LINE__, kSaltoAtras, 3, HacerGen('S', 'Y', '=', 'X', "x+1"), {5, 6, 100}, {1.0f, 2.0f, 3.0f}},
      {__LINE__, kCuenta, 3, HacerGen('S', 'Y', '=', 'X', "x*2"), {80000, 80001, 100000}, {40000.0f, 2.0f}},
  };
  for (const Caso& c : kCasos) {
    auto p = std::make_unique<SerVivo>();
    p->iNumGenes = static_cast<std::uint32_t>(c.aGenes.size());
    for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) p->aGenes[j] = c.aGenes[j - 1];
    for (const std::uint32_t iCiclos : c.aCiclos) {
      SCOPED_TRACE(testing::Message() << "line " << c.iLinea << ", cycles " << iCiclos);
      p->iNumCiclos = iCiclos;
      const Desde o =
          CompararDesde(*p, c.iGen, c.oNuevo, c.aX, std::vector<float>(c.aX.size(), 0.0f), kInf);
      EXPECT_EQ(o.iCarriles, c.aX.size());
    }
  }
}

// Programs that loop, half of them first counting Z up to X so that the
// samples reach the genes after it at visits of their own, each with one
// gene changed: another text, or a gene drawn anew.
TEST(Carriles, RunsFromAChangedGeneEndAsRunsFromTheStart) {
  static const char* const kTextos[] = {"x+1", "x-1", "x*2", "x/2", "0", "1", "x", "x*x", "x-2",
                                        "3", "x/3", "1-x", "x+x", "x*0", "x-x", "1/x", "x+@"};
  static const float kEntradas[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 3.0f, 4.0f, 0.5f, kNaN};
  static const std::uint32_t kCiclos[] = {0, 1, 2, 5, 9, 100, 5000};
  ayuda::Mt32 oAzar(4711);
  auto p = std::make_unique<SerVivo>();
  Desde oTodos;
  std::uint32_t iCortadas = 0;
  for (int iPrograma = 0; iPrograma < 6000; ++iPrograma) {
    const auto GenAlAzar = [&](std::uint32_t j, std::uint32_t n) {
      const std::uint32_t iSalto = oAzar() % 3 == 0 ? oAzar() % (n + 2) : 1 + oAzar() % j;
      return HacerGen(oAzar() % 5 < 3 ? 'I' : 'S', "WXYZ"[oAzar() % 4], "=!<>?"[oAzar() % 5],
                      "WXYZ"[oAzar() % 4], kTextos[oAzar() % std::size(kTextos)], iSalto);
    };
    const bool bContar = oAzar() % 2;
    p->iNumGenes = 1 + oAzar() % 8 + (bContar ? 2 : 0);
    for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) p->aGenes[j] = GenAlAzar(j, p->iNumGenes);
    if (bContar) {
      p->aGenes[1] = HacerGen('S', 'Z', '=', 'Z', "x+1");
      p->aGenes[2] = HacerGen('I', 'Z', '<', 'X', "x", 1);
    }
    p->iNumCiclos = kCiclos[oAzar() % std::size(kCiclos)];
    const std::uint32_t g =
        bContar && oAzar() % 4 ? 3 + oAzar() % (p->iNumGenes - 2) : 1 + oAzar() % p->iNumGenes;
    Gen oNuevo = p->aGenes[g];
    if (oAzar() % 2)
      std::strcpy(oNuevo.sExpresion, kTextos[oAzar() % std::size(kTextos)]);
    else
      oNuevo = GenAlAzar(g, p->iNumGenes);
    std::vector<float> aX(1 + oAzar() % 14), aS(aX.size());
    for (std::size_t k = 0; k < aX.size(); ++k) {
      aX[k] = kEntradas[oAzar() % std::size(kEntradas)];
      aS[k] = static_cast<float>(static_cast<int>(oAzar() % 9) - 4);
    }
    // A bound among the partial sums of the changed program, so that some
    // sums end early, tied with it.
    auto d = std::make_unique<SerVivo>(*p);
    d->aGenes[g] = oNuevo;
    d->Compilar();
    std::vector<float> aParciales;
    float fParcial = 0.0f;
    for (std::size_t k = 0; k < aX.size(); ++k)
      aParciales.push_back(fParcial = SumarAproximacion(fParcial, d->Ejecutar(aX[k]), aS[k]));
    const float kCotas[] = {kInf, kNaN, 0.0f, aParciales[oAzar() % aX.size()]};
    const float fCota = kCotas[oAzar() % std::size(kCotas)];
    std::size_t iFin = 0;
    while (iFin < aX.size() && aParciales[iFin] < fCota) ++iFin;
    iCortadas += iFin + 1 < aX.size();
    SCOPED_TRACE(testing::Message() << "program " << iPrograma << ", gene " << g << " changed, cycles "
                                    << p->iNumCiclos << ", " << aX.size() << " samples");
    const Desde o = CompararDesde(*p, g, oNuevo, aX, aS, fCota);
    if (testing::Test::HasFailure()) return;
    oTodos.iPartidos += o.iPartidos;
    oTodos.iTarde += o.iTarde;
    oTodos.iAntes += o.iAntes;
  }
  EXPECT_GT(oTodos.iAntes, 100u);
  EXPECT_GT(oTodos.iTarde, 1500u);
  EXPECT_GT(oTodos.iPartidos, 500u);
  EXPECT_GT(iCortadas, 500u);
}

}  // namespace
