// Batches (--corridas): runs in folders of their own, each the run its seed
// gives alone; the table and the best listing; the ends a batch can have.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/apoyo/LecturaRegistro.h"
#include "run/Busqueda.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Texto.h"
#include "tests/apoyo/Procesos.h"
#include "tests/apoyo/Terminal.h"

namespace {

namespace fs = std::filesystem;
using corrida::Cambios;
using texto::Lineas;
using texto::SinFechas;

// The example, 2x+1, with shorter phases.
const Cambios kCorto = {{"iGeneraSimple", "300"}, {"iMutaSimple", "300"}, {"iGeneraAzar", "300"},
                        {"iMutaTodoGen", "300"},  {"iMutaParcGen", "300"}};
// A first phase that never ends: runs go on until something stops them.
const Cambios kSinFin = {{"iGeneraSimple", "-1"}};

struct Fila {
  std::string sCorrida, sSemilla, sAprox, sGenes, sResto;
};

struct Tabla {
  std::vector<Fila> aFilas;
  std::string sMejor;    // the line that names the best run
  std::string sListado;  // what follows it
};

Tabla LeerTabla(const std::string& s) {
  Tabla t;
  const auto aLineas = Lineas(s);
  std::size_t i = 1;  // past the head
  for (; i < aLineas.size() && !aLineas[i].empty(); ++i) {
    std::istringstream ss(aLineas[i]);
    Fila f;
    std::string sSegundos;
    ss >> f.sCorrida >> f.sSemilla >> f.sAprox >> f.sGenes >> sSegundos;
    std::getline(ss, f.sResto);
    t.aFilas.push_back(f);
  }
  if (++i < aLineas.size()) t.sMejor = aLineas[i];
  for (++i; i < aLineas.size(); ++i) t.sListado += aLineas[i] + "\n";
  return t;
}

// The last improvement of a results file: its fitness, gene count and listing.
struct Ultima {
  std::string sAprox = "-", sGenes = "-", sListado;
};

Ultima UltimaMejora(const std::string& s) {
  Ultima u;
  const std::size_t i = s.rfind("Intento: [");
  if (i == std::string::npos) return u;
  const std::size_t iAprox = s.find("n: [", i) + 4;
  u.sAprox = s.substr(iAprox, s.find(']', iAprox) - iAprox);
  const std::size_t iListado = s.find('\n', i) + 1;
  u.sListado = s.substr(iListado, s.find("}\n", iListado) + 2 - iListado);
  int iGenes = 0;
  for (const auto& l : Lineas(u.sListado))
    if (!l.empty() && l[0] >= '1' && l[0] <= '9') ++iGenes;
  u.sGenes = std::to_string(iGenes);
  return u;
}

std::string Carpeta(int iCorrida) {
  char s[32];
  std::snprintf(s, sizeof s, "corrida-%03d", iCorrida);
  return s;
}

bool TerminaCon(const std::string& s, const std::string& sFin) {
  return s.size() >= sFin.size() && s.compare(s.size() - sFin.size(), sFin.size(), sFin) == 0;
}

bool TerminaConTermino(const std::string& s) { return TerminaCon(s, std::string(kTermino) + "\n"); }

class LoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oCarpeta = archivos::CarpetaNueva("lote");
    ASSERT_FALSE(oCarpeta.empty());
  }
  void TearDown() override { fs::remove_all(oCarpeta); }

  // A folder with settings: the example with some keys changed.
  fs::path Preparar(const std::string& sNombre, const Cambios& oCambios) {
    const fs::path o = oCarpeta / sNombre;
    fs::create_directories(o);
    corrida::EscribirAjustes(o / "Tazel12.ini", corrida::kEjemplo, oCambios);
    return o;
  }

  // What a run of that seed writes alone.
  std::string Sola(const Cambios& oCambios, const std::string& sSemilla) {
    const fs::path o = Preparar("sola-" + sSemilla, oCambios);
    EXPECT_EQ(procesos::Ejecutar(o, {"--semilla", sSemilla}).iEstado, kSalidaTermino);
    return archivos::LeerArchivo(o / "resultados.txt");
  }

  // The folder's entries, sorted.
  static std::vector<std::string> Contenido(const fs::path& o) {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(o)) s.insert(e.path().filename().string());
    return {s.begin(), s.end()};
  }

  // The processes whose parent is iPadre.
  static std::vector<pid_t> Hijos(pid_t iPadre) {
    std::vector<pid_t> v;
    for (const auto& e : fs::directory_iterator("/proc")) {
      const std::string sEstado = archivos::LeerArchivo(e.path() / "stat");
      const std::size_t i = sEstado.rfind(')');
      if (i == std::string::npos) continue;
      std::istringstream ss(sEstado.substr(i + 1));
      std::string sLetra;
      long iPpid = 0;
      if (ss >> sLetra >> iPpid && iPpid == iPadre)
        v.push_back(static_cast<pid_t>(std::stol(e.path().filename().string())));
    }
    return v;
  }

  // The processes that work in a folder under o.
  static std::vector<pid_t> ProcesosEn(const fs::path& o) {
    std::vector<pid_t> v;
    for (const auto& e : fs::directory_iterator("/proc")) {
      std::error_code err;
      const fs::path oCwd = fs::read_symlink(e.path() / "cwd", err);
      if (!err && oCwd.string().rfind(o.string(), 0) == 0)
        v.push_back(static_cast<pid_t>(std::stol(e.path().filename().string())));
    }
    return v;
  }
  static bool HayProcesosEn(const fs::path& o) { return !ProcesosEn(o).empty(); }

  fs::path oCarpeta;
};

