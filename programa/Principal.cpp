// The command line of tazel12-programa.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "candidates/Listado.h"
#include "programa/Programa.h"
#include "run/Busqueda.h"
#include "run/Mensaje.h"

namespace programa {
namespace {

// Turns the arguments and one or more results files into a listing, evaluated inputs or C source.
// Principal calls Hacer, which has LeerOrden fill an Orden, loads each file into an Archivo, picks
// the run with the lowest final dAprox, rebuilds the genes of the improvement asked for and runs
// them once against the recorded figure. Evaluar, ExportarC or the plain listing then writes to
// pSalida, while messages go to pError. Exit statuses travel back as return values, and Principal
// replaces them when the output could not be written.
std::string TextoDeUso() {
  return "uso: tazel12-programa [opciones] ARCHIVO_DE_RESULTADOS... [-- VALOR...]\n"
    "\n"
    "Toma de un archivo de resultados de tazel12 el mejor programa de su \xFAltima\n"
    "corrida (la \xFAltima mejora antes del final) y lo muestra con su aproximaci\xF3n,\n"
    "lo ejecuta para otros valores de X con el mismo int\xE9rprete de la b\xFAsqueda, o\n"
    "lo escribe en C. Con varios archivos toma la mejor de sus \xFAltimas corridas y\n"
    "muestra antes una tabla con la de cada archivo.\n"
    "\n"
    "opciones (antes o despu\xE9s de los archivos):\n"
    "  --evaluar        ejecuta el programa para cada valor, uno por l\xEDnea de la\n"
    "                   entrada est\xE1ndar o los que siguen a --, y escribe cada uno\n"
    "                   con su resultado (" + grafico::TextoPenalizacion() + " donde falla)\n"
    "  --c              escribe en la salida un archivo C99 que define\n"
    "                   float fSerVivo(float X), con los mismos resultados, bit a\n"
    "                   bit, que la b\xFAsqueda; comp\xEDlelo con -ffp-contract=off\n"
    "  --main           con --c: tambi\xE9n una funci\xF3n main que hace lo que --evaluar\n"
    "  --mejora N       la mejora N de la corrida en lugar de la \xFAltima: 1 es la\n"
    "                   primera, -1 la \xFAltima, -2 la anterior\n"
    "  --corrida N      la corrida N de cada archivo en lugar de la \xFAltima: 1 es la\n"
    "                   primera, -1 la \xFAltima\n"
    "  --help, --ayuda  muestra este texto\n"
    "  --               lo que sigue son valores para --evaluar\n"
    "\n"
    "Un valor se lee como strtof lee un float (1.5, -3, 2e-3, inf, nan); cada uno\n"
    "se escribe con su resultado en una forma que se lee de nuevo igual.\n"
    "\n"
    "estado de salida:\n"
    "  0  hecho\n"
    "  1  argumentos equivocados\n"
    "  2  un archivo de resultados no se puede leer\n"
    "  3  no es un archivo de resultados de tazel12, o su corrida est\xE1 da\xF1" "ada\n"
    "  4  la corrida no tiene ninguna mejora, o no hay corrida o mejora de ese n\xFAmero\n"
    "  5  la salida no se puede escribir\n"
    "  6  un valor de entrada no se puede leer\n"
    "Con varios archivos, cada uno que no sirve da su aviso y el estado es el del\n"
    "primero de ellos; el programa se toma de los dem\xE1s.\n";
}

// LeerOrden fills this as it goes and checks the combinations only at the end, so it is complete
// only when that method returns -1. With neither bEvaluar nor bC set, Hacer shows the listing.
struct Orden {
  bool bEvaluar = false, bC = false, bMain = false;
  // Positions as Posicion reads them, never 0; the defaults take the last improvement of the last
  // run.
  std::int64_t iMejora = -1, iCorrida = -1;
  std::vector<std::string> aArchivos;
  // Kept apart from aValores because a "--" with nothing after it still means that standard input
  // is not read.
  bool bValores = false;  // the inputs follow "--"
  std::vector<std::string> aValores;
};

// Used for a negative number among the options and for a number where a file name was expected.
const char kValorSuelto[] =
    "tazel12-programa: \xAB%s\xBB no es ning\xFAn archivo ni opci\xF3n; los valores van tras --evaluar --\n";

// Asks only whether the text reads as a float; the value is dropped, and a blank text is not one.
bool EsValor(const std::string& s) {
  float f;
  bool bVacia;
  return LeerEntrada(s.c_str(), f, bVacia);
}

// A position: 1, 2, ... from the start, -1, -2, ... from the end.
bool Posicion(const char* s, std::int64_t& i) {
  // The whole text must be the number: "3x" leaves pFin on the x, and an overflow shows only in
  // errno, which is why it is cleared first. Leading blanks need their own test because strtoll
  // skips them. On failure i keeps its value.
  if (!*s) return false;
  char* pFin = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &pFin, 10);
  if (*pFin || errno || v == 0 || std::isspace(static_cast<unsigned char>(*s))) return false;
  i = v;
  return true;
}

// "--mejora" or "--corrida" when s is that option, alone or as "--mejora=N".
const char* ConNumero(const std::string& s) {
  // The character after the name decides: "--mejora" and "--mejora=3" match, "--mejoras" does not.
  // The caller uses the length of the returned name to find the value.
  for (const char* sNombre : {"--mejora", "--corrida"}) {
    const std::size_t n = std::strlen(sNombre);
    if (s.compare(0, n, sNombre) == 0 && (s.size() == n || s[n] == '=')) return sNombre;
  }
  return nullptr;
}

// -1 when the command goes on, else its exit status.
int LeerOrden(int argc, const char* const* argv, Orden& o, std::FILE* pSalida, std::FILE* pError) {
  // Each format given to this holds one %s; those with nothing to name end in it and get an empty
  // text. It returns the usage status, so a caller can report and leave in one statement.
  auto Mal = [&](const char* sFormato, const char* sArgumento = "") {
    mensaje::Escribir(pError, sFormato, sArgumento);
    return kUso;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    // Tested before the options, so that after "--" even "--help" or a second "--" is kept as a
    // value.
    if (o.bValores) {
      o.aValores.push_back(s);
      continue;
    }
    if (s == "--") {
      o.bValores = true;
      continue;
    }
    // Ends the reading at once: later arguments are not looked at and the checks on combinations
    // are not made.
    if (s == "--help" || s == "--ayuda" || s == "-h") {
      std::fputs(grafico::ParaTerminal(TextoDeUso()).c_str(), pSalida);
      return kBien;  // the caller checks that it was written
    }
    if (s == "--evaluar") {
      o.bEvaluar = true;
      continue;
    }
    if (s == "--c") {
      o.bC = true;
      continue;
    }
    if (s == "--main") {
      o.bMain = true;
      continue;
    }
    if (const char* sNombre = ConNumero(s)) {
      const std::size_t n = std::strlen(sNombre);
      // For "--mejora=3" the value starts 9 characters into the argument, after the name and the
      // equals sign. Otherwise the next argument is consumed here, so the -2 of "--mejora -2" is
      // not taken for an option. A missing value gives nullptr, and "--mejora=" an empty text that
      // Posicion refuses.
      const char* sValor = s.size() > n ? argv[i] + n + 1 : (i + 1 < argc ? argv[++i] : nullptr);
      // A reference to the field, so that Posicion writes straight into the order; when an option
      // is repeated, the last one holds.
      std::int64_t& iValor = std::strcmp(sNombre, "--mejora") == 0 ? o.iMejora : o.iCorrida;
      if (!sValor || !Posicion(sValor, iValor))
        return Mal("tazel12-programa: %s necesita un n\xFAmero distinto de 0 (1 la primera, -1 la \xFAltima)\n",
                   sNombre);
      continue;
    }
    // A lone "-" is not an option and goes on as a file name. Something like -3 or -inf gets the
    // hint about values instead of being called an unknown option.
    if (s.size() > 1 && s[0] == '-') {
      if (EsValor(s)) return Mal(kValorSuelto, s.c_str());
      return Mal("tazel12-programa: opci\xF3n desconocida \xAB%s\xBB; tazel12-programa --ayuda muestra el uso\n",
                 s.c_str());
    }
    if (s.empty()) return Mal("tazel12-programa: un argumento vac\xEDo no nombra ning\xFAn archivo%s\n", "");
    o.aArchivos.push_back(s);
  }
  // A value where a file name stands, most likely meant for --evaluar.
  for (const auto& sArchivo : o.aArchivos) {
    struct stat oEstado;
    // A file that really is named "3" passes, since only a name that does not exist is refused.
    // Other failures of stat are left for the reading of the file to report. errno is tested last
    // because it has a meaning only after stat has failed.
    if (EsValor(sArchivo) && ::stat(sArchivo.c_str(), &oEstado) != 0 && errno == ENOENT)
      return Mal(kValorSuelto, sArchivo.c_str());
  }
  // These checks wait until all arguments are read because the options may come in any order,
  // before or after the files.
  if (o.aArchivos.empty())
    return Mal("tazel12-programa: falta el archivo de resultados; tazel12-programa --ayuda muestra el uso%s\n", "");
  if (o.bEvaluar && o.bC) return Mal("tazel12-programa: --evaluar y --c no van juntos%s\n", "");
  if (o.bMain && !o.bC) return Mal("tazel12-programa: --main solo sirve con --c%s\n", "");
  if (o.bValores && !o.bEvaluar)
    return Mal("tazel12-programa: los valores tras -- solo sirven con --evaluar%s\n", "");
  return -1;
}

// One results file and the run taken from it.
struct Archivo {
  std::string sNombre;
  // Tabla and Hacer call oCorrida.aMejoras.back() when this is kBien, so that status must mean a
  // run with at least one improvement.
  int iEstado = kBien;
  grafico::Corrida oCorrida;
};

// Phases count from 1. A number outside the table, such as 0, takes the first name instead of
// reading beyond the array.
std::string NombreFase(std::uint32_t iFase) { return kNombresFase[iFase < 1 || iFase > kNumFases ? 1 : iFase]; }

// "mejora 3 de 5 (intento 41 de MUTA SIMPLE, aproximaci\xF3n 0.000000)"
std::string Mejora(const grafico::Corrida& o, std::size_t iMejora) {
  // iMejora is an index from 0, shown from 1: index 2 of 5 reads "mejora 3 de 5". The figure is
  // the text kept from the file, not one computed again.
  const grafico::Mejora& m = o.aMejoras[iMejora];
  return "mejora " + std::to_string(iMejora + 1) + " de " + std::to_string(o.aMejoras.size()) + " (intento " +
         std::to_string(m.iIntento) + " de " + NombreFase(m.iFase) + ", aproximaci\xF3n " + m.sAprox + ")";
}

// "corrida 2 de 3 (semilla 17)"
std::string Corrida(const grafico::Corrida& o) {
  std::string s = "corrida " + std::to_string(o.iNumero) + " de " + std::to_string(o.iCorridas);
  if (o.bSemilla) s += " (semilla " + std::to_string(o.iSemilla) + ")";
  return s;
}

// Why a file gives no run, in the words of its message.
std::string NoSirve(const Archivo& a, std::int64_t iCorrida) {
  // Goes from the earliest failure to the latest: the run of an unread file was never filled in,
  // so its counts mean something only after this test.
  if (a.iEstado == kSinLectura) return "no se puede leer";
  if (a.oCorrida.iCorridas == 0) return "no es un archivo de resultados";
  if (a.oCorrida.iNumero == 0) return "no hay corrida " + std::to_string(iCorrida);
  if (a.iEstado == kSinMejoras) return "sin mejoras";
  // The literal is split because a and d are hexadecimal digits and would otherwise be taken as
  // part of the escape.
  return "da\xF1" "ado";
}

// The table of the runs of several files: the chosen one marked with "*",
// the file's name last, as it is. The columns are counted in Latin-1
// characters, before the words go to the terminal's character set.
void Tabla(std::FILE* f, const std::vector<Archivo>& aArchivos, std::size_t iElegido, std::int64_t iCorrida) {
  auto Fila = [&](char cMarca, const std::string& sAprox, const std::string& sGenes, const std::string& sIntentos,
                  const std::string& sTermino, const std::string& sCorrida, const std::string& sSemilla,
                  const std::string& sArchivo, const std::string& sNota) {
    // The buffer holds only the columns. The file's name and the note are joined on afterwards, so
    // a long path is neither cut nor converted.
    char s[256];
    std::snprintf(s, sizeof s, "%c %13s %5s %12s %7s %9s %10s  ", cMarca, sAprox.c_str(), sGenes.c_str(),
                  sIntentos.c_str(), sTermino.c_str(), sCorrida.c_str(), sSemilla.c_str());
    std::fputs((grafico::ParaTerminal(s) + sArchivo + grafico::ParaTerminal(sNota) + "\n").c_str(), f);
  };
  Fila(' ', "aproximaci\xF3n", "genes", "intentos", "TERMINO", "corrida", "semilla", "archivo", "");
  for (std::size_t i = 0; i < aArchivos.size(); ++i) {
    const Archivo& a = aArchivos[i];
    const grafico::Corrida& o = a.oCorrida;
    // This row must leave before the next one is built, which reads the last improvement of a run
    // that may have none.
    if (a.iEstado != kBien) {
      Fila(' ', "-", "-", "-", "-", "-", "-", a.sNombre, " (no sirve: " + NoSirve(a, iCorrida) + ")");
      continue;
    }
    // With no usable file iElegido equals the number of files, so no row gets the mark. The
    // figures are those of the run's last improvement, even when --mejora asks for another.
    Fila(i == iElegido ? '*' : ' ', o.aMejoras.back().sAprox, std::to_string(o.aMejoras.back().aListado.size()),
         std::to_string(o.Intentos()), o.bTerminada ? "s\xED" : "no",
         std::to_string(o.iNumero) + " de " + std::to_string(o.iCorridas),
         o.bSemilla ? std::to_string(o.iSemilla) : "-", a.sNombre, "");
  }
}

// Stops at the first input that cannot be read and returns its status; the results written before
// it stay. The same interpreter serves for all inputs, whether they come from the arguments or
// from pEntrada.
int Evaluar(grafico::Interprete& oPrograma, const Orden& o, std::FILE* pEntrada, std::FILE* pSalida,
            std::FILE* pError) {
  auto Una = [&](const char* sTexto, unsigned long iNumero) {
    float fX = 0.0f;
    bool bVacia = false;
    if (!LeerEntrada(sTexto, fX, bVacia)) {
      // A blank line of standard input is passed over, though it still counts in the numbering. A
      // blank value given after "--" is an error.
      if (bVacia && !o.bValores) return true;
      mensaje::Escribir(pError, "tazel12-programa: la entrada %lu no se puede leer como float: \xAB%s\xBB\n",
                        iNumero, sTexto);
      return false;
    }
    std::fputs(LineaEvaluada(fX, oPrograma.Ejecutar(fX)).c_str(), pSalida);
    return true;
  };
  // Values in the arguments replace standard input altogether, even when the list is empty; then
  // nothing is written and the status is kBien.
  if (o.bValores) {
    for (std::size_t i = 0; i < o.aValores.size(); ++i)
      if (!Una(o.aValores[i].c_str(), static_cast<unsigned long>(i + 1))) return kEntradaIlegible;
    return kBien;
  }
  // One line at a time, as the exported main reads them.
  char sLinea[kMaxLinea + 1];
  for (unsigned long iLinea = 1; std::fgets(sLinea, sizeof sLinea, pEntrada); ++iLinea) {
    std::size_t n = std::strlen(sLinea);
    // A full buffer without a newline means that the line may go on. If kMaxLinea were 4, "1.2"
    // with its newline would fit, while "1.25" with one would fill the buffer and be refused. A
    // short last line without a newline is accepted.
    if (n > 0 && sLinea[n - 1] == '\n') {
      sLinea[--n] = '\0';
    } else if (n == kMaxLinea) {
      mensaje::Escribir(pError, "tazel12-programa: la entrada %lu es demasiado larga\n", iLinea);
      return kEntradaIlegible;
    }
    if (!Una(sLinea, iLinea)) return kEntradaIlegible;
    // Flushing at each line lets a program at the other end of a pipe read an answer before it
    // sends the next input. A failed write ends the loop instead of using up the rest of the
    // input.
    if (std::fflush(pSalida) != 0) break;  // the caller reports it
  }
  return kBien;
}

}  // namespace

