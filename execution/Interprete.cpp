// Compiling and running a candidate program.
#include <cmath>
#include <cstdint>

#include "candidates/SerVivo.h"

namespace {

// "W", "X", "Y", "Z" are slots 0..3 of the run's variables.
inline unsigned Ranura(char cVariable) { return static_cast<unsigned>(cVariable - 'W') & 3u; }

}  // namespace

void SerVivo::Compilar() {
  for (std::uint32_t j = 1; j <= iNumGenes; ++j) {
    char* sTexto = aGenes[j].sExpresion;
    Expresion& oExpr = aExpresiones[j];
    aPendientes[j] = !oExpr.Vigente(sTexto);
    if (aPendientes[j]) Expresion::Normalizar(sTexto);
    oExpr.bError = 0;
  }
}

float SerVivo::Ejecutar(float fX) {
  float aVariables[4] = {0.0f, fX, 0.0f, 0.0f};
  std::uint32_t j = 1;
  // 64 bits, so that even a limit of 4294967295 visits is reached.
  std::uint64_t iVisitas = 0;
  const std::uint32_t n = iNumGenes;
  const std::uint64_t iLimite = iNumCiclos;
  // Genes run from 1 to n; falling past n, or jumping to 0 or beyond n, ends
  // the run with Y.
  while (j <= n) {
    Gen& oGen = aGenes[j];
    ++iVisitas;
    oGen.bEjecutado = 1;  // also the gene whose visit breaks the limit
    if (iVisitas > iLimite) return kPenalizacion;
    Expresion& oExpr = aExpresiones[j];
    if (aPendientes[j]) {
      oExpr.CompilarNormalizado(oGen.sExpresion);
      aPendientes[j] = 0;
    }
    const float f = oExpr.Evaluar(aVariables[Ranura(oGen.cVarExpr)], 0.0f);
    // Every failure of a run is this one value: a division by zero, a value
    // out of range, not a number.
    // |f| < 9999999 is false for a NaN as well.
    if (oExpr.bError || !(std::fabs(f) < kPenalizacion)) return kPenalizacion;
    if (oGen.cTipo == 'S') {
      aVariables[Ranura(oGen.cVariable)] = f;
      ++j;
      continue;
    }
    const float v = aVariables[Ranura(oGen.cVariable)];
    bool bSalta = false;
    switch (oGen.cComparador) {  // ORDER COMPARADOR
      case '=': bSalta = v == f; break;
      case '!': bSalta = v != f; break;
      case '<': bSalta = v < f; break;
      case '>': bSalta = v > f; break;
      default: break;
    }
    j = bSalta ? oGen.iSalto : j + 1;
    if (j == 0) break;
  }
  return aVariables[Ranura('Y')];
}
