// The README's recipes for many machines, run as written on this machine
// alone: GNU parallel with "-S :" in place of the machines, the Slurm script
// with bash and a task number of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/Busqueda.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Leeme.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Procesos.h"
#include "tests/apoyo/Texto.h"

namespace {

namespace fs = std::filesystem;
using leeme::Receta;
using texto::SinFechas;

const corrida::Cambios kCorto = {{"iGeneraSimple", "200"}, {"iMutaSimple", "200"},
                                 {"iGeneraAzar", "200"},   {"iMutaTodoGen", "200"},
                                 {"iMutaParcGen", "200"}};

// Runs a shell script in oCarpeta with the program and its commands first on
// the PATH; returns its exit status.
int Bash(const fs::path& oCarpeta, const std::string& sGuion, const std::string& sEntorno = "") {
  std::ofstream(oCarpeta / "receta.sh") << sGuion;
  std::string sBinarios = fs::path(TAZEL12_BINARIO).parent_path().string();
#ifdef TAZEL12_PROGRAMA
  sBinarios += ":" + fs::path(TAZEL12_PROGRAMA).parent_path().string();
#endif
  const std::string sOrden = "cd '" + oCarpeta.string() + "' && PATH='" + sBinarios +
                             "':\"$PATH\" " + sEntorno + " bash receta.sh </dev/null >receta.log 2>&1";
  const int r = std::system(sOrden.c_str());
  fs::remove(oCarpeta / "receta.sh");
  return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

class RecetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oCarpeta = archivos::CarpetaNueva("receta");
    ASSERT_FALSE(oCarpeta.empty());
    fs::create_directory(oCarpeta / "cluster");
    corrida::EscribirAjustes(oCarpeta / "cluster" / "Tazel12.ini", corrida::kEjemplo, kCorto);
  }
  void TearDown() override { fs::remove_all(oCarpeta); }

  // The run of one seed, alone and by the program itself.
  std::string Sola(int iSemilla) {
    const fs::path o = oCarpeta / ("sola-" + std::to_string(iSemilla));
    fs::create_directory(o);
    fs::copy_file(oCarpeta / "cluster" / "Tazel12.ini", o / "Tazel12.ini");
    EXPECT_EQ(procesos::Ejecutar(o, {"--semilla", std::to_string(iSemilla)}).iEstado,
              kSalidaTermino);
    return archivos::LeerArchivo(o / "resultados.txt");
  }

  // semilla-N/resultados.txt: the run of seed N, whole.
  void Comprobar(int iSemilla, bool bComparar) {
    SCOPED_TRACE(iSemilla);
    const std::string s =
        archivos::LeerArchivo(oCarpeta / "cluster" / ("semilla-" + std::to_string(iSemilla)) / "resultados.txt");
    EXPECT_NE(s.find("\nSemilla: " + std::to_string(iSemilla) + "\nFecha: "), std::string::npos);
    const std::string sFin = std::string(kTermino) + "\n";
    EXPECT_TRUE(s.size() > sFin.size() && s.substr(s.size() - sFin.size()) == sFin);
    if (bComparar) {
      EXPECT_EQ(SinFechas(s), SinFechas(Sola(iSemilla)));
    }
  }

  fs::path oCarpeta;
};

TEST_F(RecetaTest, GnuParallelRecipeRunsAsWrittenOnThisMachine) {
  if (std::system("command -v parallel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "GNU parallel is not installed (Debian's package parallel)";
  std::string sReceta = Receta("parallel");
  const std::string kMaquinas = "-S host1,host2 ";
  const std::size_t i = sReceta.find(kMaquinas);
  ASSERT_NE(i, std::string::npos) << sReceta;
  sReceta.replace(i, kMaquinas.size(), "-S : ");
  EXPECT_EQ(Bash(oCarpeta / "cluster", sReceta), 0)
      << archivos::LeerArchivo(oCarpeta / "cluster" / "receta.log");
  for (int s = 1; s <= 64; ++s) Comprobar(s, s <= 3 || s == 64);
  // The settings stay where they were.
  EXPECT_TRUE(fs::exists(oCarpeta / "cluster" / "Tazel12.ini"));

#ifdef TAZEL12_PROGRAMA
  // Then the table of all the runs: a row for each file, the best marked.
  const std::string sTabla = Receta("tabla");
  ASSERT_NE(sTabla, "");
  EXPECT_EQ(Bash(oCarpeta / "cluster", sTabla), 0);
  const std::string sSalida = archivos::LeerArchivo(oCarpeta / "cluster" / "receta.log");
  int iFilas = 0, iMejores = 0;
  for (const std::string& l : texto::Lineas(sSalida)) {
    if (l.find("  semilla-") == std::string::npos || l.find("/resultados.txt") == std::string::npos)
      continue;
    ++iFilas;
    if (l[0] == '*') ++iMejores;
  }
  EXPECT_EQ(iFilas, 64) << sSalida;
  EXPECT_EQ(iMejores, 1) << sSalida;
#endif
}

TEST_F(RecetaTest, SlurmScriptRunsOneTaskWithBash) {
  const std::string sReceta = Receta("slurm");
  ASSERT_EQ(sReceta.rfind("#!/bin/bash\n", 0), 0u) << sReceta;
  EXPECT_EQ(Bash(oCarpeta / "cluster", sReceta, "SLURM_ARRAY_TASK_ID=17"), 0)
      << archivos::LeerArchivo(oCarpeta / "cluster" / "receta.log");
  Comprobar(17, true);
  // A folder that cannot be made fails the task.
  std::ofstream(oCarpeta / "cluster" / "semilla-18") << "not a folder\n";
  EXPECT_NE(Bash(oCarpeta / "cluster", sReceta, "SLURM_ARRAY_TASK_ID=18"), 0);
}

}  // namespace
