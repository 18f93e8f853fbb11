#include "execution/Codigo.h"

#include <cstdint>
#include <cstring>

#include "execution/Compilador.h"

namespace {

// A row of one term ends with its last operand step and Termino (after
// Carga or Div) or TerminoM (after Mul1, Mul or Producto): one step does
// both. Paso::Compilar when the two do not fold.
Paso Fundido(Paso e, Paso eFin) {
  const int i = static_cast<int>(e);
  if (eFin == Paso::Termino && e >= Paso::CargaX && e <= Paso::DivR)
    return static_cast<Paso>(static_cast<int>(Paso::CargaFinX) + i - static_cast<int>(Paso::CargaX));
  if (eFin != Paso::TerminoM) return Paso::Compilar;
  if (e >= Paso::Mul1X && e <= Paso::MulR)
    return static_cast<Paso>(static_cast<int>(Paso::Mul1FinX) + i - static_cast<int>(Paso::Mul1X));
  if (e >= Paso::ProductoXX && e <= Paso::ProductoRR)
    return static_cast<Paso>(static_cast<int>(Paso::ProductoFinXX) + i - static_cast<int>(Paso::ProductoXX));
  return Paso::Compilar;
}

// The steps with every such pair folded; how many are left. The end's group
// (c) goes with it.
int FundirTerminos(PasoCodigo* aPasos, int n) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    aPasos[m] = aPasos[i];
    if (i + 1 < n) {
      if (const Paso e = Fundido(aPasos[i].eTipo, aPasos[i + 1].eTipo); e != Paso::Compilar) {
        aPasos[m].eTipo = e;
        aPasos[m].c = aPasos[i + 1].c;
        ++i;
      }
    }
    ++m;
  }
  return m;
}

}  // namespace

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
    iFin = static_cast<std::uint8_t>(FundirTerminos(aPasos, n));
  }
  aPasos[iFin] = oFinal;
}
