// The working candidate: a program of genes, its compiled expressions and its
// expression generator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "candidates/Gen.h"
#include "candidates/GeneradorExpresion.h"
#include "execution/Codigo.h"
#include "execution/Expresion.h"
#include "execution/Programa.h"

// Longest listing: the head, 66 conditional genes with two-digit numbers and
// 129-character expressions ("66: if( W = " E " ) goto 66;\n"), the tail, NUL.
constexpr std::size_t kTamLineaGenMax = 4 + 4 + 4 + 129 + 8 + 2 + 2;
constexpr std::size_t kTamListado = 47 + kMaxGenes * kTamLineaGenMax + 12 + 1;

struct SerVivo {
  Gen aGenes[kRanuras];                // genes 1..iNumGenes
  Expresion aExpresiones[kRanuras];    // compiled form of each gene's text
  GeneradorExpresion oGenerador;
  std::uint32_t iNumGenes;             // 0..66
  std::uint32_t iNumCiclos;            // gene visits allowed in one run
  // What a run executes for each gene. A gene whose text changed since its
  // expression was last compiled is compiled at its first visit, so genes no
  // run reaches cost nothing.
  Codigo aCodigos[kRanuras];

  static void Sembrar();    // seed from the clock
  static void Resembrar();  // seed with the source's own next draw

  // The fourteen settings in the order of the settings keys:
  // iPosibIf, iPosibSet, iPosW, iPosX, iPosY, iPosZ, iPosIg, iPosMay, iPosMen,
  // iPosDif, iLongExpr, iPosibX, iPosibP, iPosibN.
  void GenerarPrograma(std::uint8_t bAleatorio, std::uint32_t iCantidad, std::uint32_t iPosibIf,
                       std::uint32_t iPosibSet, std::uint32_t iPosW, std::uint32_t iPosX,
                       std::uint32_t iPosY, std::uint32_t iPosZ, std::uint32_t iPosIg,
                       std::uint32_t iPosMay, std::uint32_t iPosMen, std::uint32_t iPosDif,
                       std::uint32_t iLongExpr, std::uint32_t iPosibX, std::uint32_t iPosibP,
                       std::uint32_t iPosibN);
  void GenerarGen(std::uint32_t iGen, std::uint32_t iNumGenes, std::uint32_t iPosibIf,
                  std::uint32_t iPosibSet, std::uint32_t iPosW, std::uint32_t iPosX,
                  std::uint32_t iPosY, std::uint32_t iPosZ, std::uint32_t iPosIg,
                  std::uint32_t iPosMay, std::uint32_t iPosMen, std::uint32_t iPosDif,
                  std::uint32_t iLongExpr, std::uint32_t iPosibX, std::uint32_t iPosibP,
                  std::uint32_t iPosibN);
  void MutarGen(std::uint32_t iGen, std::uint32_t iNumGenes, std::uint32_t iLongExpr,
                std::uint32_t iPosibX, std::uint32_t iPosibP, std::uint32_t iPosibN);

  // Normalises every gene text in place, as compiling does, and readies each
  // changed one to be compiled when a run first reaches it.
  void Compilar();
  float Ejecutar(float fX);

  // Writes the C-like listing into sListado, never more than iTam bytes.
  void Listar(char* sListado, std::size_t iTam = kTamListado) const;
};
