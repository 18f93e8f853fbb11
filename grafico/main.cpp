#include <csignal>
#include <cstdio>

#include "grafico/Grafico.h"

int main(int argc, char** argv) {
  // Past the file size limit a write fails with EFBIG, which the command
  // reports and cleans up after, instead of the signal ending it silently.
  std::signal(SIGXFSZ, SIG_IGN);
  return grafico::Principal(argc, argv, stdout, stderr);
}
