// Messages about the settings file.
#include "run/Avisos.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "run/Mensaje.h"

void MensajeAjustes(std::FILE* f, std::uint32_t iLinea, const char* sEtiqueta, const char* sFormato,
                    std::va_list oArgs) {
  if (iLinea)
    mensaje::Escribir(f, "tazel12: %s, l\xEDnea %u: %s", kArchivoAjustes, iLinea, sEtiqueta);
  else
    mensaje::Escribir(f, "tazel12: %s: %s", kArchivoAjustes, sEtiqueta);
  // This uses up oArgs; the variadic callers start the list, end it, and do not read it again.
  mensaje::EscribirLista(f, sFormato, oArgs);
  std::fputc('\n', f);
}

void RechazarAjustes(std::uint32_t iLinea, const char* sFormato, ...) {
  std::va_list oArgs;
  va_start(oArgs, sFormato);
  MensajeAjustes(stderr, iLinea, "", sFormato, oArgs);
  va_end(oArgs);
}

void Avisos::Dar(std::uint32_t iLinea, const char* sFormato, ...) {
  ++iNumAvisos;
  if (!pSalida) return;
  std::va_list oArgs;
  va_start(oArgs, sFormato);
  MensajeAjustes(pSalida, iLinea, "aviso: ", sFormato, oArgs);
  va_end(oArgs);
}

void TextoVisible(const char* sTexto, char (&sDestino)[64]) {
  // With the three dots and the end byte, at most 60 of the 64 bytes are used.
  constexpr std::size_t kMax = 56;
  std::size_t n = 0;
  for (; sTexto[n] && n < kMax; ++n) {
    // Unsigned, so that bytes from 0x80 up, negative in a signed char, do not compare below 0x20
    // and become "?".
    const unsigned char c = static_cast<unsigned char>(sTexto[n]);
    sDestino[n] = c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  // True only when the limit stopped the loop: 56 bytes stay whole, 57 give 56 and the dots, n =
  // 59.
  if (sTexto[n]) {
    std::memcpy(sDestino + n, "...", 3);
    n += 3;
  }
  sDestino[n] = '\0';
}
