// Where a run stands as it reaches a gene for the first time: all that the
// rest of the run depends on besides the program. The run of a program that
// differs from the run's program in that gene alone reaches it in the same
// state, and goes on from there as if it had run from the start.
#pragma once

#include <cstdint>

struct EstadoCorrida {
  float aVariables[4];
  float aVariablesVuelta[4];     // at the kept jump back (the loop check)
  std::uint32_t iVisitas;        // the run's visits before this one
  std::uint32_t iVisitasVuelta;  // the run's visits at the kept jump back; 0: none kept
  std::uint32_t iGenVuelta;      // the gene that jump went to
};
