// Reading the settings file.
#include "run/Parametros.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "run/Avisos.h"
#include "run/Mensaje.h"
#include "run/Serie.h"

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

static_assert(sizeof kClaves / sizeof kClaves[0] == kNumClaves);

// atoi and atol as the C library has them (strtol, then the low 32 bits),
// without the undefined behaviour of atoi on numbers beyond int.
std::uint32_t Convertir(const char* sValor) {
  return static_cast<std::uint32_t>(std::strtol(sValor, nullptr, 10));
}

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A line whose first mark is ";" holds only a remark (a setting put aside
// among them), however it is indented.
bool EsComentario(const char* s) {
  while (EsBlanco(*s)) ++s;
  return *s == ';';
}

bool EsLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::size_t kMaxParecido = 24;  // longer words are never compared with the keys

// Edits from one word to the other, with letters compared regardless of case:
// a missing, extra or wrong letter, or two letters swapped, cost one each.
std::size_t Distancia(const char* a, std::size_t n, const char* b, std::size_t m) {
  std::size_t d[kMaxParecido + 1][kMaxParecido + 1];
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t iCambio = Minuscula(a[i - 1]) == Minuscula(b[j - 1]) ? 0 : 1;
      std::size_t v = d[i - 1][j - 1] + iCambio;
      if (d[i - 1][j] + 1 < v) v = d[i - 1][j] + 1;
      if (d[i][j - 1] + 1 < v) v = d[i][j - 1] + 1;
      if (i > 1 && j > 1 && Minuscula(a[i - 1]) == Minuscula(b[j - 2]) &&
          Minuscula(a[i - 2]) == Minuscula(b[j - 1]) && d[i - 2][j - 2] + 1 < v)
        v = d[i - 2][j - 2] + 1;
      d[i][j] = v;
    }
  return d[n][m];
}

// The known key a mistyped one most likely meant: the nearest, when it is a
// case slip or within one edit in four letters of the key; nullptr otherwise.
const char* ClaveParecida(const char* sPalabra, std::size_t n) {
  if (n == 0 || n > kMaxParecido) return nullptr;
  const char* pMejor = nullptr;
  std::size_t iMejor = kMaxParecido;
  for (const Clave& k : kClaves) {
    const std::size_t m = std::strlen(k.sNombre);
    const std::size_t iMax = m / 4 > 1 ? m / 4 : 1;
    const std::size_t d = Distancia(sPalabra, n, k.sNombre, m);
    if (d <= iMax && d < iMejor) {
      iMejor = d;
      pMejor = k.sNombre;
    }
  }
  return pMejor;
}

