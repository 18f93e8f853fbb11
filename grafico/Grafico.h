// tazel12-grafico: reads a run of a results file back, runs its best program
// again with the search's own interpreter, and draws both as an SVG picture.
// tazel12-programa reads results files through the same reader.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "candidates/Gen.h"
#include "run/Registro.h"
#include "run/Serie.h"

struct SerVivo;

namespace grafico {

// Exit statuses of the command, as its usage text lists them.
constexpr int kBien = 0;
constexpr int kUso = 1;             // wrong arguments
constexpr int kSinLectura = 2;      // the results file cannot be read
constexpr int kNoEsResultados = 3;  // not a results file, or its run is damaged
constexpr int kSinMejoras = 4;      // the run holds no improvement, or there is no such run
constexpr int kSinEscritura = 5;    // the picture, or standard output, cannot be written

struct Mejora {
  std::uint32_t iFase;     // 1..5: the phase whose banner came before it
  std::uint32_t iIntento;  // attempt number within the phase, as logged
  std::uint64_t iPasada;   // attempts of the run up to this one, all phases counted
  double dAprox;           // the fitness as logged
  std::string sAprox;      // its text, six decimals
  std::vector<std::string> aListado;  // gene lines of its listing
  std::string sFalla;      // why the listing cannot be read back; empty when it can
};

struct Corrida {
  std::string sEntrada;              // series texts as the header repeats them
  std::string sSalidas;
  Serie oEntrada{};                  // the same, parsed as the search parses them
  Serie oSalidas{};
  std::uint32_t iNumCiclos = 0;      // cycle limit of one program run
  std::uint32_t aLongitudes[kNumFases + 1] = {};  // phase lengths, phases 1..5
  bool bSemilla = false;             // the run was started with a seed of its own
  std::uint32_t iSemilla = 0;        // that seed
  std::vector<Mejora> aMejoras;      // in the order of the file
  std::uint32_t iUltimaFase = 0;     // phase of the last banner before TERMINO
  bool bTerminada = false;           // the run reached its TERMINO banner
  std::uint32_t iNumero = 0;         // 1..iCorridas: which run of its file; 0 when
                                     // the file has no run of the number asked for
  std::uint32_t iCorridas = 0;       // runs in the file; 0 when it is no results file

  // The run came to its TERMINO by itself: after the whole of phase 5, or of
  // phase 3 when that found no program of more than one gene. A TERMINO
  // elsewhere, or after a phase of -1, ends a run stopped on request.
  bool AcaboSola() const;
  // Attempts of the whole run when it ended by itself, else as far as the
  // file tells.
  std::uint64_t Intentos() const;
};

// The attempt of phase iFase numbered iIntento, counted from the start of the
// run: phase 1 makes attempts 1..L1, each later phase attempts 0..L.
std::uint64_t Pasada(const std::uint32_t (&aLongitudes)[kNumFases + 1], std::uint32_t iFase,
                     std::uint32_t iIntento);

// A text that is valid UTF-8 with some byte above 127 (a results file that
// was converted) comes back as Latin-1; any other text is returned as it is.
std::string ALatin1(const std::string& sTexto);

// The whole file, as bytes; false with the cause in iErrno when it cannot be read.
bool LeerTodo(const std::string& sArchivo, std::string& sTexto, int& iErrno);

// The result of every failed run as the commands' texts write it.
inline std::string TextoPenalizacion() { return std::to_string(static_cast<long>(kPenalizacion)); }

// A Latin-1 text of the program's own words in the terminal's character set.
std::string ParaTerminal(const std::string& sLatin1);

// Fills oCorrida from one run of a results file: iCorrida 1, 2, ... counts
// from the first run of the file, -1, -2, ... from the last. kBien, or a status
// with a one-line reason in sMotivo (Latin-1, to follow the file's name).
int LeerCorrida(const std::string& sTexto, Corrida& oCorrida, std::string& sMotivo,
                std::int64_t iCorrida = -1);

// The genes of improvement iMejora (0-based) of the run. kBien, or
// kNoEsResultados with the reason.
int GenesDe(const Corrida& oCorrida, std::size_t iMejora, std::vector<Gen>& aGenes,
            std::string& sMotivo);

// One gene line of a listing, "n: V = E;" or "n: if( V K E ) goto T;", back
// into a gene. false with a reason when the line is no such gene line.
bool LeerGen(const std::string& sLinea, std::uint32_t iNumero, Gen& oGen, std::string& sMotivo);
bool LeerGenes(const std::vector<std::string>& aLineas, std::vector<Gen>& aGenes,
               std::string& sMotivo);

// A program read back, compiled once and run as the search runs it: each
// result the search's own interpreter gives under the cycle limit.
class Interprete {
 public:
  Interprete(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos);
  ~Interprete();
  float Ejecutar(float fX);

 private:
  std::unique_ptr<SerVivo> pSerVivo;
};

// The program's result for each input value, each a run of the search's own
// interpreter under the cycle limit.
std::vector<float> Resultados(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos,
                              const std::vector<float>& aEntradas);

// The fitness of these results against the targets, summed as the search sums it.
float Aproximacion(const std::vector<float>& aResultados, const Serie& oSalidas);

// The program's result for every input value, and the fitness the search
// would give it, computed as the search computes both.
struct Ejecucion {
  std::vector<float> aResultados;
  float fAprox = 0.0f;
};
Ejecucion Ejecutar(const std::vector<Gen>& aGenes, std::uint32_t iNumCiclos, const Serie& oEntrada,
                   const Serie& oSalidas);

// The estimated width in pixels of a Latin-1 text at a font size, generous
// enough for the common sans-serif fonts (or for monospace ones, or bold).
double AnchoTexto(const std::string& sTexto, double dTam, bool bMonoespaciado = false,
                  bool bNegrita = false);

// The whole picture of improvement iMejora (0-based) of the run, whose program
// is aGenes. sNombre is the results file's name, shown in the title.
std::string Svg(const Corrida& oCorrida, std::size_t iMejora, const std::vector<Gen>& aGenes,
                const Ejecucion& oEjecucion, const std::string& sNombre);

// The call that writes the picture: write, unless a test puts in another
// (nullptr puts write back).
using FuncionEscribir = ssize_t (*)(int iFd, const void* pDatos, std::size_t iTam);
void FijarEscribir(FuncionEscribir pfEscribir);

// The command: arguments as main gets them; the usage text of --ayuda goes to
// pSalida, messages to pError. Returns the exit status.
int Principal(int argc, const char* const* argv, std::FILE* pSalida, std::FILE* pError);

}  // namespace grafico
