// Whole runs on many kinds of settings, every phase for thousands of
// attempts, against results files stored before the search was rewritten for
// speed: every draw, rounding, normalised text and failure must stay as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "run/Busqueda.h"
#include "tests/apoyo/Corrida.h"

namespace {

std::time_t g_iReloj = 0;
std::time_t RelojQueAvanza() { return g_iReloj++; }

class IgualesTest : public corrida::CorridaTest {
 protected:
  IgualesTest() : CorridaTest("iguales", RelojQueAvanza) {}
};

const std::string kCarpeta = std::string(TAZEL12_DATOS) + "/iguales/";

TEST_F(IgualesTest, RunsMatchResultsStoredBeforeTheRewrite) {
  struct Caso {
    int iLinea;
    const char* sNombre;  // NAME.ini in tests/datos/iguales, results in NAME.txt
  };
  const Caso kCasos[] = {
      {__LINE__, "referencia"},  // the benchmark's settings
      {__LINE__, "ejemplo"},     // the shipped examples, with shorter phases
      {__LINE__, "cuadrado"},
      {__LINE__, "escalon"},
      {__LINE__, "absoluto"},
      {__LINE__, "bucles20"},    // 20 genes, every possible jump taken as one
      {__LINE__, "bucles40"},    // 20 to 40 genes, cycle limit 5000
      {__LINE__, "bucles60"},    // 40 to 60 genes, texts up to the compiler's limits
      {__LINE__, "limites"},     // texts beyond those limits, up to 66 genes
      {__LINE__, "solo_x"},      // no digits, no parentheses, jumps only
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    std::filesystem::copy_file(kCarpeta + c.sNombre + ".ini", "Tazel12.ini",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove("resultados.txt");
    g_iReloj = 952265109;
    EXPECT_EQ(Tazel12(), kSalidaTermino);
    const std::string sObtenido = corrida::LeerArchivo("resultados.txt");
    const std::string sEsperado = kCarpeta + c.sNombre + ".txt";
    if (std::getenv("TAZEL12_REGENERAR")) {
      std::ofstream(sEsperado, std::ios::binary) << sObtenido;
      continue;
    }
    EXPECT_TRUE(sObtenido == corrida::LeerArchivo(sEsperado)) << "the run differs from " << sEsperado;
  }
}

}  // namespace
