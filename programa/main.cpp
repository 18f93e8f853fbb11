#include <csignal>
#include <cstdio>

#include "programa/Programa.h"

int main(int argc, char** argv) {
  // Past the file size limit a write fails with EFBIG, which the command
  // reports, instead of the signal ending it silently.
  std::signal(SIGXFSZ, SIG_IGN);
  return programa::Principal(argc, argv, stdin, stdout, stderr);
}
