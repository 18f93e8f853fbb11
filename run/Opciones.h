// The command line of tazel12. With no arguments the program is the search
// it has always been; every option only adds to it.
#pragma once

#include <cstdio>

constexpr const char* kVersion = "tazel12 1.0";

struct Opciones {
  bool bEstricto = false;  // every warning about the settings refuses them
};

// Fills oOpciones from argv. Returns -1 when the search is to run, or the exit
// status of a command line that ends here: 0 after --help or --version
// (written to pSalida), 2 after one line on pError about a bad option.
int LeerOpciones(int argc, const char* const* argv, Opciones& oOpciones, std::FILE* pSalida,
                 std::FILE* pError);
