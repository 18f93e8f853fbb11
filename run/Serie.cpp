#include "run/Serie.h"

#include <cstdlib>
#include <cstring>

#include "run/Avisos.h"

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

std::uint32_t AdvertirSerie(const char* sClave, const char* sTexto, std::uint32_t iLinea,
                            Avisos& o) {
  // A tab is the likeliest separator after ",": one warning says it for every field.
  const bool bTabulador = std::strchr(sTexto, '\t') != nullptr;
  if (bTabulador) o.Dar(iLinea, "%s tiene un tabulador: separe los valores con \xAB,\xBB", sClave);
  std::uint32_t iValores = 0;
  const char* pCampo = sTexto;
  for (const char* p = sTexto;; ++p) {
    if (*p != ',' && *p != '\0') continue;
    const std::size_t iLargo = static_cast<std::size_t>(p - pCampo);
    char sCampo[kMaxCampo + 1];
    // Fields beyond the limit are refused, and say so, elsewhere.
    if (iLargo > 0 && iLargo <= kMaxCampo) {
      std::memcpy(sCampo, pCampo, iLargo);
      sCampo[iLargo] = '\0';
      char sVisible[64];
      TextoVisible(sCampo, sVisible);
      if (*p == '\0') {
        if (!bTabulador || !std::strchr(sCampo, '\t'))
          o.Dar(iLinea,
                "%s: \xAB%s\xBB va tras la \xFAltima coma y no se lee; termine cada valor con "
                "\xAB,\xBB",
                sClave, sVisible);
      } else if (!std::strchr(sCampo, '\t')) {
        char* pFinNumero;
        const double d = std::strtod(sCampo, &pFinNumero);
        if (pFinNumero == sCampo)
          o.Dar(iLinea, "%s: \xAB%s\xBB no es un n\xFAmero: vale 0", sClave, sVisible);
        else if (*pFinNumero)
          o.Dar(iLinea, "%s: \xAB%s\xBB no es solo un n\xFAmero: vale %g", sClave, sVisible,
                static_cast<double>(static_cast<float>(d)));
      }
    } else if (iLargo > kMaxCampo && *p == '\0') {
      o.Dar(iLinea,
            "%s: el texto tras la \xFAltima coma no se lee; termine cada valor con \xAB,\xBB",
            sClave);
    }
    if (*p == '\0') break;
    if (iLargo > 0) ++iValores;
    pCampo = p + 1;
  }
  return iValores;
}
