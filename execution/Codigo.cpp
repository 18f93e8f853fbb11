#include "execution/Codigo.h"

#include <cstring>

#include "execution/Compilador.h"

bool Codigo::Vigente(const char* sTexto) const {
  return bFuenteValida && std::strcmp(sTexto, sFuente) == 0;
}

void Codigo::Compilar(const char* sTexto) {
  const std::size_t iLargo = std::strlen(sTexto);
  bFuenteValida = iLargo < kTamFuente;
  if (bFuenteValida) std::memcpy(sFuente, sTexto, iLargo + 1);
  const PasoCodigo oFinal = aPasos[iFin];
  const int n = CompilarPasos(sTexto, iLargo, aPasos);
  if (n < 0) {
    aPasos[0] = PasoCodigo{Paso::Falla, 0, 0, 0, 0.0f};
    iFin = 1;
  } else {
    iFin = static_cast<std::uint8_t>(n);
  }
  aPasos[iFin] = oFinal;
}
