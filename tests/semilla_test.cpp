// Runs with a seed of their own (--semilla), and runs that end before their
// phases do (--hasta, --tiempo): each is the run the program makes anyway,
// cut or reseeded where the option says.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "candidates/Azar.h"
#include "run/Busqueda.h"
#include "run/Parametros.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Texto.h"
#include "tests/apoyo/LecturaRegistro.h"

namespace {

namespace fs = std::filesystem;
using corrida::Cambios;
using corrida::kEjemplo;
using texto::SinFechas;

// The clock of the date lines (and of the seeds, without --semilla): fixed,
// or moving on a second at every reading.
std::time_t g_iReloj = 0;
bool g_bAvanza = true;
std::time_t Reloj() { return g_bAvanza ? g_iReloj++ : g_iReloj; }

// The clock of the time limit: 2 ms more at every reading, so that the run
// looks at it after every pass.
constexpr double kPaso = 0.002;
double g_dTranscurrido = 0.0;
double Transcurrido() { return g_dTranscurrido += kPaso; }

// A step, which no single expression fits: the run goes through every phase.
const Cambios kEscalon = {
    {"sEntrada", "1,2,3,4,5,6,"}, {"sSalidas", "1,1,1,4,5,6,"}, {"iGeneraSimple", "300"},
    {"iMutaSimple", "300"},       {"iGeneraAzar", "2000"},      {"iMutaTodoGen", "2000"},
    {"iMutaParcGen", "2000"},     {"iNumInstMax", "8"},         {"iPosibIf", "40"},
    {"iPosW", "0"},               {"iPosX", "50"},              {"iPosY", "50"},
    {"iPosZ", "0"},
};

// Digits of pi, which no program of these phases fits exactly.
Cambios ConPi() {
  Cambios o = kEscalon;
  o.insert(o.end(), {{"sEntrada", "1,2,3,4,5,6,7,8,9,10,11,12,"},
                     {"sSalidas", "3,1,4,1,5,9,2,6,5,3,5,8,"}});
  return o;
}
const Cambios kPi = ConPi();

class SemillaTest : public corrida::CorridaTest {
 protected:
  SemillaTest() : CorridaTest("semilla", Reloj) {}

  void SetUp() override {
    CorridaTest::SetUp();
    g_iReloj = 952265109;  // Sun Mar 05 14:05:09 2000 UTC
    g_bAvanza = true;
    g_dTranscurrido = 1000.0;
    reloj::FijarTranscurrido(Transcurrido);
  }
  void TearDown() override {
    reloj::QuitarSemilla();
    reloj::FijarTranscurrido(nullptr);
    CorridaTest::TearDown();
  }

