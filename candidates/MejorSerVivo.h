// The best program found so far.
#pragma once

#include <cstdint>

#include "candidates/Gen.h"
#include "candidates/SerVivo.h"

// The search's best fitness before its first improvement: a program must
// do better to be logged.
constexpr float kSinMejorAprox = 999999.0f;

struct MejorSerVivo {
  Gen aGenes[kRanuras];      // with the executed flags of the evaluation that made it best
  std::uint32_t iNumGenes;   // 0..66

  // Copies the candidate in; returns how many of its genes were executed.
  std::uint32_t Guardar(const SerVivo& oSerVivo);
  // Copies the saved program back into the candidate, every flag cleared.
  void Restaurar(SerVivo& oSerVivo) const;
  // The same for a candidate that differs from the saved program in gene
  // iCambiado alone, and in executed flags: only that gene is copied. With
  // iCambiado 0 any gene may differ, and all are copied.
  void Restaurar(SerVivo& oSerVivo, std::uint32_t iCambiado) const;
};