TEST_F(LoteTest, EachRunIsTheRunItsSeedGivesAloneAndTheTableNamesTheBest) {
  const fs::path o = Preparar("lote", kCorto);
  const procesos::Salida s = procesos::Ejecutar(o, {"--corridas", "4", "--hilos", "2", "--semilla", "7"});
  ASSERT_EQ(s.iEstado, kSalidaTermino) << s.sError;
  EXPECT_EQ(s.sError, "");
  const std::vector<std::string> kEsperado = {"Tazel12.ini", "corrida-001", "corrida-002",
                                              "corrida-003", "corrida-004"};
  EXPECT_EQ(Contenido(o), kEsperado);

  const Tabla t = LeerTabla(s.sSalida);
  ASSERT_EQ(t.aFilas.size(), 4u) << s.sSalida;
  int iMejor = 0;
  std::vector<Ultima> aUltimas;
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const std::string sSemilla = std::to_string(6 + i);
    const std::string sArchivo = archivos::LeerArchivo(o / Carpeta(i) / "resultados.txt");
    EXPECT_NE(sArchivo.find("\nSemilla: " + sSemilla + "\nFecha: "), std::string::npos);
    EXPECT_TRUE(TerminaConTermino(sArchivo));
    EXPECT_EQ(SinFechas(sArchivo), SinFechas(Sola(kCorto, sSemilla)));

    const Fila& f = t.aFilas[i - 1];
    aUltimas.push_back(UltimaMejora(sArchivo));
    EXPECT_EQ(f.sCorrida, Carpeta(i).substr(8));
    EXPECT_EQ(f.sSemilla, sSemilla);
    EXPECT_EQ(f.sAprox, aUltimas.back().sAprox);
    EXPECT_EQ(f.sGenes, aUltimas.back().sGenes);
    EXPECT_EQ(f.sResto, "");
    // The first of the smallest fitnesses.
    if (i == 1 || std::stod(f.sAprox) < std::stod(t.aFilas[iMejor - 1].sAprox)) iMejor = i;
  }
  EXPECT_EQ(t.sMejor.rfind("La mejor: corrida " + Carpeta(iMejor).substr(8) + ", semilla " +
                               std::to_string(6 + iMejor) + ", ",
                           0),
            0u)
      << t.sMejor;
  EXPECT_NE(t.sMejor.find(", en " + Carpeta(iMejor) + "/resultados.txt"), std::string::npos);
  EXPECT_EQ(t.sListado, aUltimas[iMejor - 1].sListado);
}

