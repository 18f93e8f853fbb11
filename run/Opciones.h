// The command line of tazel12. With no arguments the program is the search
// it has always been; every option only adds to it.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr const char* kVersion = "tazel12 1.0";

constexpr std::uint32_t kMaxCorridas = 999;  // runs of one batch: folder names keep three digits

struct Opciones {
  bool bEstricto = false;        // every warning about the settings refuses them
  bool bSemilla = false;         // --semilla: every seeding takes iSemilla for the clock's seconds
  std::uint32_t iSemilla = 0;    // the seed, or with --corridas the first run's seed
  std::uint32_t iCorridas = 0;   // --corridas: runs of a batch, 1..kMaxCorridas; 0 for one run here
  std::uint32_t iHilos = 0;      // --hilos: runs of a batch at a time, 1..kMaxCorridas; 0 for one a core
  bool bHasta = false;           // --hasta: the run ends once its best fitness is at most fHasta
  float fHasta = 0.0f;           // 0 or more
  double dTiempo = 0.0;          // --tiempo: seconds the run (or the batch) may take; 0 for no limit
};

// Fills oOpciones from argv. Returns -1 when the search is to run, or the exit
// status of a command line that ends here: 0 after --help or --version
// (written to pSalida), 2 after one line on pError about a bad option or
// value, 3 when pSalida could not take the text.
int LeerOpciones(int argc, const char* const* argv, Opciones& oOpciones, std::FILE* pSalida,
                 std::FILE* pError);

// 0 when everything written to pSalida reached it; otherwise one line on
// pError and the status of an output that could not be written.
int Escrita(std::FILE* pSalida, std::FILE* pError);
