// One instruction of a candidate program.
#pragma once

#include <cstdint>

#include "execution/Expresion.h"
#include "execution/Ejecutable.h"

constexpr std::size_t kTamExpresionGen = kTamFuente;  // 130 characters and the NUL

struct Gen {
  std::uint8_t bEjecutado;               // 1 once a run of this evaluation reached it
  char cTipo;                            // "S" assignment, "I" conditional jump
  char cVariable;                        // "W", "X", "Y" or "Z": assigned or compared
  char cComparador;                      // "=", ">", "<" or "!" (only "I" uses it)
  char cVarExpr;                         // variable that "x" stands for in the expression
  char sExpresion[kTamExpresionGen];     // expression text
  std::uint32_t iSalto;                  // next gene when the jump is taken; 0 ends the run
};

// The gene content: everything but the executed flag.
inline void CopiarContenido(Gen& oDestino, const Gen& oOrigen) {
  oDestino.cTipo = oOrigen.cTipo;
  oDestino.cVariable = oOrigen.cVariable;
  oDestino.cComparador = oOrigen.cComparador;
  oDestino.cVarExpr = oOrigen.cVarExpr;
  std::size_t i = 0;
  while ((oDestino.sExpresion[i] = oOrigen.sExpresion[i]) != '\0' && i + 1 < kTamExpresionGen) ++i;
  oDestino.sExpresion[kTamExpresionGen - 1] = '\0';
  oDestino.iSalto = oOrigen.iSalto;
}
