/*
 * Turns the program's Latin-1 words into what a terminal shows and writes them to a stream. The
 * first lookup of the locale is kept for the whole process unless a forced value overrides it, and
 * each conversion asks for that answer. Formatted output converts only the format and hands the
 * arguments on untouched, so Latin-1 text passed as an argument has to be converted first, as the
 * final check of the output does with its cause.
 */
#include "run/Mensaje.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace mensaje {
namespace {

int g_iForzado = -1;

bool NombraUtf8(const char* s) {
  // "en_US.UTF-8", "C.utf8", "es_ES.UTF-8@euro"
  for (; *s; ++s) {
    // Setting bit 0x20 folds letter case. The tests run left to right and stop at the terminator,
    // so nothing past the end is read.
    if ((s[0] | 0x20) != 'u' || (s[1] | 0x20) != 't' || (s[2] | 0x20) != 'f') continue;
    const char* p = s + 3;
    if (*p == '-' || *p == '_') ++p;
    if (p[0] == '8') return true;
  }
  return false;
}

}  // namespace

bool LocaleUtf8() {
  for (const char* sVariable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* s = std::getenv(sVariable);
    // The first variable that is set and not empty decides alone: LC_ALL=C gives false even when
    // LANG names UTF-8.
    if (s && *s) return NombraUtf8(s);
  }
  return false;
}

bool EsUtf8() {
  // Tested before the cached answer, so a forced value can change at any time and -1 brings the
  // cached one back.
  if (g_iForzado >= 0) return g_iForzado == 1;
  static const bool bUtf8 = LocaleUtf8();
  return bUtf8;
}

void Fijar(int iUtf8) { g_iForzado = iUtf8; }

std::size_t Convertir(const char* sLatin1, char* sDestino, std::size_t iTam) {
  if (iTam == 0) return 0;
  const bool bUtf8 = EsUtf8();
  std::size_t n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(sLatin1); *p; ++p) {
    if (*p < 0x80 || !bUtf8) {
      // One byte stays free for the terminator.
      if (n + 1 >= iTam) break;
      sDestino[n++] = static_cast<char>(*p);
      continue;
    }
    // A character is never cut in half.
    if (n + 2 >= iTam) break;
    // Two bytes carry the eight bits: 0xF3 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x33 = 0xB3.
    sDestino[n++] = static_cast<char>(0xC0 | (*p >> 6));
    sDestino[n++] = static_cast<char>(0x80 | (*p & 0x3F));
  }
  sDestino[n] = '\0';
  return n;
}

void EscribirLista(std::FILE* f, const char* sFormato, std::va_list oArgs) {
  char sConvertido[1024];
  // Conversion specifications are ASCII and come through unchanged, so they still match oArgs.
  Convertir(sFormato, sConvertido, sizeof sConvertido);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vfprintf(f, sConvertido, oArgs);
#pragma GCC diagnostic pop
}

void Escribir(std::FILE* f, const char* sFormato, ...) {
  std::va_list oArgs;
  va_start(oArgs, sFormato);
  EscribirLista(f, sFormato, oArgs);
  va_end(oArgs);
}

const char* Causa(int iErrno) {
  switch (iErrno) {
    case ENOENT: return "no existe ese archivo o carpeta";
    case ENOTDIR: return "una parte de la ruta no es una carpeta";
    case EISDIR: return "es una carpeta";
    case EACCES: return "permiso denegado";
    case EPERM: return "operaci\xF3n no permitida";
    case EROFS: return "el sistema de archivos es de solo lectura";
    case ENOSPC: return "no queda espacio en el disco";
    case EPIPE: return "nadie lee la salida (tuber\xED" "a cerrada)";
    case EDQUOT: return "se agot\xF3 la cuota de disco";
    case EFBIG: return "el archivo llega al tama\xF1o m\xE1ximo permitido";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case ELOOP: return "demasiados enlaces simb\xF3licos en la ruta";
    case EIO: return "error de entrada o salida";
    case EMFILE:
    case ENFILE: return "demasiados archivos abiertos";
    case ETXTBSY: return "el archivo est\xE1 en uso";
    case ENXIO:
    case ENODEV: return "no hay tal dispositivo";
    case EINVAL: return "argumento no v\xE1lido";
    case EAGAIN: return "recurso no disponible por ahora";
    case EINTR: return "llamada interrumpida";
    case ENOMEM: return "no queda memoria";
    case EBADF: return "descriptor de archivo no v\xE1lido";
    case EEXIST: return "el archivo ya existe";
    default: break;
  }
  // The text lasts until the same thread asks for another unlisted code.
  static thread_local char sOtro[48];
  std::snprintf(sOtro, sizeof sOtro, "error %d del sistema", iErrno);
  return sOtro;
}

bool SalidaEscrita(std::FILE* pSalida, std::FILE* pError, const char* sOrden) {
  // ferror also catches a write that failed earlier, which a successful last flush would hide.
  if (std::fflush(pSalida) == 0 && !std::ferror(pSalida)) return true;
  char sCausa[160];
  // With errno at 0 the failure is reported as an input/output error.
  Convertir(Causa(errno ? errno : EIO), sCausa, sizeof sCausa);
  Escribir(pError, "%s: no se puede escribir la salida: %s\n", sOrden, sCausa);
  return false;
}

}  // namespace mensaje
