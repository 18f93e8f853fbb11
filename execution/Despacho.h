// How the steps of a gene's code reach one another in an interpreter: a
// function that holds a label l<Step> for every kind of step, and q, the
// step it is at.
#pragma once

#include "execution/Codigo.h"

// Computed goto where the compiler has it; with TAZEL12_SWITCH, and on other
// compilers, the same steps are reached through a plain switch.
#if defined(__GNUC__) && !defined(TAZEL12_SWITCH)
#define TAZEL12_GOTO_CALCULADO 1
#else
#define TAZEL12_GOTO_CALCULADO 0
#endif

// Each step jumps straight to the next one's code through the table, so that
// every kind of step has its own indirect jump for the processor to predict.
#if TAZEL12_GOTO_CALCULADO
#define TAZEL12_ETIQUETA(n) &&l##n,
#define TAZEL12_TABLA_DE_PASOS() \
  static const void* const kEtiquetas[] = {TAZEL12_PASOS(TAZEL12_ETIQUETA)}
#define TAZEL12_SALTAR() goto* kEtiquetas[static_cast<int>(q->eTipo)]
#else
#define TAZEL12_TABLA_DE_PASOS() static_assert(true)
#define TAZEL12_SALTAR() goto lDespachar
#endif
#define TAZEL12_SEGUIR() \
  do {                   \
    ++q;                 \
    TAZEL12_SALTAR();    \
  } while (0)
// Without computed goto, the label lDespachar goes to q's step; a kind of
// step it does not know does what comes after.
#define TAZEL12_CASO(n) \
  case Paso::n:         \
    goto l##n;
#define TAZEL12_DESPACHAR(...)                  \
  lDespachar:                                   \
  switch (q->eTipo) { TAZEL12_PASOS(TAZEL12_CASO) } \
  __VA_ARGS__
