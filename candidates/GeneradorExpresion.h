// Random expression texts and their point mutation.
#pragma once

#include <cstdint>

#include "candidates/Azar.h"

constexpr int kTamTemporal = 136;
constexpr int kNumSimbolos = 100;
constexpr std::uint32_t kMaxLongExpr = 87;  // longest text 2*43+43 = 129 characters
constexpr int kMaxAbiertos = 20;            // parentheses open at once
constexpr int kLimpiaTemporal = 130;        // scratch characters a generated text may use

struct GeneradorExpresion {
  char sTemporal[kTamTemporal];        // the text last generated or mutated
  char sSimbolos[kNumSimbolos + 1];    // "x", then digits, then "(" and ")"
  std::uint8_t bTablaCreada;           // CrearTabla has succeeded once
  // sSimbolos[v % 100] for every draw v, so that a draw's symbol is one
  // load: generation takes one for each of some 20 draws a text.
  char aPorTirada[azar::kNumValores];

  // Note the order: digits, variable, parentheses. 1 when built, -1 when the
  // three do not sum to 100 (the table is then left as it was).
  std::int32_t CrearTabla(std::uint32_t iPosibN, std::uint32_t iPosibX, std::uint32_t iPosibP);
  void Generar(std::uint32_t iLongMax, std::uint32_t iPosibX, std::uint32_t iPosibP,
               std::uint32_t iPosibN);
  // Generar into sDestino (room for 130 characters), such as a gene's text.
  void GenerarEn(char* sDestino, std::uint32_t iLongMax, std::uint32_t iPosibX,
                 std::uint32_t iPosibP, std::uint32_t iPosibN) const;
  void Mutar(std::uint32_t iPosibX, std::uint32_t iPosibN);
};
