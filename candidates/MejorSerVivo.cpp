/*
 * Moves whole programs between the candidate and the saved best, genes 1 up to the count. Executed
 * flags are kept on the way in and cleared on the way back.
 */
#include "candidates/MejorSerVivo.h"

std::uint32_t MejorSerVivo::Guardar(const SerVivo& oSerVivo) {
  std::uint32_t iActivos = 0;
  for (std::uint32_t g = 1; g <= oSerVivo.iNumGenes; ++g) {
    aGenes[g].bEjecutado = oSerVivo.aGenes[g].bEjecutado;
    CopiarContenido(aGenes[g], oSerVivo.aGenes[g]);
    if (aGenes[g].bEjecutado == 1) ++iActivos;
  }
  iNumGenes = oSerVivo.iNumGenes;
  return iActivos;
}

void MejorSerVivo::Restaurar(SerVivo& oSerVivo) const {
  for (std::uint32_t g = 1; g <= iNumGenes; ++g) {
    CopiarContenido(oSerVivo.aGenes[g], aGenes[g]);
    oSerVivo.aGenes[g].bEjecutado = 0;
  }
  oSerVivo.iNumGenes = iNumGenes;
}

void MejorSerVivo::Restaurar(SerVivo& oSerVivo, std::uint32_t iCambiado) const {
  if (iCambiado == 0) {
    Restaurar(oSerVivo);
    return;
  }
  // A gene past the saved count needs no copy, as the count restored below leaves it out.
  if (iCambiado <= iNumGenes) CopiarContenido(oSerVivo.aGenes[iCambiado], aGenes[iCambiado]);
  for (std::uint32_t g = 1; g <= iNumGenes; ++g) oSerVivo.aGenes[g].bEjecutado = 0;
  oSerVivo.iNumGenes = iNumGenes;
}
