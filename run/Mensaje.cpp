#include "run/Mensaje.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace mensaje {
namespace {

int g_iForzado = -1;

bool NombraUtf8(const char* s) {
  // "en_US.UTF-8", "C.utf8", "es_ES.UTF-8@euro"
  for (; *s; ++s) {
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
    if (s && *s) return NombraUtf8(s);
  }
  return false;
}

bool EsUtf8() {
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
      if (n + 1 >= iTam) break;
      sDestino[n++] = static_cast<char>(*p);
      continue;
    }
    // A character is never cut in half.
    if (n + 2 >= iTam) break;
    sDestino[n++] = static_cast<char>(0xC0 | (*p >> 6));
    sDestino[n++] = static_cast<char>(0x80 | (*p & 0x3F));
  }
  sDestino[n] = '\0';
  return n;
}

void Escribir(std::FILE* f, const char* sFormato, ...) {
  char sConvertido[1024];
  Convertir(sFormato, sConvertido, sizeof sConvertido);
  std::va_list oArgs;
  va_start(oArgs, sFormato);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vfprintf(f, sConvertido, oArgs);
#pragma GCC diagnostic pop
  va_end(oArgs);
}

}  // namespace mensaje
