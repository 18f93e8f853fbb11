// One instruction of a candidate program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
  oDestino.iSalto = oOrigen.iSalto;
  constexpr std::uint64_t kUnos = 0x0101010101010101u;
  std::size_t i = 0;
  for (; i + 8 < kTamExpresionGen; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, oOrigen.sExpresion + i, 8);
    std::memcpy(oDestino.sExpresion + i, &w, 8);
    if (((w - kUnos) & ~w & (kUnos * 0x80)) != 0) {  // a zero byte in w
      oDestino.sExpresion[kTamExpresionGen - 1] = '\0';
      return;
    }
  }
  while (i + 1 < kTamExpresionGen && (oDestino.sExpresion[i] = oOrigen.sExpresion[i]) != '\0') ++i;
  oDestino.sExpresion[kTamExpresionGen - 1] = '\0';
}
