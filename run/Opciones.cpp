/*
 * Reads the command line from left to right into an Opciones, checking each value as it comes. A
 * matcher finds the option and its value, strict readers turn the text into a number, and one
 * shared refusal words the error and gives the exit status. The first bad argument, help or
 * version ends the reading at once, so later arguments are not looked at. The rule that ties two
 * options together is checked only after the loop, which leaves their order free.
 */
#include "run/Opciones.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "run/Mensaje.h"
#include "run/Parametros.h"

namespace {

constexpr float kMayorReal = std::numeric_limits<float>::max();

// Kept in Latin-1 and converted when printed. Some literals are split after a hex escape because
// the escape would otherwise swallow following letters that are also hex digits, as in "\xF1"
// "ade".
const char kUso[] =
    "uso: tazel12 [opciones]\n"
    "\n"
    "Busca, en la carpeta actual, el programa que mejor aproxima las series de\n"
    "Tazel12.ini, y a\xF1" "ade cada mejora al archivo de resultados que este nombra.\n"
    "\n"
    "opciones:\n"
    "  --semilla N    cada siembra toma N (0 a 4294967295) en vez de los segundos\n"
    "                 del reloj: la misma N da la misma b\xFAsqueda\n"
    "  --corridas K   K corridas independientes (1 a 999), cada una en su carpeta\n"
    "                 corrida-001/, corrida-002/, ... con su propia semilla; al final,\n"
    "                 una tabla y el listado de la mejor\n"
    "  --hilos J      corridas a la vez con --corridas (por omisi\xF3n, una por n\xFA" "cleo)\n"
    "  --hasta F      termina en cuanto la mejor aproximaci\xF3n es F o menos; con\n"
    "                 --corridas, la primera corrida que llega termina el lote\n"
    "  --tiempo S     termina tras S segundos (la corrida o el lote)\n"
    "  --estricto     todo aviso sobre los ajustes los rechaza (estado 2)\n"
    "  --help, --ayuda  muestra este texto\n"
    "  --version      muestra la versi\xF3n\n"
    "\n"
    "estado de salida:\n"
    "  0  --ayuda, --help o --version\n"
    "  1  la b\xFAsqueda termin\xF3 (\"TERMINO\")\n"
    "  2  no se pudo abrir Tazel12.ini, o sus ajustes, o las opciones, se rechazan\n"
    "  3  el archivo de resultados no se pudo abrir, escribir o cerrar, u otra\n"
    "     salida no se pudo escribir (con --corridas, tambi\xE9" "n una carpeta que no se\n"
    "     pudo crear, o una corrida que no se pudo empezar o que muri\xF3 de una se\xF1" "al)\n"
    "  128+n  detenido por la se\xF1" "al n (Ctrl-C: 130)\n";

// An option that takes a value, as "--name V" or "--name=V"; the value is
// nullptr when it is missing.
struct ConValor {
  const char* sNombre;
  // Points into argv, with no copy made.
  const char* sValor;
};

// Takes i by reference: a value in the next argument is consumed here, so the caller's loop does
// not read it as an option.
bool Nombra(const char* sArg, const char* sNombre, int& i, int argc, const char* const* argv,
            ConValor& o) {
  const std::size_t n = std::strlen(sNombre);
  if (std::strncmp(sArg, sNombre, n) != 0) return false;
  o.sNombre = sNombre;
  if (sArg[n] == '=') {
    // "--semilla=" gives an empty text, not nullptr; the number readers refuse it.
    o.sValor = sArg + n + 1;
    return true;
  }
  // A longer word that only begins with the name, such as "--hilosx", is not this option.
  if (sArg[n] != '\0') return false;
  // "--semilla --tiempo 5" lacks its value: the next option is none.
  o.sValor = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0 ? argv[++i] : nullptr;
  return true;
}

// Decimal digits only, no sign, no spaces, within iMin..iMax.
bool LeerEntero(const char* s, std::uint64_t iMin, std::uint64_t iMax, std::uint64_t& iValor) {
  // Refuses the empty text too, which the loop below would let through as 0.
  if (*s < '0' || *s > '9') return false;
  std::uint64_t v = 0;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(*s - '0');
    // Checking after each digit keeps v from wrapping: the largest limit passed is 4294967295, and
    // ten times that plus 9 still fits in 64 bits. "4294967296" fails at its last digit.
    if (v > iMax) return false;
  }
  if (v < iMin) return false;
  iValor = v;
  return true;
}

// A whole text that strtod reads as a finite number.
bool LeerReal(const char* s, double& dValor) {
  // strtod would skip leading white space by itself, so it is refused beforehand.
  if (*s == '\0' || std::strchr(" \t\n\v\f\r", *s)) return false;
  errno = 0;
  char* pFin = nullptr;
  const double d = std::strtod(s, &pFin);
  // Text left after the number, a value out of double's range, and the "inf" and "nan" that strtod
  // accepts are all refused.
  if (*pFin != '\0' || errno == ERANGE || !std::isfinite(d)) return false;
  dValor = d;
  return true;
}

