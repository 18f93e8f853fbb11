// tazel12-grafico: reads the last run of a results file back, runs its best
// program again with the search's own interpreter, and draws both as an SVG
// picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "candidates/Gen.h"
#include "run/Serie.h"

namespace grafico {

// Exit statuses of the command, as its usage text lists them.
constexpr int kBien = 0;
constexpr int kUso = 1;             // wrong arguments
constexpr int kSinLectura = 2;      // the results file cannot be read
constexpr int kNoEsResultados = 3;  // not a results file, or its last run is damaged
constexpr int kSinMejoras = 4;      // the last run holds no improvement
constexpr int kSinEscritura = 5;    // the picture cannot be written

struct Mejora {
  std::uint32_t iFase;     // 1..5: the phase whose banner came before it
  std::uint32_t iIntento;  // attempt number within the phase, as logged
  std::uint64_t iPasada;   // attempts of the run up to this one, all phases counted
  double dAprox;           // the fitness as logged
  std::string sAprox;      // its text, six decimals
};

struct Corrida {
  std::string sEntrada;              // series texts as the header repeats them
  std::string sSalidas;
  Serie oEntrada{};                  // the same, parsed as the search parses them
  Serie oSalidas{};
  std::uint32_t iNumCiclos = 0;      // cycle limit of one program run
  std::uint32_t aLongitudes[6] = {};  // phase lengths, phases 1..5
  std::vector<Mejora> aMejoras;      // in the order of the file
  std::vector<std::string> aListado;  // gene lines of the last improvement's listing
  std::uint32_t iUltimaFase = 0;     // phase of the last banner before TERMINO
  bool bTerminada = false;           // the run reached its TERMINO banner
};

// The attempt of phase iFase numbered iIntento, counted from the start of the
// run: phase 1 makes attempts 1..L1, each later phase attempts 0..L.
std::uint64_t Pasada(const std::uint32_t (&aLongitudes)[6], std::uint32_t iFase,
                     std::uint32_t iIntento);

// A text that is valid UTF-8 with some byte above 127 (a results file that
// was converted) comes back as Latin-1; any other text is returned as it is.
std::string ALatin1(const std::string& sTexto);

// Fills oCorrida from the last run of a results file. kBien, or a status with
// a one-line reason in sMotivo.
int LeerCorrida(const std::string& sTexto, Corrida& oCorrida, std::string& sMotivo);

// One gene line of a listing, "n: V = E;" or "n: if( V K E ) goto T;", back
// into a gene. false with a reason when the line is no such gene line.
bool LeerGen(const std::string& sLinea, std::uint32_t iNumero, Gen& oGen, std::string& sMotivo);
bool LeerGenes(const std::vector<std::string>& aLineas, std::vector<Gen>& aGenes,
               std::string& sMotivo);

// The program's result for every input value, and the fitness the search
// would give it, computed as the search computes both.
struct Ejecucion {
  std::vector<float> aResultados;
  float fAprox = 0.0f;
};
Ejecucion Ejecutar(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos, const Serie& oEntrada,
                   const Serie& oSalidas);

// The whole picture. sNombre is the results file's name, shown in the title.
std::string Svg(const Corrida& oCorrida, const Ejecucion& oEjecucion, const std::string& sNombre);

// The command: arguments as main gets them; the usage text of -h goes to
// pSalida, messages to pError. Returns the exit status.
int Principal(int argc, const char* const* argv, std::FILE* pSalida, std::FILE* pError);

}  // namespace grafico
