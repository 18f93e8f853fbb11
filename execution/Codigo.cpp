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

int PlegarConstantes(PasoCodigo* aPasos, int i, int n);

// The steps with every such pair folded, and constant factors computed; how
// many are left. The end's group (c) goes with it.
int FundirTerminos(PasoCodigo* aPasos, int n) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (aPasos[i].eTipo == Paso::CargaK) i = PlegarConstantes(aPasos, i, n);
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

// A term's end for a term that is one constant, the value in the step:
// Paso::Compilar for the ends that have no such form.
Paso ConConstante(Paso eFin) {
  switch (eFin) {
    case Paso::Primero: return Paso::PrimeroK;
    case Paso::Suma: return Paso::SumaK;
    case Paso::Resta: return Paso::RestaK;
    case Paso::SumaFin: return Paso::SumaFinK;
    case Paso::RestaFin: return Paso::RestaFinK;
    case Paso::PrimeroF: return Paso::PrimeroFK;
    case Paso::SumaFinF: return Paso::SumaFinFK;
    case Paso::RestaFinF: return Paso::RestaFinFK;
    default: return Paso::Compilar;
  }
}

// The end of a term that multiplies p by c, for the term that is c alone:
// Paso::Compilar for the ends that read no product.
Paso SinProducto(Paso eFin) {
  switch (eFin) {
    case Paso::TerminoM: return Paso::Termino;
    case Paso::PrimeroM: return Paso::Primero;
    case Paso::SumaM: return Paso::Suma;
    case Paso::RestaM: return Paso::Resta;
    case Paso::SumaFinM: return Paso::SumaFin;
    case Paso::RestaFinM: return Paso::RestaFin;
    case Paso::PrimeroFM: return Paso::PrimeroF;
    case Paso::SumaFinFM: return Paso::SumaFinF;
    case Paso::RestaFinFM: return Paso::RestaFinF;
    default: return Paso::Compilar;
  }
}

// A term whose first factors are constants computes them at every visit,
// in the same float operations: here they are done once, and the term starts
// from their value, as the steps of the text with that value written as one
// constant would, so that the steps after them find what they read. The
// term's steps from i on, where i is a CargaK: they are rewritten to end
// where they ended, fewer or as many; where the rewritten ones start.
int PlegarConstantes(PasoCodigo* aPasos, int i, int n) {
  float fCadena = aPasos[i].fValor;
  float fProducto = 0.0f;
  bool bProducto = false;
  int j = i + 1;
  for (; j < n; ++j) {
    const PasoCodigo& o = aPasos[j];
    if (o.eTipo == Paso::DivK) {
      fCadena = fCadena / o.fValor;
    } else if (o.eTipo == Paso::Mul1K) {
      fProducto = fCadena;
      bProducto = true;
      fCadena = o.fValor;
    } else if (o.eTipo == Paso::MulK) {
      fProducto = fProducto * fCadena;
      fCadena = o.fValor;
    } else {
      break;
    }
  }
  if (j == i + 1 || j == n) return i;  // no constant factor after the first
  PasoCodigo oSiguiente = aPasos[j];
  int iFin = j + 1;  // the end of the steps rewritten
  PasoCodigo aNuevos[2];
  int k = 0;
  // p = K, c = the factor that oSiguiente reads; the end of a two-term row
  // that multiplies them folds in, as the translation folds K * x.
  const auto Producto = [&](bool bR, float v) {
    aNuevos[k++] = PasoCodigo{bR ? Paso::ProductoKR : Paso::ProductoKX, 0,
                              bR ? oSiguiente.a : std::uint8_t{0}, 0, v};
    if (iFin < n && FundirProducto(aNuevos[k - 1], aPasos[iFin].eTipo)) aNuevos[k - 1].c = aPasos[iFin++].c;
  };
  if (bProducto) {
    if (oSiguiente.eTipo == Paso::MulX || oSiguiente.eTipo == Paso::MulR) {
      Producto(oSiguiente.eTipo == Paso::MulR, fProducto * fCadena);
    } else if (const Paso e = SinProducto(oSiguiente.eTipo); e != Paso::Compilar) {
      fCadena = fProducto * fCadena;  // the term's value
      oSiguiente.eTipo = e;
      bProducto = false;
    } else {
      // A divisor that is not a constant: p and c both stay.
      aNuevos[k++] = PasoCodigo{Paso::CargaK, 0, 0, 0, fProducto};
      aNuevos[k++] = PasoCodigo{Paso::Mul1K, 0, 0, 0, fCadena};
      iFin = j;
    }
  }
  if (!bProducto) {
    if (oSiguiente.eTipo == Paso::Mul1X || oSiguiente.eTipo == Paso::Mul1R) {
      Producto(oSiguiente.eTipo == Paso::Mul1R, fCadena);
    } else if (const Paso e = ConConstante(oSiguiente.eTipo); e != Paso::Compilar) {
      oSiguiente.eTipo = e;
      oSiguiente.fValor = fCadena;
      aNuevos[k++] = oSiguiente;
    } else {
      aNuevos[k++] = PasoCodigo{Paso::CargaK, 0, 0, 0, fCadena};
      aNuevos[k++] = oSiguiente;
    }
  }
  for (int g = 0; g < k; ++g) aPasos[iFin - k + g] = aNuevos[g];
  return iFin - k;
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