// A key with a number as atoi reads it: white space, a sign, digits. Text
// after the digits, no digits at all, or a number that 32 bits cannot hold
// all read as something the line did not say.
void AdvertirNumero(Avisos& o, std::uint32_t iLinea, const char* sClave, const char* sValor) {
  char sVisible[64];
  TextoVisible(sValor, sVisible);
  const char* p = sValor;
  while (EsBlanco(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  const char* pCifras = p;
  while (*p >= '0' && *p <= '9') ++p;
  const std::uint32_t iValor = Convertir(sValor);
  if (p == pCifras) {
    if (*sValor == '\0')
      o.Dar(iLinea, "%s no tiene valor: vale 0", sClave);
    else
      o.Dar(iLinea, "%s=%s no es un n\xFAmero: vale 0", sClave, sVisible);
    return;
  }
  const char* pResto = p;
  while (EsBlanco(*pResto)) ++pResto;
  // A remark that holds a ";" stays in the value; it is still a remark.
  if (*pResto && *pResto != ';') {
    o.Dar(iLinea, "%s=%s: solo cuentan las cifras del principio, vale %u", sClave, sVisible,
          iValor);
    return;
  }
  errno = 0;
  const long long iLeido = std::strtoll(sValor, nullptr, 10);
  if (errno == ERANGE || iLeido < -2147483648LL || iLeido > 4294967295LL)
    o.Dar(iLinea, "%s=%s no cabe en 32 bits: vale %u", sClave, sVisible, iValor);
}

// A text as the line wrote it and as it is stored: spaces are removed
// wherever they stand. Around the commas of a series that is layout; inside
// a value it joins two numbers into one, and inside a file name it names
// another file. A ";" in a file name is most likely a remark's, and quotes
// around it the habit of other formats.
void AdvertirTexto(Avisos& o, std::uint32_t iLinea, const char* sClave, const char* sEscrita,
                   const char* sValor) {
  const char* pInicio = std::strchr(sEscrita, '=') + 1;
  const char* pFin = std::strrchr(sEscrita, ';');
  // The written value without the spaces at its ends; a space left inside
  // is one that stands between two other characters.
  while (pInicio < pFin && *pInicio == ' ') ++pInicio;
  while (pFin > pInicio && pFin[-1] == ' ') --pFin;
  char sVisible[64];
  TextoVisible(sValor, sVisible);
  if (std::strcmp(sClave, "sArchResult") == 0) {
    const std::size_t iLargo = std::strlen(sValor);
    if (iLargo >= 2 && (sValor[0] == '"' || sValor[0] == '\'') && sValor[iLargo - 1] == sValor[0])
      o.Dar(iLinea, "sArchResult=%s: las comillas son parte del nombre; escr\xED"
                  "balo sin ellas",
            sVisible);
    else if (std::strchr(sValor, ';'))
      o.Dar(iLinea,
            "sArchResult=%s lleva un \xAB;\xBB: un comentario con \xAB;\xBB queda en el nombre",
            sVisible);
    else if (std::memchr(pInicio, ' ', static_cast<std::size_t>(pFin - pInicio)))
      o.Dar(iLinea, "sArchResult: los espacios se quitan: los resultados van a \xAB%s\xBB",
            sVisible);
    return;
  }
  // A series: the first field before a comma with a space inside it.
  for (const char* p = pInicio; p < pFin;) {
    const char* pComa =
        static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(pFin - p)));
    if (!pComa) return;  // text after the last comma is not read, spaces or not
    const char* a = p;
    const char* b = pComa;
    while (a < b && *a == ' ') ++a;
    while (b > a && b[-1] == ' ') --b;
    if (std::memchr(a, ' ', static_cast<std::size_t>(b - a))) {
      char sCampo[kTamLeida], sJunto[kTamLeida];
      std::size_t n = 0, m = 0;
      for (const char* q = a; q < b; ++q) {
        sCampo[n++] = *q;
        if (*q != ' ') sJunto[m++] = *q;
      }
      sCampo[n] = sJunto[m] = '\0';
      char sVisibleCampo[64], sVisibleJunto[64];
      TextoVisible(sCampo, sVisibleCampo);
      TextoVisible(sJunto, sVisibleJunto);
      o.Dar(iLinea,
            "%s: \xAB%s\xBB se lee como %s: los espacios se quitan; separe los valores con "
            "\xAB,\xBB",
            sClave, sVisibleCampo, sVisibleJunto);
      return;
    }
    p = pComa + 1;
  }
}

// What an editor may put before the first line: a mark of the encoding. The
// reader never skips it, so the first line is no setting; the warning says
// why. True when the line starts with a mark: its other warnings would only
// name the mark's bytes (none is needed when a blank or a remark follows it).
bool AdvertirMarca(Avisos& o, const char* sLinea, std::size_t n) {
  const auto Byte = [&](std::size_t i) { return static_cast<unsigned char>(sLinea[i]); };
  if (n >= 2 && ((Byte(0) == 0xFF && Byte(1) == 0xFE) || (Byte(0) == 0xFE && Byte(1) == 0xFF))) {
    o.Dar(1, "el archivo est\xE1 en UTF-16: no se lee ninguna l\xEDnea; gu\xE1rdelo en UTF-8 o "
             "Latin-1");
    return true;
  }
  if (n < 3 || Byte(0) != 0xEF || Byte(1) != 0xBB || Byte(2) != 0xBF) return false;
  char sResto[kTamLeida];
  std::memcpy(sResto, sLinea + 3, n - 3 + 1);
  if (n > 3 && sResto[n - 4] == '\r') sResto[n - 4] = '\0';
  const char* p = sResto;
  while (EsBlanco(*p)) ++p;
  if (*p == '\0' || *p == ';') return true;
  char sVisible[64];
  TextoVisible(sResto, sVisible);
  o.Dar(1,
        "el archivo empieza con la marca BOM de UTF-8: \xAB%s\xBB no se lee; gu\xE1rdelo sin BOM",
        sVisible);
  return true;
}

}  // namespace