// Has three outcomes: true with the value, false with bVacia set for a blank text, and false alone
// for anything else. Blanks around the number are allowed. Use fValor only after true: "1.5x"
// stores 1.5 and still fails. The range is not tested, so "1e99" is accepted as infinity.
bool LeerEntrada(const char* s, float& fValor, bool& bVacia) {
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  bVacia = *s == '\0';
  if (bVacia) return false;
  char* pFin = nullptr;
  fValor = std::strtof(s, &pFin);
  if (pFin == s) return false;
  while (std::isspace(static_cast<unsigned char>(*pFin))) ++pFin;
  return *pFin == '\0';
}

std::string LineaEvaluada(float fEntrada, float fResultado) {
  char s[64];
  // Nine significant digits are enough for any float to read back as the same value: 0.1f is
  // written 0.100000001.
  std::snprintf(s, sizeof s, "%.9g %.9g\n", static_cast<double>(fEntrada), static_cast<double>(fResultado));
  return s;
}

namespace {

// The command, but for the check that its output was written.
int Hacer(int argc, const char* const* argv, std::FILE* pEntrada, std::FILE* pSalida, std::FILE* pError) {
  Orden o;
  // Any status from 0 up ends the command here, including the kBien of the usage text; only -1
  // goes on.
  if (const int i = LeerOrden(argc, argv, o, pSalida, pError); i >= 0) return i;

  // Each file's run; one that cannot be used says why and gives the status.
  std::vector<Archivo> aArchivos;
  // Keeps the status of the first file that failed. Later files do not change it, and it is
  // returned at the end even if another file gave a program.
  int iPrimerFallo = kBien;
  for (const auto& sNombre : o.aArchivos) {
    Archivo a;
    a.sNombre = sNombre;
    std::string sTexto, sMotivo;
    int iErrno = 0;
    // Both branches only record and report the failure, so one bad file does not stop the others
    // from being read and compared.
    if (!grafico::LeerTodo(sNombre, sTexto, iErrno)) {
      a.iEstado = kSinLectura;
      mensaje::Escribir(pError, "tazel12-programa: no se puede leer el archivo de resultados \xAB%s\xBB: %s\n",
                        sNombre.c_str(), grafico::ParaTerminal(mensaje::Causa(iErrno)).c_str());
    } else if ((a.iEstado = grafico::LeerCorrida(sTexto, a.oCorrida, sMotivo, o.iCorrida)) != kBien) {
      mensaje::Escribir(pError, "tazel12-programa: \xAB%s\xBB %s\n", sNombre.c_str(),
                        grafico::ParaTerminal(sMotivo).c_str());
    }
    if (a.iEstado != kBien && iPrimerFallo == kBien) iPrimerFallo = a.iEstado;
    aArchivos.push_back(std::move(a));
  }
  // The best run: the smallest final fitness, the first file of equals.
  std::size_t iElegido = aArchivos.size();
  for (std::size_t i = 0; i < aArchivos.size(); ++i)
    if (aArchivos[i].iEstado == kBien &&
        (iElegido == aArchivos.size() ||
         aArchivos[i].oCorrida.aMejoras.back().dAprox < aArchivos[iElegido].oCorrida.aMejoras.back().dAprox))
      iElegido = i;
  const bool bMostrar = !o.bEvaluar && !o.bC;
  // The table goes out before the exit below, so it is seen even when no file can be used. With
  // --evaluar or --c it would mix with output meant for other programs.
  if (bMostrar && aArchivos.size() > 1) Tabla(pSalida, aArchivos, iElegido, o.iCorrida);
  if (iElegido == aArchivos.size()) return iPrimerFallo;

  const Archivo& a = aArchivos[iElegido];
  const grafico::Corrida& c = a.oCorrida;
  const auto iMejoras = static_cast<std::int64_t>(c.aMejoras.size());
  // Turns both ways of counting into a position from 1. With 5 improvements, -1 gives 5, -2 gives
  // 4 and 2 stays 2; -6 gives 0, which the next test refuses.
  const std::int64_t iPos = o.iMejora < 0 ? iMejoras + o.iMejora + 1 : o.iMejora;
  if (iPos < 1 || iPos > iMejoras) {
    mensaje::Escribir(pError, "tazel12-programa: \xAB%s\xBB tiene %s en %s; no hay mejora %" PRId64 "\n",
                      a.sNombre.c_str(),
                      (std::to_string(iMejoras) + (iMejoras == 1 ? " mejora" : " mejoras")).c_str(),
                      grafico::ParaTerminal("su " + Corrida(c)).c_str(), o.iMejora);
    return kSinMejoras;
  }
  const std::size_t iMejora = static_cast<std::size_t>(iPos - 1);
  std::vector<Gen> aGenes;
  std::string sMotivo;
  if (const int i = grafico::GenesDe(c, iMejora, aGenes, sMotivo); i != kBien) {
    // A run stopped by a signal that no program can hold off (SIGKILL) may
    // end in a cut listing; an earlier program of the run may still be whole.
    std::vector<Gen> aOtros;
    std::string sOtro;
    // Walks back from the improvement just before the failing one and stops at the first that can
    // be rebuilt. It is only suggested in the message: the command still ends with the status of
    // the failure.
    for (std::size_t j = iMejora; j-- > 0;) {
      if (grafico::GenesDe(c, j, aOtros, sOtro) != kBien) continue;
      // Counted as the --mejora given counts: from the end when it did.
      const auto iIndice = static_cast<std::int64_t>(j);
      // Index 2 of 5 improvements is suggested as -3 or as 3, and either one leads back to that
      // index through the computation of iPos.
      const std::int64_t iOtra = o.iMejora < 0 ? iIndice - iMejoras : iIndice + 1;
      sMotivo += "; --mejora " + std::to_string(iOtra) + " toma una anterior: la del intento " +
                 std::to_string(c.aMejoras[j].iIntento) + " de " + NombreFase(c.aMejoras[j].iFase);
      break;
    }
    mensaje::Escribir(pError, "tazel12-programa: \xAB%s\xBB %s\n", a.sNombre.c_str(),
                      grafico::ParaTerminal(sMotivo).c_str());
    return i;
  }
  const grafico::Mejora& m = c.aMejoras[iMejora];
  const grafico::Ejecucion e = grafico::Ejecutar(aGenes, c.iNumCiclos, c.oEntrada, c.oSalidas);
  char sAprox[48];
  // The file keeps the figure as text, so the new one is printed with six decimals and the texts
  // are compared. A difference gives a warning but changes neither the output nor the exit status.
  std::snprintf(sAprox, sizeof sAprox, "%f", static_cast<double>(e.fAprox));
  if (sAprox != m.sAprox)
    mensaje::Escribir(pError,
                      "tazel12-programa: aviso: el programa de la %s de \xAB%s\xBB da la aproximaci\xF3n %s; "
                      "el archivo dice %s\n",
                      grafico::ParaTerminal(Mejora(c, iMejora)).c_str(), a.sNombre.c_str(), sAprox,
                      m.sAprox.c_str());

  int iEstado = kBien;
  if (o.bEvaluar) {
    grafico::Interprete oPrograma(aGenes, c.iNumCiclos);
    iEstado = Evaluar(oPrograma, o, pEntrada, pSalida, pError);
  } else if (o.bC) {
    const std::string sPenalizacion = grafico::TextoPenalizacion();
    const std::string sFallos = "un valor de " + sPenalizacion + " o m\xE1s en tama\xF1o, m\xE1s de " +
                                std::to_string(c.iNumCiclos) + (c.iNumCiclos == 1 ? " visita" : " visitas") +
                                " de genes)";
    std::vector<std::string> aLineas;
    // The two empty entries at the front hold the places of aLineas[0] and aLineas[1], which are
    // written after the loop, so they must stay first.
    for (const std::string& sLinea : std::vector<std::string>{
             "", "", "escrito en C por tazel12-programa.", "",
             "Da para todo X los mismos bits que el int\xE9rprete de la b\xFAsqueda:",
             "en cada grupo las divisiones antes que los productos, los productos",
             "en float y las sumas en double, redondeadas a float una vez. Comp\xEDlelo",
             "con -ffp-contract=off (gcc o clang, x86-64), a cualquier nivel de",
             "optimizaci\xF3n, sin -ffast-math. Donde falla (una divisi\xF3n por cero,", sFallos,
             "devuelve " + sPenalizacion + ". En las comparaciones \"=\" es igual y \"!\" distinto."})
      aLineas.push_back(EnAscii(sLinea));
    // The file's name goes as it is, between words of the program.
    aLineas[0] = EnAscii("fSerVivo: el programa de la " + Mejora(c, iMejora) + ",");
    // Only the words around the name go through EnAscii, which would change its accented bytes.
    // ExportarC still passes the whole line through EnComentario, so a name cannot close the
    // comment it stands in.
    aLineas[1] = EnAscii("de la " + Corrida(c) + " de \xAB") + a.sNombre + EnAscii("\xBB,");
    std::fputs(ExportarC(aGenes, m.aListado, c.iNumCiclos, o.bMain, aLineas).c_str(), pSalida);
  } else {
    mensaje::Escribir(pSalida, "%s", aArchivos.size() > 1 ? "\n" : "");
    mensaje::Escribir(pSalida, "\xAB%s\xBB: %s, %s\n", a.sNombre.c_str(), grafico::ParaTerminal(Corrida(c)).c_str(),
                      grafico::ParaTerminal(Mejora(c, iMejora)).c_str());
    // The listing is printed through "%s", so a percent sign in a gene is plain text, and its
    // bytes go out as they were read, without ParaTerminal.
    for (const char* s : kCabezaListado) std::fprintf(pSalida, "%s\n", s);
    for (const auto& l : m.aListado) std::fprintf(pSalida, "%s\n", l.c_str());
    for (const char* s : kPieListado) std::fprintf(pSalida, "%s\n", s);
  }
  // An error while evaluating comes first. Otherwise, if the second of three files could not be
  // read, the chosen program is printed and the status is still that of the second file.
  return iEstado != kBien ? iEstado : iPrimerFallo;
}

}  // namespace

// Hacer always comes back here by returning, so the check of the output runs on each path. A
// failed write takes the place of any other status, including that of an earlier error.
int Principal(int argc, const char* const* argv, std::FILE* pEntrada, std::FILE* pSalida, std::FILE* pError) {
  errno = 0;
  const int iEstado = Hacer(argc, argv, pEntrada, pSalida, pError);
  // Whatever was printed, the usage text and the table of a failure too.
  return mensaje::SalidaEscrita(pSalida, pError, "tazel12-programa") ? iEstado : kSinEscritura;
}

}  // namespace programa
