#include "run/Serie.h"

#include <cstdlib>

// <serie> = {<campo> ","}; empty fields add nothing, and text after the last
// "," is never a value.
LecturaSerie Serie::Leer(const char* sTexto) {
  iNumValores = 0;
  char sCampo[kMaxCampo + 1];
  std::size_t iLargo = 0;
  for (const char* p = sTexto; *p; ++p) {
    if (*p != ',') {
      // Only counted past the buffer: a long tail with no "," after it is no
      // field and must not be refused.
      if (iLargo < kMaxCampo) sCampo[iLargo] = *p;
      ++iLargo;
      continue;
    }
    if (iLargo == 0) continue;
    if (iLargo > kMaxCampo) return LecturaSerie::kCampoLargo;
    if (iNumValores == kMaxValores) return LecturaSerie::kDemasiadosValores;
    sCampo[iLargo] = '\0';
    aValores[iNumValores++] = static_cast<float>(std::atof(sCampo));
    iLargo = 0;
  }
  return LecturaSerie::kCorrecta;
}
