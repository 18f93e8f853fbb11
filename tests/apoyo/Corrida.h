// What the tests of whole runs share: settings files built from a list of
// keys, and a fixture that gives each test a fresh working
// folder, a clock of its own, UTC as the local time and the random state
// back as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "candidates/Azar.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Ayuda.h"

namespace corrida {

using Cambios = std::vector<std::pair<std::string, std::string>>;

// When the runs that tests compare start: Sun Mar 05 14:05:09 2000 UTC.
inline constexpr std::time_t kComienzo = 952265109;

// A clock that moves on by a second at every reading, from where a test puts
// g_iReloj: seeds differ as in a real run, and yet a run repeats exactly.
inline std::time_t g_iReloj = kComienzo;
inline std::time_t RelojQueAvanza() { return g_iReloj++; }
// A clock that stands still there: every seeding takes the same seed.
inline std::time_t RelojFijo() { return kComienzo; }

// The example settings: five samples of 2x+1, which one expression fits.
inline const Cambios kEjemplo = {
    {"iPosibIf", "30"},     {"iPosibSet", "70"},      {"iPosW", "25"},
    {"iPosX", "25"},        {"iPosY", "25"},          {"iPosZ", "25"},
    {"iPosIg", "25"},       {"iPosMay", "25"},        {"iPosMen", "25"},
    {"iPosDif", "25"},      {"iLongExpr", "5"},       {"iPosibX", "40"},
    {"iPosibP", "20"},      {"iPosibN", "40"},        {"iNumCiclos", "100"},
    {"iNumIntentos", "0"},  {"sEntrada", "1,2,3,4,5,"}, {"sSalidas", "3,5,7,9,11,"},
    {"sArchResult", "resultados.txt"}, {"iGeneraSimple", "500"}, {"iMutaSimple", "500"},
    {"iGeneraAzar", "500"}, {"iMutaTodoGen", "500"},  {"iMutaParcGen", "500"},
    {"iNumInstMin", "2"},   {"iNumInstMax", "10"},
};

// oBase, then the changed keys after it: the last line of a key wins.
inline void EscribirAjustes(const std::filesystem::path& oArchivo, const Cambios& oBase,
                            const Cambios& oCambios) {
  std::ofstream f(oArchivo, std::ios::binary);
  for (const auto& [k, v] : oBase) f << k << "=" << v << ";\n";
  for (const auto& [k, v] : oCambios) f << k << "=" << v << ";\n";
}

// Kept under this name for the tests that read files through it.
using archivos::LeerArchivo;

class CorridaTest : public ::testing::Test {
 protected:
  CorridaTest(const char* sNombre, reloj::FuenteReloj pfReloj)
      : sNombre_(sNombre), pfReloj_(pfReloj) {}

  void SetUp() override {
    oDirectorio = archivos::CarpetaNueva(sNombre_);
    ASSERT_FALSE(oDirectorio.empty());
    oAnterior = std::filesystem::current_path();
    std::filesystem::current_path(oDirectorio);
    iEstado = azar::g_iEstado;
    reloj::Fijar(pfReloj_);
    oZona.Guardar();
    ayuda::ZonaHoraria::Poner("UTC");
  }

  void TearDown() override {
    std::filesystem::current_path(oAnterior);
    std::filesystem::remove_all(oDirectorio);
    reloj::Fijar(nullptr);
    azar::g_iEstado = iEstado;
    oZona.Reponer();
  }

  std::filesystem::path oDirectorio, oAnterior;

 private:
  std::string sNombre_;
  reloj::FuenteReloj pfReloj_;
  std::uint32_t iEstado = 0;
  ayuda::ZonaHoraria oZona;
};

}  // namespace corrida
