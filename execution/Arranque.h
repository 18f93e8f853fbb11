// A batch of samples for the lanes, ready to run from one gene: where the
// runs of its samples by a program first reached that gene, laid out as the
// lanes hold it. A program that differs from that one in the gene alone runs
// the batch from there (Ejecutable::AproximarEnCarriles).
#pragma once

#include <cstdint>

#include "execution/EstadoCorrida.h"

constexpr std::uint32_t kCarriles = 4;  // samples run side by side

struct Arranque {
  std::uint32_t iGen;                   // the gene the lanes start at
  // The sum of the samples before the first lane, all of them left out
  // (the first batch's; 0 in the others): it is the same at every run.
  float fAntes;
  std::uint32_t iNum;                   // lanes, 1..kCarriles
  std::uint32_t aMuestras[kCarriles];   // each lane's sample, in order
  float aVariables[4][kCarriles];       // variable v of lane l
  float aVuelta[4][kCarriles];          // the same at each lane's kept jump back
  // The lanes that reached the gene with the same visits and the same kept
  // jump, which share a group from there, in the order of their first lanes.
  struct Grupo {
    std::uint32_t iMascara;  // bit l: lane l
    std::uint32_t iVisitas;
    std::uint32_t iVisitasVuelta;  // 0: none kept
    std::uint32_t iGenVuelta;
  };
  std::uint32_t iNumGrupos;
  Grupo aGrupos[kCarriles];
};

// The batches of the samples k below iNumValores whose aOmitir[k] is 0,
// kCarriles at a time in their order (as the lanes take them), each from
// gene iGen in its state aEstados[k], for a sum against the targets
// aSalidas in which the samples left out give aPrevios[k]. Returns how many
// batches it wrote.
std::uint32_t Repartir(std::uint32_t iGen, const EstadoCorrida* aEstados, const std::uint8_t* aOmitir,
                       const float* aPrevios, const float* aSalidas, std::uint32_t iNumValores,
                       Arranque* aArranques);
