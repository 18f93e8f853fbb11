// Machine code for a whole candidate program, made from the genes' steps once
// a program has been run often enough to pay for it. A run through it gives
// what the interpreter gives, to the bit; a gene without steps yet hands the
// run back to the interpreter before its visit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "execution/Codigo.h"

#if defined(__x86_64__) && defined(__linux__)
#define TAZEL12_MAQUINA 1
#else
#define TAZEL12_MAQUINA 0
#endif

// Where a run through the machine code stopped.
struct SalidaMaquina {
  float aVariables[4];     // W, X, Y, Z when the interpreter is to go on
  float fResultado;        // the run's result when it ended
  std::uint32_t iRelleno;  // keeps iVisitas on 8 bytes
  std::uint64_t iVisitas;  // visits so far when the interpreter is to go on
};

// pBanderas is the executed flag of gene 0; gene j's is j * iPasoBandera
// bytes further on. Returns 0 when the run ended, with its result in
// pSalida->fResultado, or the gene that the interpreter visits next.
using FuncionMaquina = std::uint32_t (*)(std::uint8_t* pBanderas, float fX,
                                          std::uint64_t iLimite, SalidaMaquina* pSalida);

struct Maquina {
  // Visits that the interpreter makes for one program before its machine
  // code is made. Tests change it.
  static std::uint64_t iUmbral;

  // A mark that no other compiled program of this process has.
  static std::uint64_t NuevoSello();
  // The code of the program marked iSello, if this thread made it last.
  static FuncionMaquina Buscar(std::uint64_t iSello) {
    return iSello != 0 && iSello == iSelloActual ? pFuncionActual : nullptr;
  }
  // Makes the code of genes 1..iNumGenes from their steps and final steps,
  // in place of this thread's earlier code. nullptr when the machine cannot
  // hold code, or the program does not fit.
  static FuncionMaquina Generar(std::uint64_t iSello, const Codigo* aCodigos,
                                std::uint32_t iNumGenes, std::size_t iPasoBandera);
  // This thread runs no code any more.
  static void Olvidar() {
    iSelloActual = 0;
    pFuncionActual = nullptr;
  }

 private:
  // Each thread has its own code, of one program at a time.
  static inline thread_local std::uint64_t iSelloActual = 0;
  static inline thread_local FuncionMaquina pFuncionActual = nullptr;
};
