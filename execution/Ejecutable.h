// A candidate program as a run executes it: each gene's compiled expression
// and steps, how many genes there are, the cycle limit, and where a run
// marks the genes it visits.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "execution/Codigo.h"
#include "execution/Expresion.h"

constexpr std::uint32_t kMaxGenes = 66;  // genes 1..66; slot 0 holds nothing
constexpr std::uint32_t kRanuras = kMaxGenes + 1;
static_assert(kMaxGenes <= UINT8_MAX, "a step holds gene numbers in a byte");

// The result of every failed run: a division by zero, a value of this size or
// more (or not a number), too many gene visits. It is also that bound.
constexpr float kPenalizacion = 9999999.0f;
// A value that fails the run that reaches it: kPenalizacion or more in size,
// or not a number (|f| < kPenalizacion is false for a NaN as well).
inline bool FueraDeRango(float f) { return !(std::fabs(f) < kPenalizacion); }

// The gene records of the program's owner, as a run reads and marks them:
// gene j's executed flag and text are j * iPaso bytes after pBanderas and
// after sTextos.
struct TablaGenes {
  std::uint8_t* pBanderas;  // set to 1 at every visit
  const char* sTextos;      // each gene's text, compiled at its first visit
  std::size_t iPaso;        // bytes from one gene's record to the next
};

struct Ejecutable {
  // What a run executes for each gene. A gene whose text changed since it
  // was last compiled is compiled at its first visit, so genes no run
  // reaches cost nothing.
  Codigo aCodigos[kRanuras];
  std::uint32_t iNumGenes;   // 0..66
  std::uint32_t iNumCiclos;  // gene visits allowed in one run
  std::uint64_t iVisitasHechas = 0;  // gene visits of all runs so far, for the benchmark

  // Gene j's text as it stands now (kTamFuente bytes), for gene 1 up to
  // iNumGenes before a run:
  // normalised in place when it is not the text last compiled, and then
  // compiled at the gene's next visit. aCodigos[j].Cerrar comes after it.
  void Preparar(std::uint32_t j, char* sTexto) {
    const Codigo::Revision e = aCodigos[j].Revisar(sTexto);
    if (e == Codigo::Revision::kIgual) return;
    if (e == Codigo::Revision::kSucio) Expresion::Normalizar(sTexto);
    aCodigos[j].Pendiente();
  }
  // One run from gene 1 with X = fX: the final Y, or kPenalizacion.
  float Correr(float fX, const TablaGenes& oGenes);
};
