// The search driver: set-up, phase schedule, candidates of each phase, the end
// of the run, refused settings, and whole reproducible runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "candidates/Azar.h"
#include "run/Busqueda.h"
#include "run/Mensaje.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Ayuda.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Texto.h"

namespace {

using corrida::Cambios;
using corrida::kEjemplo;
using texto::Lineas;

using corrida::g_iReloj;
using corrida::kComienzo;
using corrida::RelojQueAvanza;

class BusquedaTest : public corrida::CorridaTest {
 protected:
  BusquedaTest() : CorridaTest("busqueda", RelojQueAvanza) {}

  void SetUp() override {
    CorridaTest::SetUp();
    g_iReloj = kComienzo;
  }

  // The example settings with some keys changed (a changed key is written
  // after the others: the last line of a key wins).
  static void EscribirAjustes(const Cambios& oCambios, const char* sArchivo = "Tazel12.ini") {
    corrida::EscribirAjustes(sArchivo, kEjemplo, oCambios);
  }

  static std::string Leer(const char* sArchivo = "resultados.txt") {
    return archivos::LeerArchivo(sArchivo);
  }

  std::unique_ptr<Busqueda> Iniciada() {
    auto p = std::make_unique<Busqueda>();
    EXPECT_EQ(p->Iniciar(), 0);
    return p;
  }
};

std::vector<std::string> Banderas(const std::string& s) {
  std::vector<std::string> v;
  for (const auto& l : Lineas(s))
    if (l.rfind("================ ", 0) == 0) v.push_back(l);
  return v;
}

const std::string kBandera1 = "================ SIMPLE EXPRESION ================";
const std::string kBandera2 = "================ MUTA SIMPLE ================";
const std::string kBandera3 = "================ ALEATORIO ================";
const std::string kBandera4 = "================ MUTANDO GENES ================";
const std::string kBandera5 = "================ SUTIL ================";
const std::string kTermino = "================ TERMINO ================";

struct Mejora {
  int iFase;
  long iIntento;
  std::string sAprox;
  std::vector<std::string> aGenes;  // the listing's gene lines
};

// Splits a results file of one run into its improvements, each with the
// phase whose banner came before it.
std::vector<Mejora> Mejoras(const std::string& s) {
  std::vector<Mejora> v;
  const auto aLineas = Lineas(s);
  int iFase = 0;
  const std::string kPrefijo = "Intento: [";
  const std::string kMedio = "]  Aproximaci\xF3n: [";
  for (std::size_t i = 0; i < aLineas.size(); ++i) {
    const std::string& l = aLineas[i];
    if (l.rfind("================ ", 0) == 0) ++iFase;
    if (l.rfind(kPrefijo, 0) != 0) continue;
    Mejora m;
    m.iFase = iFase;
    const std::size_t iMedio = l.find(kMedio);
    EXPECT_NE(iMedio, std::string::npos) << l;
    m.iIntento = std::stol(l.substr(kPrefijo.size(), iMedio - kPrefijo.size()));
    m.sAprox = l.substr(iMedio + kMedio.size(), l.size() - iMedio - kMedio.size() - 1);
    EXPECT_EQ(aLineas.at(i + 1), "float fSerVivo(float X)");
    EXPECT_EQ(aLineas.at(i + 2), "{");
    EXPECT_EQ(aLineas.at(i + 3), "float W=0, Y=0, Z=0;");
    std::size_t j = i + 4;
    while (j < aLineas.size() && aLineas[j] != "return Y;") m.aGenes.push_back(aLineas[j++]);
    EXPECT_EQ(aLineas.at(j + 1), "}");
    EXPECT_EQ(aLineas.at(j + 2), "");
    v.push_back(m);
  }
  return v;
}

// Reads a gene line of the listing back into a gene: "n: V = E;" or
// "n: if( V K E ) goto T;". The listing shows "x" as the gene's variable,
// and generated texts hold no other letter, so any letter in E is cVarExpr.
void LeerGen(const std::string& sLinea, std::uint32_t iNumero, Gen& oGen) {
  const std::string sNumero = std::to_string(iNumero) + ": ";
  ASSERT_EQ(sLinea.rfind(sNumero, 0), 0u) << sLinea;
  std::string r = sLinea.substr(sNumero.size());
  ASSERT_EQ(r.back(), ';') << sLinea;
  r.pop_back();
  std::string sExpr;
  oGen = Gen{};
  if (r.rfind("if( ", 0) == 0) {
    oGen.cTipo = 'I';
    oGen.cVariable = r[4];
    ASSERT_EQ(r[5], ' ');
    oGen.cComparador = r[6];
    ASSERT_EQ(r[7], ' ');
    const std::size_t iGoto = r.rfind(" ) goto ");
    ASSERT_NE(iGoto, std::string::npos) << sLinea;
    sExpr = r.substr(8, iGoto - 8);
    oGen.iSalto = static_cast<std::uint32_t>(std::stoul(r.substr(iGoto + 8)));
  } else {
    oGen.cTipo = 'S';
    oGen.cVariable = r[0];
    ASSERT_EQ(r.substr(1, 3), " = ") << sLinea;
    sExpr = r.substr(4);
  }
  oGen.cVarExpr = 'X';
  for (char& c : sExpr)
    if (c >= 'W' && c <= 'Z') {
      oGen.cVarExpr = c;
      c = 'x';
    }
  ASSERT_LT(sExpr.size(), sizeof oGen.sExpresion);
  std::memcpy(oGen.sExpresion, sExpr.c_str(), sExpr.size() + 1);
}

// The fitness of a listed program on the example series, as the driver sums it.
std::string AproxDeListado(const std::vector<std::string>& aGenes, const std::vector<float>& aX,
                           const std::vector<float>& aY, std::uint32_t iNumCiclos) {
  auto p = std::make_unique<SerVivo>();
  p->iNumGenes = static_cast<std::uint32_t>(aGenes.size());
  p->iNumCiclos = iNumCiclos;
  for (std::uint32_t g = 1; g <= p->iNumGenes; ++g) LeerGen(aGenes[g - 1], g, p->aGenes[g]);
  p->Compilar();
  float f = 0.0f;
  for (std::size_t i = 0; i < aX.size(); ++i)
    f = static_cast<float>(static_cast<double>(f) +
                           std::fabs(static_cast<double>(p->Ejecutar(aX[i])) - aY[i]));
  char s[64];
  std::snprintf(s, sizeof s, "%f", static_cast<double>(f));
  return s;
}

// A step over 1..6 (1 up to 3, then x): no single expression fits it, so
// the program phases have something to find. Only X and Y appear, which
// keeps divisions by a variable still 0 rare.
const Cambios kEscalon = {
    {"sEntrada", "1,2,3,4,5,6,"}, {"sSalidas", "1,1,1,4,5,6,"},
    {"iGeneraSimple", "300"}, {"iMutaSimple", "300"}, {"iGeneraAzar", "3000"},
    {"iMutaTodoGen", "3000"}, {"iMutaParcGen", "3000"}, {"iNumInstMin", "2"},
    {"iNumInstMax", "8"},     {"iPosibIf", "40"},     {"iLongExpr", "5"},
    {"iPosW", "0"},           {"iPosX", "50"},        {"iPosY", "50"},
    {"iPosZ", "0"},
};

TEST_F(BusquedaTest, WholeRunIsReproducibleAndEveryLoggedProgramHasItsFitness) {
  EscribirAjustes(kEscalon);
  EXPECT_EQ(Tazel12(), kSalidaTermino);
  const std::string sPrimera = Leer();

  std::filesystem::create_directory("otra");
  std::filesystem::current_path("otra");
  EscribirAjustes(kEscalon);
  g_iReloj = kComienzo;
  EXPECT_EQ(Tazel12(), kSalidaTermino);
  EXPECT_EQ(Leer(), sPrimera);

  // The header is the settings' own, then the phases in order.
  EXPECT_EQ(sPrimera.rfind("TAZEL12. Mejoras. \nSerie Entrada: 1,2,3,4,5,6,\n", 0), 0u);
  EXPECT_NE(sPrimera.find("\n\nFecha: Sun Mar 05 14:05:10 2000\n" + kBandera1 + "\n"),
            std::string::npos);
  const auto aBanderas = Banderas(sPrimera);
  const std::vector<std::string> kTodas = {kBandera1, kBandera2, kBandera3, kBandera4, kBandera5,
                                           kTermino};
  ASSERT_EQ(aBanderas, kTodas) << "this run is meant to reach every phase";

  const auto aMejoras = Mejoras(sPrimera);
  ASSERT_GE(aMejoras.size(), 3u);
  const long aLongitud[] = {0, 300, 300, 3000, 3000, 3000};
  double dAnterior = 999999.0;
  std::set<int> oFasesConMejora;
  for (const auto& m : aMejoras) {
    SCOPED_TRACE("attempt " + std::to_string(m.iIntento) + " of phase " + std::to_string(m.iFase));
    ASSERT_GE(m.iFase, 1);
    ASSERT_LE(m.iFase, 5);
    oFasesConMejora.insert(m.iFase);
    EXPECT_GE(m.iIntento, m.iFase == 1 ? 1 : 0);
    EXPECT_LE(m.iIntento, aLongitud[m.iFase]);
    const double d = std::stod(m.sAprox);
    EXPECT_LT(d, dAnterior);
    dAnterior = d;
    // Phases 1 and 2 only ever save single expressions Y = f(X).
    if (m.iFase <= 2) {
      ASSERT_EQ(m.aGenes.size(), 1u);
      EXPECT_EQ(m.aGenes[0].rfind("1: Y = ", 0), 0u);
    } else {
      EXPECT_GE(m.aGenes.size(), 2u);
      EXPECT_LE(m.aGenes.size(), 7u);
    }
    EXPECT_EQ(AproxDeListado(m.aGenes, {1, 2, 3, 4, 5, 6}, {1, 1, 1, 4, 5, 6}, 100),
              m.sAprox);
  }
  EXPECT_TRUE(oFasesConMejora.count(3)) << "phase 3 must have found a program for phases 4 and 5";
}

TEST_F(BusquedaTest, ExampleSettingsFindTheExactSingleExpression) {
  EscribirAjustes({});
  EXPECT_EQ(Tazel12(), kSalidaTermino);
  const std::string s = Leer();
  const auto aMejoras = Mejoras(s);
  ASSERT_FALSE(aMejoras.empty());
  EXPECT_EQ(aMejoras.back().sAprox, "0.000000");
  for (const auto& m : aMejoras)
    EXPECT_EQ(AproxDeListado(m.aGenes, {1, 2, 3, 4, 5}, {3, 5, 7, 9, 11}, 100), m.sAprox);
  // No program of several genes beats a perfect fit, so the run ends after phase 3.
  const std::vector<std::string> kEsperadas = {kBandera1, kBandera2, kBandera3, kTermino};
  EXPECT_EQ(Banderas(s), kEsperadas);
}

TEST_F(BusquedaTest, PhaseScheduleCountsAttempts) {
  struct Caso {
    int iLinea;
    Cambios oCambios;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> aPasadas;  // phase, attempt
  };
  const Caso kCasos[] = {
      {__LINE__,
       {{"iGeneraSimple", "3"}, {"iMutaSimple", "2"}, {"iGeneraAzar", "0"}},
       {{1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}},
      {__LINE__,
       {{"iGeneraSimple", "1"}, {"iMutaSimple", "0"}, {"iGeneraAzar", "0"}},
       {{1, 1}, {2, 0}, {3, 0}}},
      {__LINE__,
       {{"iGeneraSimple", "0"}, {"iMutaSimple", "1"}, {"iGeneraAzar", "1"}},
       {{2, 0}, {2, 1}, {3, 0}, {3, 1}}},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    // A target no single expression can reach keeps phase 3 from finding
    // anything with a gene count of one, so the run ends after it.
    Cambios oCambios = c.oCambios;
    oCambios.push_back({"sSalidas", "1e30,1e30,1e30,1e30,1e30,"});
    EscribirAjustes(oCambios);
    auto p = Iniciada();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> aVistas;
    while (p->Pasada()) aVistas.push_back({p->iFase, p->iIntento});
    EXPECT_EQ(aVistas, c.aPasadas);
    EXPECT_EQ(p->iSalida, kSalidaTermino);
  }
}

TEST_F(BusquedaTest, EveryPhaseMakesOneAttemptMoreThanItsLengthAfterThePhaseOne) {
  // Lengths 1 then 0 on the example: phases 1 to 3 find expressions; whether
  // phases 4 and 5 come depends on phase 3, and each then makes attempt 0.
  EscribirAjustes({{"iGeneraSimple", "1"}, {"iMutaSimple", "0"}, {"iGeneraAzar", "0"},
                   {"iMutaTodoGen", "0"}, {"iMutaParcGen", "0"}});
  auto p = Iniciada();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> aVistas;
  while (p->Pasada()) aVistas.push_back({p->iFase, p->iIntento});
  std::vector<std::pair<std::uint32_t, std::uint32_t>> aEsperadas = {{1, 1}, {2, 0}, {3, 0}};
  if (p->oMejor.iNumGenes != 1) aEsperadas.insert(aEsperadas.end(), {{4, 0}, {5, 0}});
  EXPECT_EQ(aVistas, aEsperadas);
}

TEST_F(BusquedaTest, EmptySeriesLogsOnlyTheFirstAttemptAndEndsAfterPhaseThree) {
  EscribirAjustes({{"sEntrada", ""}, {"sSalidas", ""}, {"iGeneraSimple", "20"},
                   {"iMutaSimple", "20"}, {"iGeneraAzar", "20"}});
  EXPECT_EQ(Tazel12(), kSalidaTermino);
  const std::string s = Leer();
  const auto aMejoras = Mejoras(s);
  ASSERT_EQ(aMejoras.size(), 1u);  // an equal fitness is no improvement
  EXPECT_EQ(aMejoras[0].iFase, 1);
  EXPECT_EQ(aMejoras[0].iIntento, 1);
  EXPECT_EQ(aMejoras[0].sAprox, "0.000000");
  const std::vector<std::string> kEsperadas = {kBandera1, kBandera2, kBandera3, kTermino};
  EXPECT_EQ(Banderas(s), kEsperadas);
}

TEST_F(BusquedaTest, LongerTargetSeriesIsAllowedAndItsExtraValuesTakeNoPart) {
  EscribirAjustes({{"sSalidas", "3,5,7,9,11,1e30,"}, {"iGeneraSimple", "300"}});
  EXPECT_EQ(Tazel12(), kSalidaTermino);
  const auto aMejoras = Mejoras(Leer());
  ASSERT_FALSE(aMejoras.empty());
  for (const auto& m : aMejoras)
    EXPECT_EQ(AproxDeListado(m.aGenes, {1, 2, 3, 4, 5}, {3, 5, 7, 9, 11}, 100), m.sAprox);
}

TEST_F(BusquedaTest, PhaseOneWithoutImprovementStartsFromTheSetUpGene) {
  // No attempt in phase 1: phase 2 mutates the single-expression gene of the
  // set-up, and its first attempt, number 0, is the first improvement.
  EscribirAjustes({{"iGeneraSimple", "0"}, {"iMutaSimple", "50"}, {"iGeneraAzar", "50"},
                   {"iMutaTodoGen", "50"}, {"iMutaParcGen", "50"}});
  EXPECT_EQ(Tazel12(), kSalidaTermino);
  const auto aMejoras = Mejoras(Leer());
  ASSERT_FALSE(aMejoras.empty());
  EXPECT_EQ(aMejoras[0].iFase, 2);
  EXPECT_EQ(aMejoras[0].iIntento, 0);
}

TEST_F(BusquedaTest, NoImprovementAtAllStillEndsCleanly) {
  // Every fitness is far above 999999: nothing is ever saved, and phase 3
  // finds the saved best still holding the single set-up gene.
  EscribirAjustes({{"sSalidas", "1e30,1e30,1e30,1e30,1e30,"}, {"iGeneraSimple", "50"},
                   {"iMutaSimple", "50"}, {"iGeneraAzar", "50"}});
  EXPECT_EQ(Tazel12(), kSalidaTermino);
  const std::string s = Leer();
  EXPECT_TRUE(Mejoras(s).empty());
  const std::vector<std::string> kEsperadas = {kBandera1, kBandera2, kBandera3, kTermino};
  EXPECT_EQ(Banderas(s), kEsperadas);
}

TEST_F(BusquedaTest, NegativeLengthNeverEndsItsPhase) {
  EscribirAjustes({{"iGeneraSimple", "-1"}});
  auto p = Iniciada();
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(p->Pasada());
  EXPECT_EQ(p->iFase, 1u);
  EXPECT_EQ(p->iIntento, 20000u);
}

TEST_F(BusquedaTest, GeneratorReseedsItselfOnPass4001) {
  EscribirAjustes({{"iGeneraSimple", "-1"}, {"sSalidas", "1e30,1e30,1e30,1e30,1e30,"}});
  auto p = Iniciada();
  for (int i = 0; i < 4000; ++i) ASSERT_TRUE(p->Pasada());
  // Pass 4001 first seeds the source with its own next draw, then draws the
  // candidate's expression.
  const std::uint32_t kEstado = 123456789u;
  azar::g_iEstado = kEstado;
  ASSERT_TRUE(p->Pasada());
  azar::g_iEstado = kEstado;
  azar::Sembrar(azar::Tirar());
  auto pOtro = std::make_unique<GeneradorExpresion>();
  ASSERT_EQ(pOtro->CrearTabla(40, 40, 20), 1);
  pOtro->Generar(9, 40, 20, 40);
  EXPECT_STREQ(p->oSerVivo.aGenes[1].sExpresion, pOtro->sTemporal);
  // The next 4000 passes do not reseed.
  azar::g_iEstado = kEstado;
  ASSERT_TRUE(p->Pasada());
  azar::g_iEstado = kEstado;
  pOtro->Generar(9, 40, 20, 40);
  EXPECT_STREQ(p->oSerVivo.aGenes[1].sExpresion, pOtro->sTemporal);
}

TEST_F(BusquedaTest, PhaseThreeDrawsGeneCountsBelowTheMaximum) {
  struct Caso {
    int iLinea;
    const char* sMax;
    std::set<std::uint32_t> oEsperadas;
  };
  const Caso kCasos[] = {
      {__LINE__, "3", {2}},
      {__LINE__, "10", {2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EscribirAjustes({{"iGeneraSimple", "5"}, {"iMutaSimple", "5"}, {"iGeneraAzar", "2000"},
                     {"iNumInstMax", c.sMax}});
    auto p = Iniciada();
    std::set<std::uint32_t> oVistas;
    while (p->Pasada() && p->iFase <= 3) {
      if (p->iFase != 3) continue;
      oVistas.insert(p->oSerVivo.iNumGenes);
      // Gene 1 is the best single expression, not a random gene.
      const Gen& a = p->oSerVivo.aGenes[1];
      EXPECT_EQ(a.cTipo, 'S');
      EXPECT_EQ(a.cVariable, 'Y');
      EXPECT_EQ(a.cVarExpr, 'X');
      EXPECT_EQ(a.iSalto, 0u);
    }
    EXPECT_EQ(oVistas, c.oEsperadas);
  }
}

TEST_F(BusquedaTest, ChosenGeneIsTheDthExecutedOne) {
  auto p = std::make_unique<MejorSerVivo>();
  p->iNumGenes = 5;
  const std::uint8_t aFlags[] = {1, 1, 0, 1, 1};
  for (int g = 1; g <= 5; ++g) p->aGenes[g].bEjecutado = aFlags[g - 1];
  struct Caso {
    int iLinea;
    std::uint32_t iD, iGen;
  };
  const Caso kCasos[] = {
      {__LINE__, 2, 2}, {__LINE__, 3, 4}, {__LINE__, 4, 5},
      {__LINE__, 5, 1},  // beyond the executed genes
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EXPECT_EQ(Busqueda::ElegirGen(*p, c.iD), c.iGen);
  }
  p->iNumGenes = 0;
  EXPECT_EQ(Busqueda::ElegirGen(*p, 2), 1u);
}

TEST_F(BusquedaTest, ProgramPhasesChangeOnlyExecutedGenesOtherThanTheFirst) {
  EscribirAjustes(kEscalon);
  auto p = Iniciada();
  int iVistas = 0;
  while (p->Pasada()) {
    if (p->iFase < 4) continue;
    // Compare the candidate with the saved best: at most one gene differs,
    // and it is an executed gene other than gene 1. An improvement in this
    // pass has already copied the candidate in, which the check allows.
    const auto& oMejor = p->oMejor;
    ASSERT_EQ(p->oSerVivo.iNumGenes, oMejor.iNumGenes);
    int iDistintos = 0;
    for (std::uint32_t g = 1; g <= oMejor.iNumGenes; ++g) {
      const Gen& a = p->oSerVivo.aGenes[g];
      const Gen& b = oMejor.aGenes[g];
      if (a.cTipo != b.cTipo || a.cVariable != b.cVariable || a.cComparador != b.cComparador ||
          a.cVarExpr != b.cVarExpr || std::strcmp(a.sExpresion, b.sExpresion) != 0 ||
          a.iSalto != b.iSalto) {
        ++iDistintos;
        EXPECT_NE(g, 1u);
        EXPECT_EQ(b.bEjecutado, 1);
      }
    }
    EXPECT_LE(iDistintos, 1);
    ++iVistas;
  }
  EXPECT_GT(iVistas, 1000);
}

// An attempt of phases 4 and 5 prepares only what its change can reach: the
// two genes it takes back and changes, and the final steps before them.
// Every other gene's code is left as it was: a mark in a field of its final
// step that no run reads (a whole compile writes it again) is still there.
TEST_F(BusquedaTest, ProgramPhasesPrepareOnlyTheGenesAnAttemptChanges) {
  std::filesystem::copy_file(std::string(TAZEL12_DATOS) + "/iguales/bucles40.ini", "Tazel12.ini",
                             std::filesystem::copy_options::overwrite_existing);
  auto p = Iniciada();
  while (p->iFase < 4 && p->Pasada()) {
  }
  ASSERT_GE(p->iFase, 4);
  constexpr float kMarca = 12345.0f;
  int iConMarcas = 0;
  for (int iIntento = 0; iIntento < 2000; ++iIntento) {
    p->CandidatoFase();
    SerVivo& o = p->oSerVivo;
    const std::uint32_t a = p->iRestaurado, b = p->iCambiado;
    const auto Tocado = [&](std::uint32_t k) { return k == a || k + 1 == a || k == b || k + 1 == b; };
    std::vector<std::uint32_t> aMarcados;
    for (std::uint32_t k = 1; a != 0 && k <= o.iNumGenes; ++k) {
      if (Tocado(k)) continue;
      o.aCodigos[k].aPasos[o.aCodigos[k].iFin].fValor = kMarca;
      aMarcados.push_back(k);
    }
    p->Evaluar();
    SCOPED_TRACE(testing::Message() << "attempt " << iIntento << ", genes " << a << " and " << b);
    for (const std::uint32_t k : aMarcados)
      ASSERT_EQ(o.aCodigos[k].aPasos[o.aCodigos[k].iFin].fValor, kMarca) << "gene " << k;
    iConMarcas += !aMarcados.empty();
  }
  EXPECT_GT(iConMarcas, 500);
}

// A candidate of phases 4 and 5 takes the saved best's result for every
// sample whose run never reached the changed gene. The same search run
// without that gives the same fitness at every pass, the same saved best
// with the same executed flags and the same file, with more gene visits.
TEST_F(BusquedaTest, CandidatesTakeTheBestsResultsOfSamplesThatNeverReachTheChangedGene) {
  struct Paso {
    std::uint32_t iFase, iIntento, iAprox, iMejor, iActivos;
    std::string sBanderas;  // the saved best's executed flags
    bool operator==(const Paso&) const = default;
  };
  struct Corrida {
    std::vector<Paso> aPasos;
    std::string sResultados;
    std::uint64_t iVisitas;
  };
  const auto Correr = [&](const char* sAjustes, std::time_t iReloj, std::uint8_t bReusar) {
    std::filesystem::copy_file(std::string(TAZEL12_DATOS) + "/" + sAjustes, "Tazel12.ini",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove("resultados.txt");
    g_iReloj = iReloj;
    auto p = Iniciada();
    p->bReusarMuestras = bReusar;
    Corrida c;
    while (p->Pasada()) {
      if (p->iFase < 4) continue;
      c.aPasos.push_back({p->iFase, p->iIntento, std::bit_cast<std::uint32_t>(p->fAprox),
                          std::bit_cast<std::uint32_t>(p->fMejorAprox), p->iActivos,
                          ayuda::Marcas(p->oMejor)});
    }
    c.sResultados = Leer();
    c.iVisitas = p->oSerVivo.iVisitasHechas;
    return c;
  };
  // Settings whose programs' samples take different genes, and programs of
  // loops from several seeds: among them bests saved in phases 4 and 5 with
  // genes reached only by samples that the candidate did not run.
  struct Caso {
    int iLinea;
    const char* sAjustes;
    int iSemillas;
    bool bMenosVisitas;  // the samples left out outweigh the best's runs one by one
  };
  const Caso kCasos[] = {
      {__LINE__, "corrida_referencia.ini", 1, true},
      {__LINE__, "iguales/absoluto.ini", 1, true},
      {__LINE__, "iguales/bucles20.ini", 12, false},
      {__LINE__, "iguales/bucles40.ini", 12, false},
      {__LINE__, "cincuenta_muestras.ini", 3, true},  // as many samples as a series holds
  };
  for (const Caso& oCaso : kCasos) {
    std::size_t iPasos = 0;  // of phases 4 and 5 (some seeds end after phase 3)
    for (int k = 0; k < oCaso.iSemillas; ++k) {
      SCOPED_TRACE(testing::Message() << "line " << oCaso.iLinea << ", clock " << k);
      const Corrida a = Correr(oCaso.sAjustes, kComienzo + 1000 * k, 1);
      const Corrida b = Correr(oCaso.sAjustes, kComienzo + 1000 * k, 0);
      ASSERT_EQ(a.aPasos.size(), b.aPasos.size());
      iPasos += a.aPasos.size();
      for (std::size_t i = 0; i < a.aPasos.size(); ++i) {
        ASSERT_TRUE(a.aPasos[i] == b.aPasos[i])
            << "phase " << b.aPasos[i].iFase << ", attempt " << b.aPasos[i].iIntento
            << ": fitness " << a.aPasos[i].iAprox << " / " << b.aPasos[i].iAprox << ", flags "
            << a.aPasos[i].sBanderas << " / " << b.aPasos[i].sBanderas;
      }
      EXPECT_EQ(a.sResultados, b.sResultados);
      if (oCaso.bMenosVisitas) {
        EXPECT_LT(a.iVisitas, b.iVisitas * 9 / 10);
      }
    }
    EXPECT_GT(iPasos, 5000u) << "line " << oCaso.iLinea;
  }
}

TEST_F(BusquedaTest, RefusedSettingsWriteNothing) {
  struct Caso {
    int iLinea;
    Cambios oCambios;
    const char* sClave;  // named in the message
  };
  const Caso kCasos[] = {
      {__LINE__, {{"iPosibN", "41"}}, "iPosibX + iPosibP + iPosibN"},
      {__LINE__, {{"iPosibX", "-1"}, {"iPosibN", "61"}}, "iPosibX + iPosibP + iPosibN"},
      {__LINE__, {{"iPosibX", "0"}, {"iPosibN", "0"}, {"iPosibP", "100"}}, "iPosibX + iPosibN"},
      {__LINE__, {{"iLongExpr", "88"}}, "iLongExpr"},
      {__LINE__, {{"iNumInstMax", "2"}}, "iNumInstMax"},
      {__LINE__, {{"iNumInstMin", "5"}, {"iNumInstMax", "4"}}, "iNumInstMax"},
      {__LINE__, {{"iNumInstMax", "68"}}, "iNumInstMax"},
      {__LINE__, {{"sSalidas", "3,5,7,9,"}}, "sSalidas"},
      {__LINE__, {{"sEntrada", std::string(31, '1') + "1,"}}, "sEntrada"},
      {__LINE__,
       {{"sEntrada", [] {
          std::string s;
          for (int i = 0; i < 51; ++i) s += "1,";
          return s;
        }()}},
       "sEntrada"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EscribirAjustes(c.oCambios);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Tazel12(), kSalidaAjustes);
    const std::string sError = testing::internal::GetCapturedStderr();
    EXPECT_NE(sError.find(c.sClave), std::string::npos) << sError;
    EXPECT_EQ(std::count(sError.begin(), sError.end(), '\n'), 1) << sError;
    EXPECT_FALSE(std::filesystem::exists("resultados.txt"));
  }
}

TEST_F(BusquedaTest, LimitsThemselvesAreAccepted) {
  struct Caso {
    int iLinea;
    Cambios oCambios;
  };
  const Caso kCasos[] = {
      {__LINE__, {{"iLongExpr", "87"}}},
      {__LINE__, {{"iNumInstMin", "66"}, {"iNumInstMax", "67"}}},
      {__LINE__, {{"iPosibX", "0"}, {"iPosibN", "1"}, {"iPosibP", "99"}}},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Cambios o = c.oCambios;
    for (const char* k : {"iGeneraSimple", "iMutaSimple", "iGeneraAzar", "iMutaTodoGen",
                          "iMutaParcGen"})
      o.push_back({k, "30"});
    EscribirAjustes(o);
    EXPECT_EQ(Tazel12(), kSalidaTermino);
    std::filesystem::remove("resultados.txt");
  }
}

TEST_F(BusquedaTest, MissingSettingsFileEndsWithItsMessage) {
  mensaje::Fijar(0);  // the message's bytes as a Latin-1 terminal gets them
  testing::internal::CaptureStdout();
  EXPECT_EQ(Tazel12(), kSalidaAjustes);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error al tratar de abrir archivo de inicializaci\xF3n Tazel12.ini\n");
  EXPECT_TRUE(std::filesystem::is_empty("."));
  mensaje::Fijar(-1);
}

TEST_F(BusquedaTest, ResultsFileThatCannotBeWrittenEndsTheRun) {
  EscribirAjustes({{"sArchResult", "no/existe/resultados.txt"}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(Tazel12(), kSalidaResultados);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no/existe/resultados.txt"),
            std::string::npos);
}

TEST_F(BusquedaTest, ProgramExitsWithStatusOne) {
  EscribirAjustes({{"iGeneraSimple", "20"}, {"iMutaSimple", "20"}, {"iGeneraAzar", "20"},
                   {"iMutaTodoGen", "20"}, {"iMutaParcGen", "20"}});
  const std::string sOrden = std::string("'") + TAZEL12_BINARIO + "' >/dev/null 2>&1";
  const int iSistema = std::system(sOrden.c_str());
  ASSERT_TRUE(WIFEXITED(iSistema));
  EXPECT_EQ(WEXITSTATUS(iSistema), 1);
  EXPECT_NE(Leer().find(kTermino), std::string::npos);
}

}  // namespace

namespace {

// Whole runs checked against results files written before the search was
// made fast: every draw, rounding and byte must stay as it was.
class CorridaDeReferenciaTest : public BusquedaTest {};

TEST_F(CorridaDeReferenciaTest, RunsMatchTheirStoredResultsByteForByte) {
  struct Caso {
    int iLinea;
    const char* sAjustes;    // settings file in the data folder
    const char* sEsperado;   // results file written by the same settings
  };
  const Caso kCasos[] = {
      {__LINE__, "corrida_ejemplo.ini", "corrida_ejemplo.txt"},
      {__LINE__, "corrida_referencia.ini", "corrida_referencia.txt"},
      {__LINE__, "corrida_escalon.ini", "corrida_escalon.txt"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    std::filesystem::copy_file(std::string(TAZEL12_DATOS) + "/" + c.sAjustes, "Tazel12.ini",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove("resultados.txt");
    g_iReloj = kComienzo;
    EXPECT_EQ(Tazel12(), kSalidaTermino);
    const std::string sObtenido = Leer();
    if (std::getenv("TAZEL12_REGENERAR")) {
      archivos::EscribirArchivo(std::string(TAZEL12_DATOS) + "/" + c.sEsperado, sObtenido);
      continue;
    }
    EXPECT_TRUE(sObtenido == archivos::LeerArchivo(std::string(TAZEL12_DATOS) + "/" + c.sEsperado))
        << "the run differs from " << c.sEsperado;
  }
}

}  // namespace
