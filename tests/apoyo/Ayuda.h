// Helpers shared by the tests.
#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace ayuda {

// The size a file of this process may grow to (RLIMIT_FSIZE, as `ulimit -f`
// sets it). A test that must write more cannot run under a lower limit.
inline std::uintmax_t LimiteDeArchivo() {
  rlimit oLimite{};
  if (getrlimit(RLIMIT_FSIZE, &oLimite) != 0 || oLimite.rlim_cur == RLIM_INFINITY)
    return UINTMAX_MAX;
  return oLimite.rlim_cur;
}

}  // namespace ayuda