TEST_F(LoteTest, SeedsWithoutSemillaAreDistinctAndEachFileSaysItsOwn) {
  std::set<std::string> oTodas;
  for (const char* sLote : {"uno", "otro"}) {
    SCOPED_TRACE(sLote);
    const fs::path o = Preparar(sLote, kCorto);
    const procesos::Salida s = procesos::Ejecutar(o, {"--corridas", "5"});
    ASSERT_EQ(s.iEstado, kSalidaTermino) << s.sError;
    const Tabla t = LeerTabla(s.sSalida);
    ASSERT_EQ(t.aFilas.size(), 5u);
    for (int i = 1; i <= 5; ++i) {
      const std::string& sSemilla = t.aFilas[i - 1].sSemilla;
      EXPECT_TRUE(oTodas.insert(sSemilla).second) << sSemilla << " twice";
      const std::string sArchivo = archivos::LeerArchivo(o / Carpeta(i) / "resultados.txt");
      EXPECT_NE(sArchivo.find("\nSemilla: " + sSemilla + "\n"), std::string::npos);
      if (i == 1) {
        EXPECT_EQ(SinFechas(sArchivo), SinFechas(Sola(kCorto, sSemilla)));
      }
    }
  }
}

// A signal to the batch, or to its whole process group as Ctrl-C sends it,
// stops every run at once: each file holds only whole entries, no run goes
// on, no further run starts, and the batch ends by that signal after its
// table. A run that dies of such a signal stops the batch the same way: the
// group's signal may reach a run, and its end be seen, before the batch
// hears of it, and no run may start in its place.
TEST_F(LoteTest, ASignalStopsEveryRunAndLeavesWholeEntries) {
  enum Destino { kLote, kGrupo, kUnaCorrida };
  struct Caso {
    int iLinea;
    int iSenal;
    Destino eDestino;
    int iCorridas, iHilos;
  };
  const Caso kCasos[] = {
      {__LINE__, SIGINT, kGrupo, 3, 3},
      {__LINE__, SIGTERM, kLote, 5, 2},
      {__LINE__, SIGINT, kLote, 2, 2},
      {__LINE__, SIGINT, kUnaCorrida, 4, 2},
      {__LINE__, SIGTERM, kUnaCorrida, 3, 1},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const fs::path o = Preparar("senal-" + std::to_string(c.iLinea), kSinFin);
    const procesos::Proceso p = procesos::Lanzar(
        o, {"--corridas", std::to_string(c.iCorridas), "--hilos", std::to_string(c.iHilos)},
        c.eDestino == kGrupo);
    // Every run under way has written its first banner and then gone on a while.
    const auto oLimite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 1; i <= c.iHilos; ++i)
      while (archivos::LeerArchivo(o / Carpeta(i) / "resultados.txt").find("SIMPLE EXPRESION") ==
                 std::string::npos &&
             std::chrono::steady_clock::now() < oLimite)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (c.eDestino == kUnaCorrida) {
      const std::vector<pid_t> aHijos = Hijos(p.iPid);
      EXPECT_EQ(aHijos.size(), static_cast<std::size_t>(c.iHilos));
      ::kill(aHijos.empty() ? p.iPid : aHijos[0], c.iSenal);
    } else {
      ::kill(c.eDestino == kGrupo ? -p.iPid : p.iPid, c.iSenal);
    }
    const procesos::Salida s = procesos::Esperar(p);
    EXPECT_EQ(s.iEstado, 128 + c.iSenal);
    EXPECT_FALSE(HayProcesosEn(o));

    const Tabla t = LeerTabla(s.sSalida);
    ASSERT_EQ(t.aFilas.size(), static_cast<std::size_t>(c.iHilos)) << s.sSalida;
    int iMejor = 0;
    Ultima oMejor;
    for (int i = 1; i <= c.iCorridas; ++i) {
      SCOPED_TRACE(i);
      const fs::path oArchivo = o / Carpeta(i) / "resultados.txt";
      if (i > c.iHilos) {
        EXPECT_FALSE(fs::exists(o / Carpeta(i))) << "a run started after the signal";
        continue;
      }
      EXPECT_NE(t.aFilas[i - 1].sResto.find("detenida ("), std::string::npos)
          << t.aFilas[i - 1].sResto;
      const std::string sArchivo = archivos::LeerArchivo(oArchivo);
      lectura_registro::Resumen oResumen;
      std::string sMotivo;
      EXPECT_TRUE(lectura_registro::Leer(sArchivo, lectura_registro::Orden::kCorridas, oResumen,
                                         sMotivo))
          << sMotivo;
      EXPECT_EQ(oResumen.iEncabezados, 1);
      EXPECT_EQ(std::to_string(oResumen.iSemilla), t.aFilas[i - 1].sSemilla);
      EXPECT_GE(oResumen.iMejoras, 1);
      EXPECT_FALSE(oResumen.bTerminaConTermino);
      // The table has what the file has.
      const Ultima u = UltimaMejora(sArchivo);
      EXPECT_EQ(t.aFilas[i - 1].sAprox, u.sAprox);
      EXPECT_EQ(t.aFilas[i - 1].sGenes, u.sGenes);
      if (i == 1 || std::stod(u.sAprox) < std::stod(oMejor.sAprox)) {
        iMejor = i;
        oMejor = u;
      }
    }
    // The best of them, with its listing.
    EXPECT_EQ(t.sMejor.rfind("La mejor: corrida " + Carpeta(iMejor).substr(8) + ", ", 0), 0u)
        << t.sMejor;
    EXPECT_EQ(t.sListado, oMejor.sListado);
  }
}

