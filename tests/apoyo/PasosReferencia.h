// The way from an expression text to steps before the one-pass compiler,
// kept for the tests as its reference: the text compiled into an
// Expresion's rows (Aplanar, AjustarSignos, Separar and the constant rows
// folded by Plegar), then the rows that read x translated, in the order of
// their numbers, into steps.
#pragma once

#include <memory>

#include "execution/Compilador.h"
#include "execution/Expresion.h"

namespace referencia {

// The steps of a normalised text into aPasos (room for kMaxPasosExpresion):
// how many, or -1 when every evaluation fails.
inline int PasosDeTexto(const char* sTexto, PasoCodigo* aPasos) {
  auto pExpr = std::make_unique<Expresion>();
  const Expresion& e = *pExpr;
  pExpr->CompilarNormalizado(sTexto);
  if (e.bInvalida || e.bSiempreError) return -1;
  EmisorPasos oEmisor(aPasos, kMaxPasosExpresion);
  bool aVariable[kMaxFilas] = {};
  for (int v = 0; v < e.iNumVariables; ++v) {
    const int s = e.aVariables[v];
    if (e.aFalla[s]) return -1;
    OperandoPaso aOperandos[kMaxOperandos];
    for (int g = 0; g <= e.aNumOperadores[s]; ++g) {
      const int iBanco = e.aIndices[s][g];
      OperandoPaso& o = aOperandos[g];
      if (iBanco == Expresion::kBancoX) {
        o = {Fuente::kX, 0, 0.0f};
      } else if (iBanco == Expresion::kBancoY) {
        o = {Fuente::kK, 0, 0.0f};  // a run always evaluates with y = 0
      } else if (iBanco >= Expresion::kBancoSub && iBanco < Expresion::kBancoDigito &&
                 aVariable[iBanco - Expresion::kBancoSub]) {
        o = {Fuente::kR, static_cast<std::uint8_t>(iBanco - Expresion::kBancoSub), 0.0f};
      } else {
        o = {Fuente::kK, 0, e.aBanco[iBanco]};  // a digit, or a row computed when compiling
      }
    }
    oEmisor.Fila(s == e.cUltimaSub, aOperandos, e.aOperadores[s], e.aNumOperadores[s]);
    if (s != e.cUltimaSub) oEmisor.Guardar(s);
    aVariable[s] = true;
  }
  if (!aVariable[e.cUltimaSub]) oEmisor.Resultado(e.aResultados[e.cUltimaSub]);
  return oEmisor.Fin();
}

}  // namespace referencia
