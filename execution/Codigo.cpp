#include "execution/Codigo.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "execution/Compilador.h"

namespace {

// A byte that normalising may change or remove, or the NUL: below 33, from
// 128 on, or a capital. (Code 31 stays, but is so rare that it goes the slow
// way.)
bool Marcado(unsigned char c) { return c < 33 || c >= 128 || (c >= 'A' && c <= 'Z'); }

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

// Eight bytes at a time: every search attempt looks at every gene's text,
// and most are clean texts that differ from the last one compiled.
Codigo::Revision Codigo::Revisar(const char* sTexto) const {
  bool bIgual = bFuenteValida;
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    using U = std::uint64_t;
    constexpr U kUnos = 0x0101010101010101u;
    constexpr U kAltos = kUnos * 0x80;
    for (; i + 8 <= kTamFuente; i += 8) {
      U w, f;
      std::memcpy(&w, sTexto + i, 8);
      std::memcpy(&f, sFuente + i, 8);
      // The top bit of each marked byte. Below 33 may also mark bytes above
      // one that is, never below it, and the two others mark bytes exactly:
      // the lowest mark is exact.
      const U w7 = w & ~kAltos;
      const U iBajos = (w - kUnos * 33) & ~w & kAltos;
      const U iMayusculas = (kUnos * (127 + 'Z' + 1) - w7) & ~w & (w7 + kUnos * (128 - 'A')) & kAltos;
      const U iMarcas = iBajos | (w & kAltos) | iMayusculas;
      if (iMarcas == 0) {
        bIgual &= w == f;
        continue;
      }
      const int iBit = std::countr_zero(iMarcas) - 7;  // the marked byte's lowest bit
      if (((w >> iBit) & 0xFF) != 0) return Revision::kSucio;
      // The text ends in this word: the same text up to its NUL.
      const U iHasta = iBit == 56 ? ~U{0} : (U{1} << (iBit + 8)) - 1;
      bIgual &= ((w ^ f) & iHasta) == 0;
      return bIgual ? Revision::kIgual : Revision::kLimpio;
    }
  }
  for (; i < kTamFuente; ++i) {
    const unsigned char c = static_cast<unsigned char>(sTexto[i]);
    bIgual &= sTexto[i] == sFuente[i];
    if (c == '\0') return bIgual ? Revision::kIgual : Revision::kLimpio;
    if (Marcado(c)) return Revision::kSucio;
  }
  // No NUL within the bytes of a gene's text.
  return Revision::kSucio;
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
    iFin = static_cast<std::uint8_t>(FundirTerminos(aPasos, n));
  }
  aPasos[iFin] = oFinal;
}
