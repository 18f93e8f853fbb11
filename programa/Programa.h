// tazel12-programa: the program a search found, taken from its results file,
// shown, run on new inputs through the search's own interpreter, or written
// as C that computes the same bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "candidates/Gen.h"
#include "grafico/Grafico.h"

namespace programa {

// Exit statuses of the command, as its usage text lists them.
constexpr int kBien = grafico::kBien;
constexpr int kUso = grafico::kUso;                        // wrong arguments
constexpr int kSinLectura = grafico::kSinLectura;          // a results file cannot be read
constexpr int kNoEsResultados = grafico::kNoEsResultados;  // not a results file, or a damaged run
constexpr int kSinMejoras = grafico::kSinMejoras;          // no improvement, or none of that number
constexpr int kSinEscritura = 5;                           // standard output cannot be written
constexpr int kEntradaIlegible = 6;                        // an input value cannot be read

// Characters of one input line, its end included; a longer one is refused.
constexpr std::size_t kMaxLinea = 4096;

// What the C of a program calls the penalty and the zero-divisor test.
inline constexpr const char* kFalloC = "FSV_FALLO";
inline constexpr const char* kNuloC = "fsv_nulo";

// One gene's expression as C, from its compiled form: the statements that
// compute its value from the variable that "x" stands for, exactly as the
// search's evaluator does, and return kFalloC where it fails.
struct ExpresionC {
  bool bFalla = false;                   // every evaluation fails
  bool bConstante = false;               // the value is fConstante at every evaluation
  float fConstante = 0.0f;
  std::vector<std::string> aSentencias;  // group values and divisor checks, in order
  std::string sValor;                    // the value, a float expression
  bool bNulo = false;                    // the statements call kNuloC
  bool bMath = false;                    // the text names INFINITY or NAN
  bool bLeeX = false;                    // the text names the variable
};
ExpresionC TraducirExpresion(const char* sTexto, char cVariable);

// The program's own words, a Latin-1 text, in plain ASCII: letters without
// their accents, guillemets as quotes. The C file is ASCII, the same bytes
// whatever the terminal's character set; only a file name goes as it is.
std::string EnAscii(const std::string& sLatin1);

// A whole C99 source file that defines float fSerVivo(float X) for these
// genes under this cycle limit; with bMain also a main that reads inputs one
// a line and prints each with its result, as --evaluar does. aListado holds
// the gene lines of the listing, shown beside each gene; aCabecera the lines
// of the opening comment, already in ASCII but for a file name.
std::string ExportarC(const std::vector<Gen>& aGenes, const std::vector<std::string>& aListado,
                      std::uint32_t iNumCiclos, bool bMain, const std::vector<std::string>& aCabecera);

// One input value: the whole text, spaces around it aside, as strtof reads a
// float. false when it is no such text; bVacia when it holds only spaces.
bool LeerEntrada(const char* sTexto, float& fValor, bool& bVacia);

// The line --evaluar prints for an input and its result.
std::string LineaEvaluada(float fEntrada, float fResultado);

// The command: arguments as main gets them, inputs from pEntrada. Returns the
// exit status.
int Principal(int argc, const char* const* argv, std::FILE* pEntrada, std::FILE* pSalida,
              std::FILE* pError);

}  // namespace programa