std::uint32_t Avisos::Linea(const char* sClave) const {
  for (std::size_t i = 0; i < kNumClaves; ++i)
    if (std::strcmp(kClaves[i].sNombre, sClave) == 0) return aLineaClave[i];
  return 0;
}

// <linea> = <clave> "=" <valor> ";" [<comentario>]; spaces anywhere are removed.
Lectura Parametros::Leer(const char* sArchivo, Avisos* pAvisos) {
  // Read only: the settings file is never written.
  std::FILE* f = std::fopen(sArchivo, "r");
  // A folder opens for reading but can never be read as a settings file.
  struct stat oEstado;
  if (f && fstat(fileno(f), &oEstado) == 0 && S_ISDIR(oEstado.st_mode)) {
    std::fclose(f);
    f = nullptr;
  }
  if (!f) {
    mensaje::Escribir(stdout,
                      "Error al tratar de abrir archivo de inicializaci\xF3n Tazel12.ini\n");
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
    const bool bMarca = pAvisos && iLinea == 1 && AdvertirMarca(*pAvisos, sLinea, n);
    if (bLarga || (n > kMaxLinea && sLinea[n - 1] != '\r')) {
      RechazarAjustes(iLinea, "la l\xEDnea tiene m\xE1s de %zu caracteres antes de su fin",
                      kMaxLinea);
      eResultado = Lectura::kFueraDeLimite;
      break;
    }

    // A NUL ends the line's text, as for any C string.
    char* pFin = std::strrchr(sLinea, ';');
    if (!pFin) {
      // No ";" at all: not a setting. Blank lines are how a file is laid out;
      // anything else most likely lost its ";".
      if (pAvisos && !bMarca) {
        const char* p = sLinea;
        while (EsBlanco(*p)) ++p;
        if (*p) {
          // The "\r" of a Windows line end is no part of what the line says.
          if (n > 0 && sLinea[n - 1] == '\r') sLinea[n - 1] = '\0';
          char sVisible[64];
          TextoVisible(sLinea, sVisible);
          pAvisos->Dar(iLinea, "\xAB%s\xBB no tiene \xAB;\xBB: la l\xEDnea no se lee", sVisible);
        }
      }
      continue;
    }
    pFin[1] = '\0';
    // The line as written, for what the removal of spaces changes in a text.
    char sEscrita[kTamLeida];
    std::memcpy(sEscrita, sLinea, static_cast<std::size_t>(pFin - sLinea) + 2);
    char* pDestino = sLinea;
    for (const char* p = sLinea; *p; ++p)
      if (*p != ' ') *pDestino++ = *p;
    *pDestino = '\0';

    char* pIgual = std::strchr(sLinea, '=');
    if (!pIgual) {
      // A line that starts with ";" is a remark; any other lacks its "=".
      if (pAvisos && !bMarca && !EsComentario(sLinea)) {
        char sVisible[64];
        TextoVisible(sLinea, sVisible);
        std::size_t iLetras = 0;
        while (EsLetra(sLinea[iLetras])) ++iLetras;
        if (const char* sParecida = ClaveParecida(sLinea, iLetras))
          pAvisos->Dar(
              iLinea,
              "\xAB%s\xBB no tiene \xAB=\xBB: la l\xEDnea no se lee; \xBFquiso decir %s=...?",
              sVisible, sParecida);
        else
          pAvisos->Dar(iLinea, "\xAB%s\xBB no tiene \xAB=\xBB: la l\xEDnea no se lee", sVisible);
      }
      continue;
    }
    const std::size_t iLargoClave = static_cast<std::size_t>(pIgual - sLinea);
    const std::size_t iLargoLinea = static_cast<std::size_t>(pDestino - sLinea);
    // Everything after the first "=" up to the final ";" is the value.
    const std::size_t iLargoValor = iLargoLinea - iLargoClave - 2;
    if (iLargoClave > kMaxClaveValor) {
      RechazarAjustes(iLinea, "la clave tiene %zu caracteres; se admiten %zu a lo sumo",
                      iLargoClave, kMaxClaveValor);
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
      RechazarAjustes(iLinea, "el valor de %.40s tiene %zu caracteres; se admiten %zu a lo sumo",
                      pClave ? pClave->sNombre : "la clave", iLargoValor, iMax);
      eResultado = Lectura::kFueraDeLimite;
      break;
    }
    if (!pClave) {
      if (pAvisos && !bMarca && !EsComentario(sLinea)) {
        char sVisible[64];
        TextoVisible(sLinea, sVisible);
        if (iLargoClave == 0)
          pAvisos->Dar(iLinea, "falta la clave antes de \xAB=\xBB: la l\xEDnea no se lee");
        else if (const char* sParecida = ClaveParecida(sLinea, iLargoClave))
          pAvisos->Dar(iLinea, "clave desconocida \xAB%s\xBB; \xBFquiso decir %s?", sVisible,
                       sParecida);
        else
          pAvisos->Dar(iLinea, "clave desconocida \xAB%s\xBB: la l\xEDnea no se lee", sVisible);
      }
      continue;
    }
    if (pAvisos) pAvisos->aLineaClave[pClave - kClaves] = iLinea;
    if (pClave->eClase == Clase::kEntero) {
      this->*(pClave->pEntero) = Convertir(sValor);
      if (pAvisos) AdvertirNumero(*pAvisos, iLinea, pClave->sNombre, sValor);
    } else {
      std::memcpy(pClave->pfTexto(*this), sValor, iLargoValor + 1);
      if (pAvisos) AdvertirTexto(*pAvisos, iLinea, pClave->sNombre, sEscrita, sValor);
    }
  }
  std::fclose(f);
  return eResultado;
}