// A batch killed outright cannot stop its runs itself: each ends at once,
// between two entries, even one that makes no report to the batch for a long
// while (here it waits to open its results file, a pipe that nobody reads).
TEST_F(LoteTest, RunsOfABatchKilledOutrightEndAtOnceWithWholeEntries) {
  for (const bool bEspera : {false, true}) {
    SCOPED_TRACE(bEspera);
    const fs::path o = Preparar(bEspera ? "sigkill-espera" : "sigkill", kSinFin);
    if (bEspera) {
      fs::create_directory(o / Carpeta(1));
      ASSERT_EQ(::mkfifo((o / Carpeta(1) / "resultados.txt").c_str(), 0600), 0);
    }
    const procesos::Proceso p =
        procesos::Lanzar(o, {"--corridas", bEspera ? "1" : "2", "--semilla", "9"});
    const auto oLimite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    if (bEspera) {
      while (!HayProcesosEn(o / Carpeta(1)) && std::chrono::steady_clock::now() < oLimite)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else {
      for (int i = 1; i <= 2; ++i)
        while (archivos::LeerArchivo(o / Carpeta(i) / "resultados.txt").find("SIMPLE EXPRESION") ==
                   std::string::npos &&
               std::chrono::steady_clock::now() < oLimite)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(p.iPid, SIGKILL);
    EXPECT_EQ(procesos::Esperar(p).iEstado, 128 + SIGKILL);
    const auto oFin = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (HayProcesosEn(o) && std::chrono::steady_clock::now() < oFin)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(HayProcesosEn(o));
    for (pid_t iPid : ProcesosEn(o)) ::kill(iPid, SIGKILL);  // none, unless the test fails
    if (bEspera) continue;
    for (int i = 1; i <= 2; ++i) {
      lectura_registro::Resumen oResumen;
      std::string sMotivo;
      EXPECT_TRUE(lectura_registro::Leer(archivos::LeerArchivo(o / Carpeta(i) / "resultados.txt"),
                                         lectura_registro::Orden::kCorridas, oResumen, sMotivo))
          << i << ": " << sMotivo;
      EXPECT_EQ(oResumen.iSemillas, 1);
    }
  }
}

// Two batches in one folder would write two runs into each results file: the
// second is refused before it writes anything, until the first is over.
TEST_F(LoteTest, ASecondBatchInTheSameFolderWaitsForTheFirst) {
  const fs::path o = Preparar("dos", kSinFin);
  const procesos::Proceso p = procesos::Lanzar(o, {"--corridas", "2"});
  const auto oLimite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (archivos::LeerArchivo(o / Carpeta(2) / "resultados.txt").find("SIMPLE EXPRESION") ==
             std::string::npos &&
         std::chrono::steady_clock::now() < oLimite)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const procesos::Salida s = procesos::Ejecutar(o, {"--corridas", "3", "--tiempo", "0.2"});
  EXPECT_EQ(s.iEstado, kSalidaResultados);
  EXPECT_EQ(s.sSalida, "");
  EXPECT_NE(s.sError.find("tazel12: otro lote corre ya en esta carpeta"), std::string::npos)
      << s.sError;
  EXPECT_FALSE(fs::exists(o / Carpeta(3)));
  ::kill(p.iPid, SIGTERM);
  EXPECT_EQ(procesos::Esperar(p).iEstado, 128 + SIGTERM);
  // Once the first is over, the folder takes another.
  const procesos::Salida t = procesos::Ejecutar(o, {"--corridas", "3", "--tiempo", "0.2"});
  EXPECT_EQ(t.iEstado, kSalidaTermino) << t.sError;
  EXPECT_TRUE(fs::exists(o / Carpeta(3)));
}

// --hasta with a batch: the first run that reaches the bound ends the batch;
// the runs under way end with "TERMINO" too, and no other run starts.
TEST_F(LoteTest, HastaEndsTheBatchAtTheFirstRunThatReachesIt) {
  struct Caso {
    int iLinea;
    int iCorridas, iHilos;
  };
  const Caso kCasos[] = {
      {__LINE__, 3, 3},
      {__LINE__, 3, 1},  // one at a time: the first reaches it, and the others never start
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const fs::path o = Preparar("hasta-" + std::to_string(c.iLinea), kSinFin);
    const procesos::Salida s = procesos::Ejecutar(
        o, {"--corridas", std::to_string(c.iCorridas), "--hilos", std::to_string(c.iHilos),
            "--hasta", "0", "--semilla", "40"});
    ASSERT_EQ(s.iEstado, kSalidaTermino) << s.sError;
    const Tabla t = LeerTabla(s.sSalida);
    ASSERT_EQ(t.aFilas.size(), static_cast<std::size_t>(c.iHilos)) << s.sSalida;
    int iExactas = 0;
    for (int i = 1; i <= c.iCorridas; ++i) {
      SCOPED_TRACE(i);
      if (i > c.iHilos) {
        EXPECT_FALSE(fs::exists(o / Carpeta(i)));
        continue;
      }
      const std::string sArchivo = archivos::LeerArchivo(o / Carpeta(i) / "resultados.txt");
      EXPECT_TRUE(TerminaConTermino(sArchivo));
      lectura_registro::Resumen oResumen;
      std::string sMotivo;
      EXPECT_TRUE(lectura_registro::Leer(sArchivo, lectura_registro::Orden::kCorridas, oResumen,
                                         sMotivo, {}, lectura_registro::Termino::kCualquierFase))
          << sMotivo;
      const Ultima u = UltimaMejora(sArchivo);
      EXPECT_EQ(t.aFilas[i - 1].sAprox, u.sAprox);
      if (u.sAprox != "0.000000") continue;
      ++iExactas;
      // The exact fit is the last entry before the end.
      EXPECT_TRUE(TerminaCon(SinFechas(sArchivo), u.sListado + "\n" + kTermino + "\n"));
    }
    EXPECT_GE(iExactas, 1);
    EXPECT_NE(t.sMejor.find(" 0.000000, "), std::string::npos) << t.sMejor;
  }
}

// --tiempo with a batch: the runs under way end at the limit with "TERMINO",
// and none starts after it.
TEST_F(LoteTest, TiempoEndsTheBatch) {
  const fs::path o = Preparar("tiempo", kSinFin);
  const auto oInicio = std::chrono::steady_clock::now();
  const procesos::Salida s =
      procesos::Ejecutar(o, {"--corridas", "4", "--hilos", "2", "--tiempo", "0.5"});
  const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - oInicio).count();
  ASSERT_EQ(s.iEstado, kSalidaTermino) << s.sError;
  EXPECT_GE(d, 0.5);
  EXPECT_LT(d, 10.0);
  EXPECT_EQ(LeerTabla(s.sSalida).aFilas.size(), 2u) << s.sSalida;
  for (int i = 1; i <= 2; ++i)
    EXPECT_TRUE(TerminaConTermino(archivos::LeerArchivo(o / Carpeta(i) / "resultados.txt"))) << i;
  EXPECT_FALSE(fs::exists(o / Carpeta(3)));
}

// A run that cannot start, or cannot write its results file, ends the batch
// with status 3: no run starts after it, its row says so without a fitness
// it never had, and the messages name its folder in the program's words.
TEST_F(LoteTest, ARunThatCannotStartOrWriteEndsTheBatchAndSaysWhich) {
  struct Caso {
    int iLinea;
    bool bArchivo;  // corrida-002 is a plain file; otherwise its results file leads nowhere
    const char* sMensaje;
    const char* sFila;  // how run 002's row ends
  };
  const Caso kCasos[] = {
      {__LINE__, true,
       "tazel12: corrida-002 existe y no es una carpeta: la corrida 002 no puede empezar",
       "  no empez"},
      {__LINE__, false, "tazel12: la corrida 002, en corrida-002/, termin", "  estado 3"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const fs::path o = Preparar("falla-" + std::to_string(c.iLinea), kCorto);
    if (c.bArchivo) {
      std::ofstream(o / Carpeta(2)) << "not a folder\n";
    } else {
      // A link into a folder that does not exist: it cannot be opened.
      fs::create_directories(o / Carpeta(2));
      fs::create_symlink("nada/resultados.txt", o / Carpeta(2) / "resultados.txt");
    }
    const procesos::Salida s =
        procesos::Ejecutar(o, {"--corridas", "3", "--hilos", "1", "--semilla", "5"});
    EXPECT_EQ(s.iEstado, kSalidaResultados);
    EXPECT_NE(s.sError.find(c.sMensaje), std::string::npos) << s.sError;
    EXPECT_EQ(s.sError.find("irectory"), std::string::npos) << s.sError;
    EXPECT_FALSE(fs::exists(o / Carpeta(3)));
    const Tabla t = LeerTabla(s.sSalida);
    ASSERT_EQ(t.aFilas.size(), 2u) << s.sSalida;
    EXPECT_TRUE(TerminaConTermino(archivos::LeerArchivo(o / Carpeta(1) / "resultados.txt")));
    const Fila& f = t.aFilas[1];
    EXPECT_EQ(f.sAprox, "-");
    EXPECT_EQ(f.sGenes, "-");
    EXPECT_EQ(f.sResto.rfind(c.sFila, 0), 0u) << f.sResto;
    EXPECT_EQ(t.sMejor.rfind("La mejor: corrida 001, ", 0), 0u) << t.sMejor;
  }
}

// The refusals of a results file that is a folder or the settings file look
// where each run writes, in its own folder, before any run starts.
TEST_F(LoteTest, ResultsFilesAreCheckedInTheRunsFolders) {
  struct Caso {
    int iLinea;
    const char* sQue;  // what stands in the way
    int iEstado;
    const char* sMensaje;  // nullptr: none
  };
  const Caso kCasos[] = {
      {__LINE__, "link", kSalidaAjustes,
       "sArchResult=resultados.txt: corrida-002/resultados.txt es el propio Tazel12.ini"},
      {__LINE__, "folder", kSalidaAjustes,
       "sArchResult=resultados.txt: corrida-002/resultados.txt es una carpeta"},
      // Where no run writes, a folder by that name is in nobody's way.
      {__LINE__, "here", kSalidaTermino, nullptr},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const fs::path o = Preparar(std::string("revisa-") + c.sQue, kCorto);
    const std::string sAjustes = archivos::LeerArchivo(o / "Tazel12.ini");
    if (std::string(c.sQue) == "here") {
      fs::create_directories(o / "resultados.txt");
    } else {
      fs::create_directories(o / Carpeta(2));
      if (std::string(c.sQue) == "link")
        fs::create_symlink("../Tazel12.ini", o / Carpeta(2) / "resultados.txt");
      else
        fs::create_directories(o / Carpeta(2) / "resultados.txt");
    }
    const procesos::Salida s = procesos::Ejecutar(o, {"--corridas", "2", "--semilla", "5"});
    EXPECT_EQ(s.iEstado, c.iEstado) << s.sError;
    EXPECT_EQ(archivos::LeerArchivo(o / "Tazel12.ini"), sAjustes);
    if (!c.sMensaje) {
      EXPECT_EQ(s.sError, "");
      EXPECT_TRUE(TerminaConTermino(archivos::LeerArchivo(o / Carpeta(2) / "resultados.txt")));
      continue;
    }
    EXPECT_NE(s.sError.find(c.sMensaje), std::string::npos) << s.sError;
    EXPECT_EQ(s.sSalida, "");
    EXPECT_FALSE(fs::exists(o / Carpeta(1)));
  }
}

// A run that dies of a signal nobody asked for (killed outright, say) fails
// the batch as a failed run does: no run starts after it.
TEST_F(LoteTest, ARunKilledOutrightFailsTheBatch) {
  const fs::path o = Preparar("muerta", kSinFin);
  const procesos::Proceso p =
      procesos::Lanzar(o, {"--corridas", "3", "--hilos", "1", "--semilla", "9"});
  const auto oLimite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (archivos::LeerArchivo(o / Carpeta(1) / "resultados.txt").find("SIMPLE EXPRESION") ==
             std::string::npos &&
         std::chrono::steady_clock::now() < oLimite)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::vector<pid_t> aCorrida = ProcesosEn(o / Carpeta(1));
  ASSERT_EQ(aCorrida.size(), 1u);
  ::kill(aCorrida[0], SIGKILL);
  const procesos::Salida s = procesos::Esperar(p);
  EXPECT_EQ(s.iEstado, kSalidaResultados);
  EXPECT_NE(s.sError.find("tazel12: la corrida 001, en corrida-001/, muri"), std::string::npos)
      << s.sError;
  EXPECT_FALSE(fs::exists(o / Carpeta(2)));
  const Tabla t = LeerTabla(s.sSalida);
  ASSERT_EQ(t.aFilas.size(), 1u) << s.sSalida;
  EXPECT_EQ(t.aFilas[0].sResto.rfind("  muri", 0), 0u) << t.aFilas[0].sResto;
  EXPECT_NE(t.aFilas[0].sResto.find("(se"), std::string::npos) << t.aFilas[0].sResto;
  EXPECT_NE(t.aFilas[0].sResto.find(" 9)"), std::string::npos) << t.aFilas[0].sResto;
}

// The table that cannot be written is no success.
TEST_F(LoteTest, ATableThatCannotBeWrittenFailsTheBatch) {
  const fs::path o = Preparar("sin-salida", kCorto);
  const pid_t iPid = ::fork();
  if (iPid == 0) {
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::chdir(o.c_str()) != 0) ::_exit(120);
    const int e = ::open("/dev/null", O_WRONLY);
    if (e < 0 || ::dup2(e, 2) < 0) ::_exit(120);
    ::execl(TAZEL12_BINARIO, TAZEL12_BINARIO, "--corridas", "2", "--semilla", "5", nullptr);
    ::_exit(121);
  }
  int iEstado = 0;
  ASSERT_EQ(::waitpid(iPid, &iEstado, 0), iPid);
  ASSERT_TRUE(WIFEXITED(iEstado));
  EXPECT_EQ(WEXITSTATUS(iEstado), kSalidaResultados);
}

// The shape of a status line, its numbers each as "#": the fields it shows,
// separated by " | ".
std::string Forma(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool bCifra = (s[i] >= '0' && s[i] <= '9') || s[i] == '.';
    if (!bCifra)
      r += s[i];
    else if (r.empty() || r.back() != '#')
      r += '#';
  }
  return r;
}

