// The settings record, its reader, and the two results-file operations.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "run/Avisos.h"

struct iovec;

constexpr std::size_t kTamLeida = 298;      // one line read: 297 characters and the NUL
constexpr std::size_t kMaxLinea = 296;      // characters of a line before its line end
constexpr std::size_t kMaxClaveValor = 199;  // characters of a key or a value
constexpr std::size_t kTamSerieTexto = 200;
constexpr std::size_t kTamArchResult = 52;

// Exit statuses of the program.
constexpr int kSalidaTermino = 1;      // the search ended with "TERMINO"
constexpr int kSalidaAjustes = 2;      // settings file missing or settings refused
constexpr int kSalidaResultados = 3;   // results file could not be opened or written

enum class Lectura { kCorrecta, kSinArchivo, kFueraDeLimite };

constexpr std::uint32_t kMaxPorcentaje = 100;

struct Parametros {
  std::uint32_t iPosibIf;       // % of new genes with differing variables that become jumps
  std::uint32_t iPosibSet;      // printed only
  std::uint32_t iPosW;          // % weight of W for gene variables
  std::uint32_t iPosX;          // % weight of X
  std::uint32_t iPosY;          // % weight of Y
  std::uint32_t iPosZ;          // printed only: Z takes what the others leave
  std::uint32_t iPosIg;         // % weight of "="
  std::uint32_t iPosMay;        // % weight of ">"
  std::uint32_t iPosMen;        // % weight of "<"
  std::uint32_t iPosDif;        // printed only: "!" takes what the others leave
  std::uint32_t iLongExpr;      // length limit of program expressions (0..87)
  std::uint32_t iPosibX;        // % of "x" in the symbol table
  std::uint32_t iPosibP;        // % of parentheses
  std::uint32_t iPosibN;        // % of digits; the three sum to 100
  std::uint32_t iNumCiclos;     // gene visits allowed in one run of a program
  std::uint32_t iNumIntentos;   // stored, never read
  std::uint32_t iGeneraSimple;  // attempt bound of phase 1
  std::uint32_t iMutaSimple;    // phase 2
  std::uint32_t iGeneraAzar;    // phase 3
  std::uint32_t iMutaTodoGen;   // phase 4
  std::uint32_t iMutaParcGen;   // phase 5
  std::uint32_t iNumInstMin;    // least gene count of a phase-3 program
  std::uint32_t iNumInstMax;    // phase-3 gene counts stay below this (at most 67)
  char sEntrada[kTamSerieTexto];    // input series text
  char sSalidas[kTamSerieTexto];    // target series text
  char sArchResult[kTamArchResult]; // results file name

  // Fills the record from the settings file. A missing file prints the
  // specified message on standard output; a line beyond the limits prints one
  // message on standard error naming it. Neither writes past a field. With
  // pAvisos, lines that are no setting, unknown keys, numbers with stray
  // text, texts that the removal of spaces changes and a mark of the
  // encoding before the first line are warned about, and the line of every
  // key is kept.
  Lectura Leer(const char* sArchivo = kArchivoAjustes, Avisos* pAvisos = nullptr);

  // The warnings about the values, once the whole file is read: keys it does
  // not name, the series texts, a cycle limit of 0, percentages above 100.
  void Advertir(Avisos& oAvisos) const;

  // Both append one whole entry to the results file with a single write.
  // false (after a message on standard error) when the file cannot be opened
  // or written. sNota, when not empty, follows the header in the same write.
  bool EscribirEncabezado(const char* sNota = "") const;
  bool Registrar(std::int32_t iTipo, const char* sTexto, std::int32_t iIntento,
                 float fAprox) const;
};

// The call that appends an entry: writev, unless a test puts in one that
// stops halfway (nullptr puts writev back).
using FuncionAnexar = ssize_t (*)(int iFd, const iovec* aPartes, int iPartes);
void FijarAnexar(FuncionAnexar pfAnexar);

// The ctime-style local date text with a two-digit day, line end included.
void TextoFecha(std::int64_t iSegundos, char (&sFecha)[64]);
