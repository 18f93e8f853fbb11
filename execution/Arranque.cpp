#include "execution/Arranque.h"

std::uint32_t Repartir(std::uint32_t iGen, const EstadoCorrida* aEstados, const std::uint8_t* aOmitir,
                       std::uint32_t iNumValores, Arranque* aArranques) {
  std::uint32_t iNumArranques = 0;
  Arranque* a = nullptr;
  for (std::uint32_t k = 0; k < iNumValores; ++k) {
    if (aOmitir[k]) continue;
    if (a == nullptr || a->iNum == kCarriles) {
      a = &aArranques[iNumArranques++];
      *a = Arranque{};
      a->iGen = iGen;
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
    a->aGrupos[g].iMascara |= 1u << l;
  }
  return iNumArranques;
}