  // One run in a folder of its own (made afresh); returns its results file.
  std::string Correr(const std::string& sCarpeta, const Cambios& oCambios, const Opciones& o) {
    const fs::path oCarpeta = oDirectorio / sCarpeta;
    fs::remove_all(oCarpeta);
    fs::create_directory(oCarpeta);
    fs::current_path(oCarpeta);
    corrida::EscribirAjustes("Tazel12.ini", kEjemplo, oCambios);
    EXPECT_EQ(Tazel12(o), kSalidaTermino);
    fs::current_path(oDirectorio);
    return archivos::LeerArchivo(oCarpeta / "resultados.txt");
  }
};

Opciones ConSemilla(std::uint32_t iSemilla) {
  Opciones o;
  o.bSemilla = true;
  o.iSemilla = iSemilla;
  return o;
}

// Where the header block ends: after the blank line that follows its last line.
std::size_t FinDelEncabezado(const std::string& s) {
  const std::size_t i = s.find("N\xFAmero de ciclos CPU: ");
  return i == std::string::npos ? i : s.find("\n\n", i) + 2;
}

TEST_F(SemillaTest, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
  struct Caso {
    int iLinea;
    Cambios oCambios;
  };
  const Caso kCasos[] = {
      {__LINE__, {}},
      {__LINE__, kEscalon},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    g_iReloj = 952265109;
    const std::string sA = Correr("a", c.oCambios, ConSemilla(17));
    // Later, by the clock: only the dates may differ.
    g_iReloj = 1234567890;
    const std::string sB = Correr("b", c.oCambios, ConSemilla(17));
    const std::string sC = Correr("c", c.oCambios, ConSemilla(18));
    ASSERT_NE(sA.find("Intento: "), std::string::npos);
    EXPECT_NE(sA, sB) << "the dates come from the clock";
    EXPECT_EQ(SinFechas(sA), SinFechas(sB));
    EXPECT_NE(SinFechas(texto::SinSemilla(sA)), SinFechas(texto::SinSemilla(sC)));
  }
}

// A run with --semilla N is, byte for byte, the run of a clock stopped at N,
// with the seed line after the header and the dates of the real clock.
TEST_F(SemillaTest, ASeedIsTheClockStoppedAtThatSecond) {
  struct Caso {
    int iLinea;
    std::uint32_t iSemilla;
    Cambios oCambios;
  };
  const Caso kCasos[] = {
      {__LINE__, 0, {}},
      {__LINE__, 952265109, {}},
      {__LINE__, 952265109, kEscalon},
      {__LINE__, 4294967295u, kEscalon},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    g_bAvanza = false;
    g_iReloj = static_cast<std::time_t>(c.iSemilla);
    const std::string sParado = Correr("parado", c.oCambios, Opciones{});

    g_bAvanza = true;
    const std::time_t iInicio = 1500000000;
    g_iReloj = iInicio;
    const std::string sObtenido = Correr("semilla", c.oCambios, ConSemilla(c.iSemilla));
    // The dates are read from the clock, the seeds never: the k-th date line
    // has the k-th reading.
    EXPECT_EQ(g_iReloj - iInicio,
              static_cast<std::time_t>(texto::Lineas(sParado).size() -
                                       texto::Lineas(SinFechas(sParado)).size()));

    const std::size_t iFin = FinDelEncabezado(sParado);
    ASSERT_NE(iFin, std::string::npos);
    std::string sEsperado =
        sParado.substr(0, iFin) + "Semilla: " + std::to_string(c.iSemilla) + "\n";
    std::time_t iFecha = iInicio;
    for (const std::string& l : texto::Lineas(sParado.substr(iFin))) {
      if (l.rfind("Fecha: ", 0) == 0) {
        char sFecha[64];
        TextoFecha(iFecha++, sFecha);
        sEsperado += std::string("Fecha: ") + sFecha;
      } else {
        sEsperado += l + "\n";
      }
    }
    EXPECT_TRUE(sObtenido == sEsperado) << sObtenido.substr(0, 2000);
    // Once the run is over, seeding reads the clock again.
    g_bAvanza = false;
    EXPECT_EQ(reloj::Semilla(), reloj::Ahora());
  }
}

// The improvements of a run, each with where its entry ends in the file.
struct Mejora {
  std::string sAprox;  // as logged, six decimals
  std::size_t iFin;    // just past the entry's blank line
};

std::vector<Mejora> Mejoras(const std::string& s) {
  std::vector<Mejora> v;
  const std::string kMedio = "]  Aproximaci\xF3n: [";
  for (std::size_t i = s.find("Intento: ["); i != std::string::npos; i = s.find("Intento: [", i)) {
    const std::size_t iMedio = s.find(kMedio, i);
    const std::size_t iCierre = s.find("]\n", iMedio);
    Mejora m;
    m.sAprox = s.substr(iMedio + kMedio.size(), iCierre - iMedio - kMedio.size());
    m.iFin = s.find("}\n\n", iCierre) + 3;
    v.push_back(m);
    i = m.iFin;
  }
  return v;
}

// --hasta F: the run is the run without it up to its first best fitness at
// most F, and then ends with "TERMINO"; a bound never reached changes nothing.
TEST_F(SemillaTest, HastaEndsTheRunRightAfterTheFirstBestAtMostItsBound) {
  struct Caso {
    int iLinea;
    Cambios oCambios;
    int iMejora;  // the improvement that must end the run (from the end when negative), or 0 for none
  };
  const Caso kCasos[] = {
      {__LINE__, {}, -1},       // the exact fit of the example: --hasta 0
      {__LINE__, kEscalon, 1},  // the first improvement
      {__LINE__, kEscalon, 4},
      {__LINE__, kEscalon, -2},  // the one before the last
      {__LINE__, kPi, 0},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const std::string sCompleta = SinFechas(Correr("completa", c.oCambios, ConSemilla(5)));
    const auto aMejoras = Mejoras(sCompleta);
    ASSERT_GE(aMejoras.size(), 6u);
    Opciones o = ConSemilla(5);
    o.bHasta = true;
    std::string sEsperado;
    if (c.iMejora == 0) {
      // Just below the final fitness.
      ASSERT_GT(std::stod(aMejoras.back().sAprox), 0.001);
      o.fHasta = std::stof(aMejoras.back().sAprox) * 0.999f;
      sEsperado = sCompleta;
    } else {
      const std::size_t k = c.iMejora > 0 ? static_cast<std::size_t>(c.iMejora - 1)
                                          : aMejoras.size() - static_cast<std::size_t>(-c.iMejora);
      const double dEsta = std::stod(aMejoras[k].sAprox);
      // Between this fitness and the one before it, as logged.
      const double dAntes = k == 0 ? dEsta + 1.0 : std::stod(aMejoras[k - 1].sAprox);
      ASSERT_GT(dAntes - dEsta, 2e-6) << "pick an improvement that the log tells from the last";
      o.fHasta = static_cast<float>((dEsta + dAntes) / 2);
      if (c.iMejora == -1) {
        ASSERT_EQ(aMejoras[k].sAprox, "0.000000");
        o.fHasta = 0.0f;
      }
      sEsperado = sCompleta.substr(0, aMejoras[k].iFin) + kTermino + "\n";
    }
    EXPECT_EQ(SinFechas(Correr("hasta", c.oCambios, o)), sEsperado);
  }
}

// --tiempo S: the run ends at the first look at the clock past S seconds,
// with "TERMINO", and up to there it is the run without the limit.
TEST_F(SemillaTest, TiempoEndsTheRunAtItsLimit) {
  struct Caso {
    int iLinea;
    Cambios oCambios;
    double dTiempo;
    const char* sUltimaFase;  // the banner before "TERMINO"
  };
  Cambios oSutilSinFin = kPi;
  oSutilSinFin.insert(oSutilSinFin.end(), {{"iGeneraSimple", "50"}, {"iMutaSimple", "50"},
                                           {"iGeneraAzar", "300"}, {"iMutaTodoGen", "100"},
                                           {"iMutaParcGen", "-1"}});
  const Caso kCasos[] = {
      {__LINE__, {{"iGeneraSimple", "-1"}}, 0.25, kBanderas[1]},
      {__LINE__, oSutilSinFin, 1.2, kBanderas[5]},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Opciones o = ConSemilla(3);
    o.dTiempo = c.dTiempo;
    g_dTranscurrido = 1000.0;
    const std::string sCorta = SinFechas(Correr("corta", c.oCambios, o));
    // This clock is read once at the start and then once a pass: the run
    // ended at the first look at or past the limit.
    const double dLimite = 1000.0 + kPaso + c.dTiempo;
    EXPECT_GE(g_dTranscurrido, dLimite - 1e-9);
    EXPECT_LT(g_dTranscurrido, dLimite + kPaso * 1.5);
    const std::string sFin = std::string(c.sUltimaFase) + "\n";
    const std::string sTermino = std::string(kTermino) + "\n";
    ASSERT_GE(sCorta.size(), sTermino.size());
    EXPECT_EQ(sCorta.substr(sCorta.size() - sTermino.size()), sTermino);
    const std::size_t iUltima = sCorta.rfind("================ ", sCorta.size() - sTermino.size() - 1);
    EXPECT_EQ(sCorta.substr(iUltima, sFin.size()), sFin);

    o.dTiempo = c.dTiempo * 4;
    const std::string sLarga = SinFechas(Correr("larga", c.oCambios, o));
    EXPECT_EQ(sLarga.rfind(sCorta.substr(0, sCorta.size() - sTermino.size()), 0), 0u);
    EXPECT_GT(sLarga.size(), sCorta.size());
  }
  // A limit that the run does not reach changes nothing.
  Opciones o = ConSemilla(3);
  const std::string sSin = Correr("sin", kEscalon, o);
  o.dTiempo = 1e6;
  EXPECT_EQ(SinFechas(Correr("con", kEscalon, o)), SinFechas(sSin));
}

// The tests' own reader of results files takes what these runs write: the
// seed line in its one place, right after the header, and "TERMINO" right
// after phase 1, where --hasta ends this run; anything else stays refused.
TEST_F(SemillaTest, TheFilesOfTheseRunsAreWholeRunsToTheReader) {
  Opciones o = ConSemilla(4294967295u);
  o.bHasta = true;
  o.fHasta = 1e30f;  // the first improvement ends the run
  const std::string sCorrida = Correr("lector", {}, o);
  const std::string kLinea = "Semilla: 4294967295\n";
  const std::size_t iSemilla = sCorrida.find(kLinea);
  ASSERT_NE(iSemilla, std::string::npos);
  const std::string sSinSemilla = texto::SinSemilla(sCorrida);
  std::string sSemillaTarde = sSinSemilla;
  sSemillaTarde.insert(sSemillaTarde.find("Intento: ["), kLinea);
  const auto Cambiada = [&](const std::string& sLinea) {
    return std::string(sCorrida).replace(iSemilla, kLinea.size(), sLinea);
  };
  using lectura_registro::Termino;
  struct Caso {
    int iLinea;
    std::string sTexto;
    Termino eTermino;
    bool bBien;
    long long iSemilla;  // the seed read, when bBien
  };
  const Caso kCasos[] = {
      {__LINE__, sCorrida, Termino::kCualquierFase, true, 4294967295ll},
      {__LINE__, sCorrida, Termino::kFases, false, 0},  // a run of the phases never ends there
      {__LINE__, sSinSemilla, Termino::kCualquierFase, true, -1},
      {__LINE__, sSemillaTarde, Termino::kCualquierFase, false, 0},
      {__LINE__, Cambiada("Semilla: 0\n"), Termino::kCualquierFase, true, 0},
      {__LINE__, Cambiada(kLinea + kLinea), Termino::kCualquierFase, false, 0},
      {__LINE__, Cambiada("Semilla: 4294967296\n"), Termino::kCualquierFase, false, 0},
      {__LINE__, Cambiada("Semilla: -1\n"), Termino::kCualquierFase, false, 0},
      {__LINE__, Cambiada("Semilla: 07\n"), Termino::kCualquierFase, false, 0},
      {__LINE__, Cambiada("Semilla: \n"), Termino::kCualquierFase, false, 0},
      {__LINE__, Cambiada("Semilla: 7 \n"), Termino::kCualquierFase, false, 0},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    lectura_registro::Resumen oResumen;
    std::string sMotivo;
    EXPECT_EQ(lectura_registro::Leer(c.sTexto, lectura_registro::Orden::kCorridas, oResumen,
                                     sMotivo, {}, c.eTermino),
              c.bBien)
        << sMotivo;
    if (!c.bBien) continue;
    EXPECT_EQ(oResumen.iSemilla, c.iSemilla);
    EXPECT_EQ(oResumen.iMejoras, 1);
    EXPECT_TRUE(oResumen.bTerminaConTermino);
  }
}

}  // namespace
