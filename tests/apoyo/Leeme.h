// The README's commands as the tests run them: each recipe stands after a
// marker "<!-- receta: NAME -->", as a block indented by four spaces.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/apoyo/Archivos.h"

namespace leeme {

// The indented block after "<!-- receta: sNombre -->" in the README, without
// its indent; empty when the README has no such marker.
inline std::string Receta(const std::string& sNombre) {
  const std::string sLeeme =
      archivos::LeerArchivo(std::filesystem::path(TAZEL12_FUENTES) / "README.md");
  const std::string sMarca = "<!-- receta: " + sNombre + " -->\n";
  std::size_t i = sLeeme.find(sMarca);
  if (i == std::string::npos) return "";
  i += sMarca.size();
  std::string sReceta;
  while (i < sLeeme.size() && sLeeme.compare(i, 4, "    ") == 0) {
    std::size_t iFin = sLeeme.find('\n', i);
    if (iFin == std::string::npos) iFin = sLeeme.size();
    sReceta += sLeeme.substr(i + 4, iFin - i - 4) + "\n";
    i = iFin + 1;
  }
  return sReceta;
}

}  // namespace leeme
