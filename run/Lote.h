// A batch: K independent runs of the same settings, J at a time. Each run is
// a child process in a folder of its own, corrida-001/, corrida-002/, ...,
// with a seed of its own, and does there exactly what "tazel12 --semilla N"
// does alone; the batch only starts them, watches them, stops them and sums
// them up.
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/Opciones.h"

constexpr const char* kFormatoCarpeta = "corrida-%03u";  // run 1 is corrida-001

// The first seed of a batch without --semilla, from the clock and the
// process; the runs take it and the seeds after it.
std::uint32_t SemillaDeLote();

// Processors this process may run on: the default number of runs at a time.
std::uint32_t Nucleos();

// Runs the batch that oOpciones describe (iCorridas at least 1) in the working
// folder. The table of the runs and the best run's listing go to pSalida, the
// status line to standard error when it is a terminal. Returns the exit
// status; a batch stopped by a signal ends by the same signal, after its
// table.
int Lote(const Opciones& oOpciones, std::FILE* pSalida);