// Whether a status line is made of whole fields: the runs done and the best
// fitness always, the others whole or not at all.
bool CamposEnteros(const std::string& s) {
  const std::set<std::string> kRuns = {"corridas # de #", "corridas # de # (# en curso)"};
  const std::set<std::string> kMejor = {"mejor -", "mejor #", "mejor # (corrida #)"};
  std::vector<std::string> a;
  const std::string sForma = Forma(s);
  for (std::size_t i = 0;;) {
    const std::size_t j = sForma.find(" | ", i);
    a.push_back(sForma.substr(i, j == std::string::npos ? j : j - i));
    if (j == std::string::npos) break;
    i = j + 3;
  }
  return (a.size() == 2 || (a.size() == 3 && a[2] == "# intentos/s")) && kRuns.count(a[0]) &&
         kMejor.count(a[1]);
}

// On a terminal the batch keeps one status line on standard error, within
// the terminal's width, and takes it away before the table. A narrow one
// loses whole fields, the least useful first, never a piece of a number.
TEST_F(LoteTest, OnATerminalOneStatusLineWithinItsWidth) {
  for (const unsigned short iAncho : {std::uint16_t{200}, std::uint16_t{80}, std::uint16_t{40}}) {
    SCOPED_TRACE(iAncho);
    terminal::Pty oPty(iAncho, 24, true);  // the bytes as written
    ASSERT_TRUE(oPty.bAbierto);

    const fs::path o = Preparar("terminal-" + std::to_string(iAncho), kSinFin);
    const std::string sBinario = TAZEL12_BINARIO;
    const pid_t iPid = ::fork();
    if (iPid == 0) {
      const int iNulo = ::open("/dev/null", O_WRONLY);
      if (::chdir(o.c_str()) != 0 || ::dup2(oPty.iEsclavo, 2) < 0 || ::dup2(iNulo, 1) < 0) ::_exit(120);
      ::execl(sBinario.c_str(), sBinario.c_str(), "--corridas", "3", "--tiempo", "1.2",
              static_cast<char*>(nullptr));
      ::_exit(121);
    }
    oPty.CerrarEsclavo();
    const std::string sTerminal = archivos::LeerHastaElFin(oPty.iMaestro);  // until the last writer is gone
    int iEstado = 0;
    ::waitpid(iPid, &iEstado, 0);
    ASSERT_TRUE(WIFEXITED(iEstado));
    EXPECT_EQ(WEXITSTATUS(iEstado), kSalidaTermino);

    // Each redraw: erase, the text, back to the line's start.
    const std::string kBorrar = "\r\x1b[K";
    int iLineas = 0;
    for (std::size_t i = sTerminal.find(kBorrar); i != std::string::npos;
         i = sTerminal.find(kBorrar, i + 1)) {
      const std::size_t iTexto = i + kBorrar.size();
      const std::size_t iFin = sTerminal.find('\r', iTexto);
      if (iFin == std::string::npos) break;
      const std::string sLinea = sTerminal.substr(iTexto, iFin - iTexto);
      if (sLinea.empty()) continue;  // the line taken away
      ++iLineas;
      EXPECT_LT(sLinea.size(), iAncho) << sLinea;
      EXPECT_TRUE(CamposEnteros(sLinea)) << sLinea;
      if (iAncho == 200) {
        // Runs done of 3, the best so far and its run, attempts a second over all.
        EXPECT_NE(sLinea.find(" de 3 ("), std::string::npos) << sLinea;
        EXPECT_NE(sLinea.find(" en curso) | mejor "), std::string::npos) << sLinea;
        EXPECT_NE(sLinea.find(" intentos/s"), std::string::npos) << sLinea;
      }
    }
    EXPECT_GE(iLineas, 2);
    // The line is gone at the end.
    EXPECT_TRUE(TerminaCon(sTerminal, kBorrar));
  }
}

}  // namespace