namespace {

// How often each of four letters comes for the 100 draws v = 1..100, with
// the weights of the first three: the first letter whose running sum is at
// least v, the fourth when none is (sums in 32 bits, as generation makes them).
void Repartos(const std::uint32_t (&aPesos)[3], std::uint32_t (&aVeces)[4]) {
  for (std::uint32_t& i : aVeces) i = 0;
  for (std::uint32_t v = 1; v <= kMaxPorcentaje; ++v) {
    std::uint32_t iSuma = 0;
    int i = 0;
    while (i < 3 && v > (iSuma += aPesos[i])) ++i;
    ++aVeces[i];
  }
}

// Weights that add up to more than 100 leave the last letters fewer draws,
// or none: the line names those that never come and what the others get.
void AdvertirGrupo(Avisos& o, const char* const (&aClaves)[3], const std::uint32_t (&aPesos)[3],
                   const char* const (&aLetras)[4]) {
  std::uint64_t iSuma = 0;
  std::uint32_t iLinea = 0;
  for (int i = 0; i < 3; ++i) {
    iSuma += aPesos[i];
    if (iSuma > kMaxPorcentaje && iLinea == 0) iLinea = o.Linea(aClaves[i]);
  }
  if (iSuma <= kMaxPorcentaje) return;
  std::uint32_t aVeces[4];
  Repartos(aPesos, aVeces);
  char sNunca[48] = "", sSalen[96] = "";
  int iNunca = 0, iDeNunca = 0;
  for (std::uint32_t i : aVeces) iNunca += i == 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t n = std::strlen(sNunca), m = std::strlen(sSalen);
    if (aVeces[i] == 0) {
      ++iDeNunca;
      const char* sUnion = iDeNunca == 1 ? "" : iDeNunca == iNunca ? " y " : ", ";
      std::snprintf(sNunca + n, sizeof sNunca - n, "%s%s", sUnion, aLetras[i]);
    } else {
      std::snprintf(sSalen + m, sizeof sSalen - m, "%s%s %u %%", m ? ", " : "", aLetras[i],
                    aVeces[i]);
    }
  }
  // The letters are the program's words: converted like the format.
  char sNuncaTerminal[96], sSalenTerminal[192];
  mensaje::Convertir(sNunca, sNuncaTerminal, sizeof sNuncaTerminal);
  mensaje::Convertir(sSalen, sSalenTerminal, sizeof sSalenTerminal);
  if (iNunca == 0)
    o.Dar(iLinea, "%s + %s + %s suman %llu, m\xE1s de 100: salen %s", aClaves[0], aClaves[1],
          aClaves[2], static_cast<unsigned long long>(iSuma), sSalenTerminal);
  else
    o.Dar(iLinea, "%s + %s + %s suman %llu, m\xE1s de 100: %s nunca %s (%s)", aClaves[0],
          aClaves[1], aClaves[2], static_cast<unsigned long long>(iSuma), sNuncaTerminal,
          iNunca == 1 ? "sale" : "salen", sSalenTerminal);
}

}  // namespace

