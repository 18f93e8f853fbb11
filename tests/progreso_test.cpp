// The status line on a terminal: its text, how often and where it is drawn,
// that it is taken away at every end of a run, and that it changes nothing a
// script can see (results file, standard output, standard error when that is
// no terminal, the random source).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "candidates/Azar.h"
#include "run/Busqueda.h"
#include "run/Progreso.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Terminal.h"

namespace {

const std::string kBorrar = "\r\x1b[K";

using corrida::RelojQueAvanza;

// A steady clock on which every pass of the search takes one millisecond: the
// time is the number of passes made so far, worked out from the phase and
// the attempt of the search being run.
const Busqueda* g_pBusqueda = nullptr;
std::uint32_t g_aLongitudes[6] = {};
std::uint64_t PasadasHechas() {
  const Busqueda* b = g_pBusqueda;
  if (!b || b->iFase < 1 || b->iFase > 5) return 0;
  std::uint64_t p = b->iIntento;
  for (std::uint32_t f = 1; f < b->iFase; ++f) p += std::uint64_t{g_aLongitudes[f]} + 1;
  return p;
}
// Called at every look at the clock, with the passes made so far.
void (*g_pfAlMirar)(std::uint64_t) = nullptr;
Progreso::Instante RelojDePasadas() {
  const std::uint64_t p = PasadasHechas();
  if (g_pfAlMirar) g_pfAlMirar(p);
  return Progreso::Instante(std::chrono::milliseconds(p));
}

// The same with passes of a microsecond, counting how often it is read.
int g_iLecturas = 0;
Progreso::Instante RelojDeMicroPasadas() {
  ++g_iLecturas;
  return Progreso::Instante(std::chrono::microseconds(PasadasHechas()));
}

using corrida::Cambios;

// A step over 1..6 that the program phases can still improve on.
const Cambios kEscalon = {
    {"iPosibIf", "40"},     {"iPosibSet", "60"},    {"iPosW", "0"},        {"iPosX", "50"},
    {"iPosY", "50"},        {"iPosZ", "0"},         {"iPosIg", "25"},      {"iPosMay", "25"},
    {"iPosMen", "25"},      {"iPosDif", "25"},      {"iLongExpr", "5"},    {"iPosibX", "40"},
    {"iPosibP", "20"},      {"iPosibN", "40"},      {"iNumCiclos", "100"}, {"iNumIntentos", "0"},
    {"sEntrada", "1,2,3,4,5,6,"}, {"sSalidas", "1,1,1,4,5,6,"},
    {"sArchResult", "resultados.txt"}, {"iGeneraSimple", "700"}, {"iMutaSimple", "700"},
    {"iGeneraAzar", "1500"}, {"iMutaTodoGen", "900"}, {"iMutaParcGen", "900"},
    {"iNumInstMin", "2"},   {"iNumInstMax", "8"},
};

struct Linea {
  std::uint32_t iFase;
  std::string sNombre;
  std::uint32_t iIntento;
  std::string sDe;      // " de N" or " (sin fin)"
  std::string sMejor;
  std::string sTotal;   // "45 %", or empty when the line has no share
  std::string sTiempo;  // "1:02"
  double dPorSegundo;
};

// Splits what was drawn into its lines. Everything must be "\r\x1b[K" text
// "\r" repeated, then a last "\r\x1b[K": never a line end, the cursor always
// back at column 0.
std::vector<std::string> Textos(const std::string& s, bool bCerrada = true) {
  std::vector<std::string> v;
  EXPECT_EQ(s.find('\n'), std::string::npos);
  std::size_t i = 0;
  while (i < s.size()) {
    EXPECT_EQ(s.compare(i, kBorrar.size(), kBorrar), 0) << "at byte " << i;
    i += kBorrar.size();
    if (i == s.size()) break;
    const std::size_t j = s.find('\r', i);
    if (j == std::string::npos) {
      ADD_FAILURE() << "unterminated line " << s.substr(i);
      break;
    }
    v.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  if (bCerrada) {
    EXPECT_TRUE(s.size() >= kBorrar.size() && s.substr(s.size() - kBorrar.size()) == kBorrar)
        << "the line is not taken away at the end";
  }
  return v;
}

bool Leer(const std::string& sTexto, Linea& l) {
  unsigned iFase = 0, iIntento = 0;
  char sNombre[40] = {}, sResto[160] = {};
  if (std::sscanf(sTexto.c_str(), "fase %u/5 %39[A-Z ]| intento %u%159[^\n]", &iFase, sNombre,
                  &iIntento, sResto) != 4)
    return false;
  l.iFase = iFase;
  l.sNombre = sNombre;
  while (!l.sNombre.empty() && l.sNombre.back() == ' ') l.sNombre.pop_back();
  l.iIntento = iIntento;
  // " de N | mejor M [| total P %] | tiempo T | R intentos/s"
  const std::string r = sResto;
  const std::size_t a = r.find(" | mejor ");
  const std::size_t b = r.find(" | ", a + 1);
  if (a == std::string::npos || b == std::string::npos) return false;
  l.sDe = r.substr(0, a);
  l.sMejor = r.substr(a + 9, b - a - 9);
  std::size_t c = b;
  l.sTotal.clear();
  if (r.compare(c, 9, " | total ") == 0) {
    const std::size_t d = r.find(" | ", c + 1);
    if (d == std::string::npos) return false;
    l.sTotal = r.substr(c + 9, d - c - 9);
    c = d;
  }
  if (r.compare(c, 10, " | tiempo ") != 0) return false;
  const std::size_t d = r.find(" | ", c + 1);
  if (d == std::string::npos) return false;
  l.sTiempo = r.substr(c + 10, d - c - 10);
  if (r.size() < 12 || r.substr(r.size() - 11) != " intentos/s") return false;
  l.dPorSegundo = std::atof(r.c_str() + d + 3);
  return true;
}

class ProgresoTest : public corrida::CorridaTest {
 protected:
  ProgresoTest() : CorridaTest("progreso", RelojQueAvanza) {}

  void TearDown() override {
    g_pBusqueda = nullptr;
    g_pfAlMirar = nullptr;
    CorridaTest::TearDown();
  }

  static void Escribir(const Cambios& oCambios) {
    corrida::EscribirAjustes("Tazel12.ini", kEscalon, oCambios);
  }

  static std::string Contenido(const char* sArchivo) { return archivos::LeerArchivo(sArchivo); }

  static std::string Contenido(std::FILE* f) { return archivos::LeerFlujo(f); }

  // A fresh search in a fresh folder of its own, same clock from the same
  // start, so that runs can be compared byte for byte.
  std::unique_ptr<Busqueda> Nueva(const std::string& sCarpeta, const Cambios& oCambios = {}) {
    std::filesystem::current_path(oDirectorio);
    std::filesystem::create_directory(sCarpeta);
    std::filesystem::current_path(sCarpeta);
    Escribir(oCambios);
    corrida::g_iReloj = corrida::kComienzo;
    auto p = std::make_unique<Busqueda>();
    g_pBusqueda = p.get();
    return p;
  }

  // The lengths of kEscalon; the pass clock needs them before Iniciar runs.
  static void Longitudes() {
    const std::uint32_t a[] = {0, 700, 700, 1500, 900, 900};
    std::memcpy(g_aLongitudes, a, sizeof a);
  }
};

TEST_F(ProgresoTest, TextNamesPhaseAttemptBestShareTimeAndRate) {
  struct Caso {
    int iLinea;
    Progreso::Estado oEstado;
    const char* sEsperado;
  };
  const Caso kCasos[] = {
      {__LINE__, {1, 12, 500, 999999.0f, 1000.4, 5.9, 0.004},
       "fase 1/5 SIMPLE EXPRESION | intento 12 de 500 | mejor - | total 0 % | tiempo 0:05 | "
       "1000 intentos/s"},
      {__LINE__, {2, 0, 7, 6.0f, 0.0, 65.0, 0.5},
       "fase 2/5 MUTA SIMPLE | intento 0 de 7 | mejor 6.000000 | total 50 % | tiempo 1:05 | "
       "0 intentos/s"},
      // -1 in the settings: that phase never ends, and no share is shown.
      {__LINE__, {3, 4000000000u, 0xFFFFFFFFu, 0.1f, 2.5e6, 3725.0, -1.0},
       "fase 3/5 ALEATORIO | intento 4000000000 (sin fin) | mejor 0.100000 | tiempo 1:02:05 | "
       "2500000 intentos/s"},
      {__LINE__, {4, 3, 4294967294u, 999998.0f, 1.5, 359999.0, 0.999},
       "fase 4/5 MUTANDO GENES | intento 3 de 4294967294 | mejor 999998.000000 | total 99 % | "
       "tiempo 99:59:59 | 2 intentos/s"},
      {__LINE__, {5, 9, 9, 0.0f, 12.0, 0.0, 1.0},
       "fase 5/5 SUTIL | intento 9 de 9 | mejor 0.000000 | total 100 % | tiempo 0:00 | "
       "12 intentos/s"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    char s[Progreso::kTamLinea];
    const std::size_t n = Progreso::Componer(s, sizeof s, c.oEstado);
    EXPECT_EQ(std::string(s), c.sEsperado);
    EXPECT_EQ(n, std::strlen(c.sEsperado));
  }
  // A buffer too small keeps its NUL and says how much it holds.
  char sCorto[12];
  EXPECT_EQ(Progreso::Componer(sCorto, sizeof sCorto, kCasos[4].oEstado), 11u);
  EXPECT_EQ(std::string(sCorto), "fase 5/5 SU");
}

// A narrow terminal loses the least useful fields first, and never the best
// fitness; the line always stays one column short of the width.
TEST_F(ProgresoTest, NarrowTerminalsDropTheLeastUsefulFieldsFirst) {
  const Progreso::Estado oEstado{3, 12, 500, 0.5f, 1000.0, 62.0, 0.45};
  struct Caso {
    int iLinea;
    std::uint32_t iAncho;
    const char* sEsperado;
  };
  const char kEntera[] =
      "fase 3/5 ALEATORIO | intento 12 de 500 | mejor 0.500000 | total 45 % | tiempo 1:02 | "
      "1000 intentos/s";
  const Caso kCasos[] = {
      {__LINE__, 0, kEntera},
      {__LINE__, 1, kEntera},
      {__LINE__, 101, kEntera},
      {__LINE__, 100, "fase 3/5 ALEATORIO | intento 12 de 500 | mejor 0.500000 | total 45 % | tiempo 1:02"},
      {__LINE__, 83, "fase 3/5 ALEATORIO | intento 12 de 500 | mejor 0.500000 | total 45 % | tiempo 1:02"},
      {__LINE__, 82, "fase 3/5 ALEATORIO | intento 12 de 500 | mejor 0.500000 | total 45 %"},
      {__LINE__, 80, "fase 3/5 ALEATORIO | intento 12 de 500 | mejor 0.500000 | total 45 %"},
      {__LINE__, 69, "fase 3/5 ALEATORIO | intento 12 de 500 | mejor 0.500000 | total 45 %"},
      {__LINE__, 68, "fase 3/5 | intento 12 de 500 | mejor 0.500000 | total 45 %"},
      {__LINE__, 60, "fase 3/5 | intento 12 de 500 | mejor 0.500000 | total 45 %"},
      {__LINE__, 59, "fase 3/5 | intento 12 de 500 | mejor 0.500000 | total 45 %"},
      {__LINE__, 58, "fase 3/5 | intento 12 | mejor 0.500000 | total 45 %"},
      {__LINE__, 52, "fase 3/5 | intento 12 | mejor 0.500000 | total 45 %"},
      {__LINE__, 51, "fase 3/5 | intento 12 | mejor 0.500000"},
      {__LINE__, 40, "fase 3/5 | intento 12 | mejor 0.500000"},
      {__LINE__, 39, "fase 3/5 | intento 12 | mejor 0.500000"},
      {__LINE__, 38, "fase 3/5 | mejor 0.500000"},
      {__LINE__, 26, "fase 3/5 | mejor 0.500000"},
      {__LINE__, 25, "mejor 0.500000"},
      {__LINE__, 15, "mejor 0.500000"},
      // Narrower still, the status line itself cuts it.
      {__LINE__, 10, "mejor 0.500000"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    char s[Progreso::kTamLinea];
    const std::size_t n = Progreso::Componer(s, sizeof s, oEstado, c.iAncho);
    EXPECT_EQ(std::string(s), c.sEsperado);
    EXPECT_EQ(n, std::strlen(c.sEsperado));
  }
}

TEST_F(ProgresoTest, LineIsRedrawnInPlaceAFewTimesASecondAndTakenAwayAtTheEnd) {
  auto p = Nueva("con");
  Longitudes();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  p->oProgreso.Forzar(f, true, RelojDePasadas);
  ASSERT_EQ(p->Correr(), kSalidaTermino);
  const auto aTextos = Textos(Contenido(f));
  std::fclose(f);

  // At most 4704 passes of a millisecond each: 4.7 s, at most four lines a
  // second; the spacing of the lines is checked one by one below.
  ASSERT_GE(aTextos.size(), 5u);
  ASSERT_LE(aTextos.size(), 19u);
  const char* const kNombres[] = {"", "SIMPLE EXPRESION", "MUTA SIMPLE", "ALEATORIO",
                                  "MUTANDO GENES", "SUTIL"};
  std::uint64_t iAnterior = 0;
  std::uint32_t iFaseAnterior = 1;
  for (std::size_t i = 0; i < aTextos.size(); ++i) {
    SCOPED_TRACE(aTextos[i]);
    Linea l;
    ASSERT_TRUE(Leer(aTextos[i], l));
    ASSERT_GE(l.iFase, iFaseAnterior);
    ASSERT_LE(l.iFase, 5u);
    iFaseAnterior = l.iFase;
    EXPECT_EQ(l.sNombre, kNombres[l.iFase]);
    EXPECT_EQ(l.sDe, " de " + std::to_string(g_aLongitudes[l.iFase]));
    EXPECT_LE(l.iIntento, g_aLongitudes[l.iFase]);
    // One pass a millisecond is a thousand a second, whatever the spacing.
    EXPECT_NEAR(l.dPorSegundo, 1000.0, 0.5);
    EXPECT_TRUE(l.sMejor == "-" || l.sMejor.find('.') == l.sMejor.size() - 7);
    // The passes this line stands for, as the clock counted them.
    std::uint64_t iPasada = l.iIntento;
    for (std::uint32_t k = 1; k < l.iFase; ++k) iPasada += std::uint64_t{g_aLongitudes[k]} + 1;
    const std::uint64_t iHueco = iPasada - iAnterior;
    EXPECT_GE(iHueco, 250u) << "lines closer than a quarter of a second";
    EXPECT_LE(iHueco, 600u) << "the line stood still for too long";
    iAnterior = iPasada;
    // The clock started with the run: a pass is a millisecond. The run has
    // 700 + 700 + 1500 + 900 + 900 attempts and five more passes.
    const std::uint64_t iSegundos = iPasada / 1000;
    EXPECT_EQ(l.sTiempo, std::to_string(iSegundos / 60) + ":" + (iSegundos % 60 < 10 ? "0" : "") +
                             std::to_string(iSegundos % 60));
    EXPECT_EQ(l.sTotal, std::to_string(iPasada * 100 / 4705) + " %");
  }
  // The line follows the search to its last phase.
  const std::string sResultados = Contenido("resultados.txt");
  const std::size_t iTermino = sResultados.rfind("\n================ TERMINO");
  ASSERT_NE(iTermino, std::string::npos);
  const std::size_t iBandera = sResultados.rfind("\n================ ", iTermino - 1);
  Linea oUltima;
  ASSERT_TRUE(Leer(aTextos.back(), oUltima));
  EXPECT_EQ(sResultados.compare(iBandera + 18, oUltima.sNombre.size(), oUltima.sNombre), 0)
      << sResultados.substr(iBandera, 60);
}

// Fast passes are the common case: the clock must then be read only now and
// then, and a run of a few milliseconds draws nothing at all.
TEST_F(ProgresoTest, FastPassesReadTheClockRarely) {
  auto p = Nueva("rapida");
  Longitudes();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  g_iLecturas = 0;
  p->oProgreso.Forzar(f, true, RelojDeMicroPasadas);
  ASSERT_EQ(p->Correr(), kSalidaTermino);
  EXPECT_GE(g_iLecturas, 2);
  EXPECT_LE(g_iLecturas, 16) << "the clock was read every few passes";
  EXPECT_EQ(Contenido(f), "");
  std::fclose(f);
}

// Three runs of the same settings and clock: without the line, with it, and
// on a standard error that is a file. Results and draws must be the same;
// standard output and a redirected standard error get nothing.
TEST_F(ProgresoTest, LineChangesNothingAScriptSees) {
  struct Captura {
    int iFd, iCopia;
    std::string sArchivo;
    Captura(int fd, const std::string& s) : iFd(fd), sArchivo(s) {
      std::fflush(nullptr);
      iCopia = ::dup(fd);
      const int g = ::open(s.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(g, fd);
      ::close(g);
    }
    ~Captura() {
      std::fflush(nullptr);
      ::dup2(iCopia, iFd);
      ::close(iCopia);
    }
  };
  const std::string sCapturas = (oDirectorio / "salida").string();
  std::filesystem::create_directory(sCapturas);

  auto Correr = [&](const char* sCarpeta, int iModo, std::FILE* f) {
    auto p = Nueva(sCarpeta);
    Longitudes();
    if (iModo == 0) p->oProgreso.Forzar(nullptr, false);
    if (iModo == 1) p->oProgreso.Forzar(f, true, RelojDePasadas);
    if (iModo == 2) p->oProgreso.pfAhora = RelojDePasadas;  // a real check of standard error
    const std::string s = sCapturas + "/" + sCarpeta;
    int iSalida;
    {
      Captura o1(1, s + ".1"), o2(2, s + ".2");
      iSalida = p->Correr();
    }
    EXPECT_EQ(iSalida, kSalidaTermino);
    return std::make_pair(Contenido("resultados.txt"), azar::g_iEstado);
  };

  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const auto oSin = Correr("sin", 0, f);
  const auto oCon = Correr("con", 1, f);
  const auto oArchivo = Correr("archivo", 2, f);
  EXPECT_FALSE(Textos(Contenido(f)).empty()) << "the forced run must have drawn lines";
  std::fclose(f);

  ASSERT_NE(oSin.first.find("TERMINO"), std::string::npos);
  EXPECT_EQ(oCon.first, oSin.first);
  EXPECT_EQ(oArchivo.first, oSin.first);
  EXPECT_EQ(oCon.second, oSin.second);
  EXPECT_EQ(oArchivo.second, oSin.second);
  for (const char* s : {"sin.1", "sin.2", "con.1", "con.2", "archivo.1", "archivo.2"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Contenido((sCapturas + "/" + s).c_str()), "");
  }
}

// Runs that end early: a refusal leaves nothing behind, a results file that
// fails after set-up leaves its message and no line.
TEST_F(ProgresoTest, EarlyEndsLeaveTheTerminalClean) {
  {
    auto p = Nueva("rechazo", {{"iNumInstMax", "2"}});
    Longitudes();
    std::FILE* f = std::tmpfile();
    p->oProgreso.Forzar(f, true, RelojDePasadas);
    testing::internal::CaptureStderr();
    EXPECT_EQ(p->Correr(), kSalidaAjustes);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("iNumInstMax"), std::string::npos);
    EXPECT_EQ(Contenido(f), "");
    std::fclose(f);
  }
  {
    // After 800 passes the results file turns into a folder: the banner of
    // phase 3, at pass 1402, can no longer be written.
    auto p = Nueva("fallo");
    Longitudes();
    g_pfAlMirar = [](std::uint64_t iPasadas) {
      if (iPasadas >= 800 && !std::filesystem::is_directory("resultados.txt")) {
        std::filesystem::rename("resultados.txt", "anterior.txt");
        std::filesystem::create_directory("resultados.txt");
      }
    };
    std::FILE* f = std::tmpfile();
    p->oProgreso.Forzar(f, true, RelojDePasadas);
    testing::internal::CaptureStderr();
    EXPECT_EQ(p->Correr(), kSalidaResultados);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("resultados.txt"), std::string::npos);
    const auto aTextos = Textos(Contenido(f));
    ASSERT_FALSE(aTextos.empty());
    Linea l;
    ASSERT_TRUE(Leer(aTextos.back(), l));
    EXPECT_EQ(l.iFase, 2u);
    std::fclose(f);
    EXPECT_NE(Contenido("anterior.txt").find("MUTA SIMPLE"), std::string::npos);
  }
}

using terminal::Pty;

// The whole run with standard error on the terminal; what the terminal got.
// The terminal's own end is closed afterwards, so that the reading ends.
std::string CorrerEnTerminal(Pty& oPty, Busqueda& b, int& iSalida) {
  std::string sRecibido;
  std::thread oLector([&] { sRecibido = oPty.Leer(60000); });
  std::fflush(stderr);
  const int iCopia = ::dup(2);
  ::dup2(oPty.iEsclavo, 2);
  iSalida = b.Correr();
  ::dup2(iCopia, 2);
  ::close(iCopia);
  oPty.CerrarEsclavo();
  oLector.join();
  return sRecibido;
}

TEST_F(ProgresoTest, RealTerminalGetsTheLineWithinItsWidth) {
  Pty oPty(40);
  ASSERT_GE(oPty.iEsclavo, 0);
  auto p = Nueva("pty");
  Longitudes();
  p->oProgreso.pfAhora = RelojDePasadas;  // the terminal check stays the real one
  int iSalida = 0;
  const std::string sRecibido = CorrerEnTerminal(oPty, *p, iSalida);
  EXPECT_EQ(iSalida, kSalidaTermino);
  const auto aTextos = Textos(sRecibido);
  ASSERT_GE(aTextos.size(), 10u);
  for (const auto& s : aTextos) {
    EXPECT_LE(s.size(), 39u) << s;
    EXPECT_EQ(s.rfind("fase ", 0), 0u) << s;
  }
}

TEST_F(ProgresoTest, AMessageDuringTheRunTakesTheLineAwayFirst) {
  Pty oPty(200);
  ASSERT_GE(oPty.iEsclavo, 0);
  auto p = Nueva("mensaje");
  Longitudes();
  p->oProgreso.pfAhora = RelojDePasadas;
  g_pfAlMirar = [](std::uint64_t iPasadas) {
    if (iPasadas >= 800 && !std::filesystem::is_directory("resultados.txt")) {
      std::filesystem::rename("resultados.txt", "anterior.txt");
      std::filesystem::create_directory("resultados.txt");
    }
  };
  int iSalida = 0;
  const std::string sRecibido = CorrerEnTerminal(oPty, *p, iSalida);
  EXPECT_EQ(iSalida, kSalidaResultados);
  const std::size_t i = sRecibido.find("tazel12: no se pudo");
  ASSERT_NE(i, std::string::npos) << sRecibido;
  ASSERT_GT(i, kBorrar.size());
  EXPECT_EQ(sRecibido.substr(i - kBorrar.size(), kBorrar.size()), kBorrar);
  EXPECT_EQ(sRecibido.find("fase ", i), std::string::npos) << "a line after the message";
  Textos(sRecibido.substr(0, i - kBorrar.size()), false);
  const std::string sFin = sRecibido.substr(i);
  EXPECT_EQ(sFin.find("\r\n"), sFin.size() - 2) << "the message ends the output: " << sFin;
}

TEST_F(ProgresoTest, InterruptTakesTheLineAwayAndStillEndsTheProcessBySignal) {
  Pty oPty(200);
  ASSERT_GE(oPty.iEsclavo, 0);
  auto p = Nueva("interrumpida", {{"iGeneraSimple", "-1"}});
  Longitudes();
  g_aLongitudes[1] = 0xFFFFFFFFu;
  std::fflush(nullptr);
  const pid_t iHijo = ::fork();
  ASSERT_GE(iHijo, 0);
  if (iHijo == 0) {
    // Whatever happens to the test, this search of no end ends too.
    ::alarm(30);
    ::signal(SIGINT, SIG_DFL);
    ::close(oPty.iMaestro);
    ::dup2(oPty.iEsclavo, 2);
    p->oProgreso.pfAhora = RelojDePasadas;
    p->Correr();
    ::_exit(99);
  }
  struct Hijo {
    pid_t iPid;
    bool bEsperado = false;
    ~Hijo() {
      if (bEsperado) return;
      ::kill(iPid, SIGKILL);
      ::waitpid(iPid, nullptr, 0);
    }
  } oHijo{iHijo};
  oPty.CerrarEsclavo();
  std::string s = oPty.Leer(20000, "(sin fin)");
  ASSERT_NE(s.find("(sin fin)"), std::string::npos) << "no line came";
  ::kill(iHijo, SIGINT);
  s += oPty.Leer(20000);
  int iEstadoHijo = 0;
  ASSERT_EQ(::waitpid(iHijo, &iEstadoHijo, 0), iHijo);
  oHijo.bEsperado = true;
  ASSERT_TRUE(WIFSIGNALED(iEstadoHijo)) << "status " << iEstadoHijo;
  EXPECT_EQ(WTERMSIG(iEstadoHijo), SIGINT);
  // The interruption can fall between two lines or in the middle of one: the
  // last thing the terminal got must take the line away.
  ASSERT_GE(s.size(), kBorrar.size());
  EXPECT_EQ(s.substr(s.size() - kBorrar.size()), kBorrar);
}

}  // namespace