// sQueDebeSer is in the program's words, Latin-1 like a format.
int Rechazar(std::FILE* pError, const ConValor& o, const char* sQueDebeSer) {
  char sQue[128];
  // Converted here because it is printed as an argument, and only formats are converted on the way
  // out.
  mensaje::Convertir(sQueDebeSer, sQue, sizeof sQue);
  // A missing value and a wrong one get different messages but the same status.
  if (!o.sValor)
    mensaje::Escribir(pError, "tazel12: a %s le falta su valor, %s\n", o.sNombre, sQue);
  else
    mensaje::Escribir(pError, "tazel12: %s \xAB%s\xBB: el valor debe ser %s\n", o.sNombre, o.sValor,
                      sQue);
  return kSalidaAjustes;
}

}  // namespace

int Escrita(std::FILE* pSalida, std::FILE* pError) {
  return mensaje::SalidaEscrita(pSalida, pError, "tazel12") ? 0 : kSalidaResultados;
}

int LeerOpciones(int argc, const char* const* argv, Opciones& o, std::FILE* pSalida,
                 std::FILE* pError) {
  bool bHilos = false;
  for (int i = 1; i < argc; ++i) {
    const char* s = argv[i];
    if (std::strcmp(s, "--help") == 0 || std::strcmp(s, "--ayuda") == 0) {
      // A Latin-1 character takes at most two bytes in UTF-8, so twice the size holds the whole
      // text and its terminator.
      char sTexto[sizeof kUso * 2];
      mensaje::Convertir(kUso, sTexto, sizeof sTexto);
      std::fputs(sTexto, pSalida);
      return Escrita(pSalida, pError);
    }
    if (std::strcmp(s, "--version") == 0) {
      std::fprintf(pSalida, "%s\n", kVersion);
      return Escrita(pSalida, pError);
    }
    if (std::strcmp(s, "--estricto") == 0) {
      o.bEstricto = true;
      continue;
    }
    ConValor v{};
    std::uint64_t iValor = 0;
    double dValor = 0.0;
    if (Nombra(s, "--semilla", i, argc, argv, v)) {
      // The missing value is tested first, since the readers dereference their text. When an
      // option is repeated, the last value stands.
      if (!v.sValor || !LeerEntero(v.sValor, 0, 0xFFFFFFFFu, iValor))
        return Rechazar(pError, v, "un entero de 0 a 4294967295");
      o.bSemilla = true;
      o.iSemilla = static_cast<std::uint32_t>(iValor);
    } else if (Nombra(s, "--corridas", i, argc, argv, v)) {
      // The minimum of 1 keeps 0 free to mean that no batch was asked for.
      if (!v.sValor || !LeerEntero(v.sValor, 1, kMaxCorridas, iValor))
        return Rechazar(pError, v, "un entero de 1 a 999");
      o.iCorridas = static_cast<std::uint32_t>(iValor);
    } else if (Nombra(s, "--hilos", i, argc, argv, v)) {
      if (!v.sValor || !LeerEntero(v.sValor, 1, kMaxCorridas, iValor))
        return Rechazar(pError, v, "un entero de 1 a 999");
      o.iHilos = static_cast<std::uint32_t>(iValor);
      // Remembered apart from iHilos for the check after the loop.
      bHilos = true;
    } else if (Nombra(s, "--hasta", i, argc, argv, v)) {
      // A fitness is a sum of distances: below 0 nothing would ever reach it.
      if (!v.sValor || !LeerReal(v.sValor, dValor) || dValor < 0.0)
        return Rechazar(pError, v, "una aproximaci\xF3n de 0 en adelante");
      o.bHasta = true;
      // Beyond the largest float every fitness is below it anyway.
      o.fHasta = dValor < kMayorReal ? static_cast<float>(dValor) : kMayorReal;
    } else if (Nombra(s, "--tiempo", i, argc, argv, v)) {
      // 0 is refused because a dTiempo of 0 stands for no limit.
      if (!v.sValor || !LeerReal(v.sValor, dValor) || !(dValor > 0.0))
        return Rechazar(pError, v, "un n\xFAmero de segundos mayor que 0");
      o.dTiempo = dValor;
    } else if (s[0] != '-') {
      mensaje::Escribir(pError,
                        "tazel12: \xAB%s\xBB: tazel12 no toma archivos; lee Tazel12.ini de la "
                        "carpeta actual (tazel12 --ayuda)\n",
                        s);
      return kSalidaAjustes;
    } else {
      mensaje::Escribir(pError, "tazel12: opci\xF3n desconocida \xAB%s\xBB; tazel12 --ayuda las muestra\n",
                        s);
      return kSalidaAjustes;
    }
  }
  // Waiting until every argument is read lets "--hilos 4 --corridas 8" through as well as the
  // reverse order.
  if (bHilos && o.iCorridas == 0) {
    mensaje::Escribir(pError, "tazel12: --hilos va con --corridas: diga cu\xE1ntas corridas\n");
    return kSalidaAjustes;
  }
  // No exit status is negative, so -1 can tell the caller to go on with the search.
  return -1;
}