void Parametros::Advertir(Avisos& o) const {
  for (std::size_t i = 0; i < kNumClaves; ++i) {
    if (o.aLineaClave[i]) continue;
    const Clave& k = kClaves[i];
    if (k.eClase == Clase::kEntero)
      o.Dar(0, "falta %s: vale %u", k.sNombre, this->*(k.pEntero));
    else
      o.Dar(0, "falta %s: queda vac\xEDo", k.sNombre);
  }

  const std::uint32_t iEntradas = AdvertirSerie("sEntrada", sEntrada, o.Linea("sEntrada"), o);
  AdvertirSerie("sSalidas", sSalidas, o.Linea("sSalidas"), o);
  if (iEntradas == 0)
    o.Dar(o.Linea("sEntrada"), "sEntrada no tiene valores: no hay muestras que aproximar");

  if (iNumCiclos == 0)
    o.Dar(o.Linea("iNumCiclos"),
          "iNumCiclos es 0: todo programa falla (no puede visitar ning\xFAn gen)");

  if (iPosibIf > kMaxPorcentaje)
    o.Dar(o.Linea("iPosibIf"),
          "iPosibIf=%u pasa de 100: todo gen nuevo de variables distintas ser\xE1 un salto",
          iPosibIf);
  if (iPosibSet > kMaxPorcentaje)
    o.Dar(o.Linea("iPosibSet"), "iPosibSet=%u pasa de 100 (es un porcentaje; solo se imprime)",
          iPosibSet);
  AdvertirGrupo(o, {"iPosW", "iPosX", "iPosY"}, {iPosW, iPosX, iPosY}, {"W", "X", "Y", "Z"});
  if (iPosZ > kMaxPorcentaje)
    o.Dar(o.Linea("iPosZ"), "iPosZ=%u pasa de 100 (solo se imprime: Z sale lo que dejan las otras)",
          iPosZ);
  // ORDER COMPARADOR
  AdvertirGrupo(o, {"iPosIg", "iPosMay", "iPosMen"}, {iPosIg, iPosMay, iPosMen},
                {"\xAB=\xBB", "\xAB>\xBB", "\xAB<\xBB", "\xAB!\xBB"});
  if (iPosDif > kMaxPorcentaje)
    o.Dar(o.Linea("iPosDif"),
          "iPosDif=%u pasa de 100 (solo se imprime: \xAB!\xBB sale lo que dejan los otros)",
          iPosDif);
}
