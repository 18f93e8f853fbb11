// The program's layers depend one way: run -> candidates -> execution. An
// include that runs back would build and pass every other test, so the
// sources themselves are read here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Texto.h"

namespace {

namespace fs = std::filesystem;

// The project's includes of each file under sCarpeta that name one of the
// folders in aProhibidas, as "file: line".
std::vector<std::string> IncludesProhibidos(const char* sCarpeta,
                                            const std::vector<std::string>& aProhibidas) {
  std::vector<std::string> aHallados;
  for (const auto& oEntrada : fs::directory_iterator(fs::path(TAZEL12_FUENTES) / sCarpeta)) {
    for (const std::string& sLinea : texto::Lineas(archivos::LeerArchivo(oEntrada.path()))) {
      if (sLinea.rfind("#include \"", 0) != 0) continue;
      for (const std::string& s : aProhibidas)
        if (sLinea.compare(10, s.size() + 1, s + "/") == 0)
          aHallados.push_back(oEntrada.path().filename().string() + ": " + sLinea);
    }
  }
  return aHallados;
}

TEST(CapasTest, IncludesPointFromRunToCandidatesToExecutionOnly) {
  EXPECT_EQ(IncludesProhibidos("execution", {"candidates", "run"}), std::vector<std::string>{});
  EXPECT_EQ(IncludesProhibidos("candidates", {"run"}), std::vector<std::string>{});
  // The reader sees the includes at all: every layer but the lowest has some.
  EXPECT_FALSE(IncludesProhibidos("candidates", {"execution"}).empty());
  EXPECT_FALSE(IncludesProhibidos("run", {"candidates"}).empty());
}

}  // namespace
