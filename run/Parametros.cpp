// Reading the settings file.
#include "run/Parametros.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Clase { kEntero, kTexto };

struct Clave {
  const char* sNombre;
  Clase eClase;
  std::uint32_t Parametros::*pEntero;
  char* (*pfTexto)(Parametros&);
  std::size_t iTamTexto;
};

char* Entrada(Parametros& p) { return p.sEntrada; }
char* Salidas(Parametros& p) { return p.sSalidas; }
char* ArchResult(Parametros& p) { return p.sArchResult; }

constexpr Clave Entero(const char* s, std::uint32_t Parametros::*p) {
  return {s, Clase::kEntero, p, nullptr, 0};
}

// The keys in the order they are tested.
const Clave kClaves[] = {
    Entero("iPosibIf", &Parametros::iPosibIf),
    Entero("iPosibSet", &Parametros::iPosibSet),
    Entero("iPosW", &Parametros::iPosW),
    Entero("iPosX", &Parametros::iPosX),
    Entero("iPosY", &Parametros::iPosY),
    Entero("iPosZ", &Parametros::iPosZ),
    Entero("iPosIg", &Parametros::iPosIg),
    Entero("iPosMay", &Parametros::iPosMay),
    Entero("iPosMen", &Parametros::iPosMen),
    Entero("iPosDif", &Parametros::iPosDif),
    Entero("iLongExpr", &Parametros::iLongExpr),
    Entero("iPosibX", &Parametros::iPosibX),
    Entero("iPosibP", &Parametros::iPosibP),
    Entero("iPosibN", &Parametros::iPosibN),
    Entero("iNumIntentos", &Parametros::iNumIntentos),
    {"sEntrada", Clase::kTexto, nullptr, Entrada, kTamSerieTexto},
    {"sSalidas", Clase::kTexto, nullptr, Salidas, kTamSerieTexto},
    {"sArchResult", Clase::kTexto, nullptr, ArchResult, kTamArchResult},
    Entero("iGeneraSimple", &Parametros::iGeneraSimple),
    Entero("iMutaSimple", &Parametros::iMutaSimple),
    Entero("iGeneraAzar", &Parametros::iGeneraAzar),
    Entero("iMutaTodoGen", &Parametros::iMutaTodoGen),
    Entero("iMutaParcGen", &Parametros::iMutaParcGen),
    Entero("iNumInstMin", &Parametros::iNumInstMin),
    Entero("iNumInstMax", &Parametros::iNumInstMax),
    Entero("iNumCiclos", &Parametros::iNumCiclos),
};

// atoi and atol as the C library has them (strtol, then the low 32 bits),
// without the undefined behaviour of atoi on numbers beyond int.
std::uint32_t Convertir(const char* sValor) {
  return static_cast<std::uint32_t>(std::strtol(sValor, nullptr, 10));
}

void Rechazar(unsigned iLinea, const char* sQue) {
  std::fprintf(stderr, "tazel12: %s line %u: %s\n", kArchivoAjustes, iLinea, sQue);
}

}  // namespace

// <linea> = <clave> "=" <valor> ";" [<comentario>]; spaces anywhere are removed.
Lectura Parametros::Leer(const char* sArchivo) {
  // Read only: the settings file is never written.
  std::FILE* f = std::fopen(sArchivo, "r");
  // A folder opens for reading but can never be read as a settings file.
  struct stat oEstado;
  if (f && fstat(fileno(f), &oEstado) == 0 && S_ISDIR(oEstado.st_mode)) {
    std::fclose(f);
    f = nullptr;
  }
  if (!f) {
    std::fputs("Error al tratar de abrir archivo de inicializaci\xF3n Tazel12.ini\n", stdout);
    return Lectura::kSinArchivo;
  }
  char sLinea[kTamLeida];
  unsigned iLinea = 0;
  Lectura eResultado = Lectura::kCorrecta;
  for (;;) {
    // One physical line, kept whole when it has at most 296 characters before
    // its "\n" or "\r\n".
    std::size_t n = 0;
    bool bLeido = false;
    bool bLarga = false;
    int c;
    while ((c = std::getc(f)) != EOF) {
      bLeido = true;
      if (c == '\n') break;
      if (n < kTamLeida - 1)
        sLinea[n++] = static_cast<char>(c);
      else
        bLarga = true;
    }
    if (!bLeido) break;
    ++iLinea;
    sLinea[n] = '\0';
    if (bLarga || (n > kMaxLinea && sLinea[n - 1] != '\r')) {
      Rechazar(iLinea, "the line has more than 296 characters before its line end");
      eResultado = Lectura::kFueraDeLimite;
      break;
    }

    // A NUL ends the line's text, as for any C string.
    char* pFin = std::strrchr(sLinea, ';');
    if (!pFin) continue;  // no ";" at all: not a setting
    pFin[1] = '\0';
    char* pDestino = sLinea;
    for (const char* p = sLinea; *p; ++p)
      if (*p != ' ') *pDestino++ = *p;
    *pDestino = '\0';

    char* pIgual = std::strchr(sLinea, '=');
    if (!pIgual) continue;
    const std::size_t iLargoClave = static_cast<std::size_t>(pIgual - sLinea);
    const std::size_t iLargoLinea = static_cast<std::size_t>(pDestino - sLinea);
    // Everything after the first "=" up to the final ";" is the value.
    const std::size_t iLargoValor = iLargoLinea - iLargoClave - 2;
    char sMotivo[160];
    if (iLargoClave > kMaxClaveValor) {
      std::snprintf(sMotivo, sizeof sMotivo, "the key has %zu characters; at most %zu are allowed",
                    iLargoClave, kMaxClaveValor);
      Rechazar(iLinea, sMotivo);
      eResultado = Lectura::kFueraDeLimite;
      break;
    }
    *pIgual = '\0';
    char* sValor = pIgual + 1;
    sValor[iLargoValor] = '\0';
    const Clave* pClave = nullptr;
    for (const Clave& k : kClaves)
      if (std::strcmp(sLinea, k.sNombre) == 0) {
        pClave = &k;
        break;
      }
    if (iLargoValor > kMaxClaveValor ||
        (pClave && pClave->eClase == Clase::kTexto && iLargoValor >= pClave->iTamTexto)) {
      const std::size_t iMax = pClave && pClave->eClase == Clase::kTexto
                                   ? pClave->iTamTexto - 1 : kMaxClaveValor;
      std::snprintf(sMotivo, sizeof sMotivo,
                    "the value of %.40s has %zu characters; at most %zu are allowed",
                    pClave ? pClave->sNombre : "the key", iLargoValor, iMax);
      Rechazar(iLinea, sMotivo);
      eResultado = Lectura::kFueraDeLimite;
      break;
    }
    if (!pClave) continue;
    if (pClave->eClase == Clase::kEntero)
      this->*(pClave->pEntero) = Convertir(sValor);
    else
      std::memcpy(pClave->pfTexto(*this), sValor, iLargoValor + 1);
  }
  std::fclose(f);
  return eResultado;
}
