/*
 * Packs the samples that are not left out into batches of lanes, copying each one's saved state
 * and grouping the lanes whose visits and kept jump agree.
 */
#include "execution/Arranque.h"

#include "execution/Ejecutable.h"

std::uint32_t Repartir(std::uint32_t iGen, const EstadoCorrida* aEstados, const std::uint8_t* aOmitir,
                       const float* aPrevios, const float* aSalidas, std::uint32_t iNumValores,
                       Arranque* aArranques) {
  std::uint32_t iNumArranques = 0;
  Arranque* a = nullptr;
  float fAntes = 0.0f;
  for (std::uint32_t k = 0; k < iNumValores; ++k) {
    if (aOmitir[k]) {
      // Only samples before the first lane can be summed here; later ones follow results that are
      // not known until the lanes run.
      if (a == nullptr) fAntes = SumarAproximacion(fAntes, aPrevios[k], aSalidas[k]);
      continue;
    }
    if (a == nullptr || a->iNum == kCarriles) {
      a = &aArranques[iNumArranques++];
      *a = Arranque{};
      a->iGen = iGen;
      a->fAntes = iNumArranques == 1 ? fAntes : 0.0f;
    }
    const std::uint32_t l = a->iNum++;
    const EstadoCorrida& e = aEstados[k];
    a->aMuestras[l] = k;
    for (int v = 0; v < 4; ++v) {
      a->aVariables[v][l] = e.aVariables[v];
      a->aVuelta[v][l] = e.aVariablesVuelta[v];
    }
    std::uint32_t g = 0;
    while (g < a->iNumGrupos) {
      const Arranque::Grupo& o = a->aGrupos[g];
      if (o.iVisitas == e.iVisitas && o.iVisitasVuelta == e.iVisitasVuelta && o.iGenVuelta == e.iGenVuelta)
        break;
      ++g;
    }
    if (g == a->iNumGrupos) a->aGrupos[a->iNumGrupos++] = {0, e.iVisitas, e.iVisitasVuelta, e.iGenVuelta};
    // If lanes 0 and 2 agree and lane 1 does not, the masks end as 5 and 2.
    a->aGrupos[g].iMascara |= 1u << l;
  }
  return iNumArranques;
}
