// What the program and its commands say to a person. Their own words are
// written in the sources in Latin-1, as the results file has them; a terminal
// gets them in the character set of the locale: UTF-8 when the locale names
// it, Latin-1 otherwise.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace mensaje {

// Whether LC_ALL, LC_CTYPE or LANG (the first one set and not empty, as the
// C library looks them up) names UTF-8. Read once per process.
bool EsUtf8();
// The same, read from the environment now.
bool LocaleUtf8();

// For tests: 1 writes UTF-8, 0 Latin-1, -1 follows the locale again.
void Fijar(int iUtf8);

// A Latin-1 text in the terminal's character set, cut to fit and always
// terminated. Returns the length written.
std::size_t Convertir(const char* sLatin1, char* sDestino, std::size_t iTam);

// printf into f with a format in Latin-1: the format's own words are
// converted, the arguments go as they are (file names are bytes of the
// system, not words of the program). No line end is added.
void Escribir(std::FILE* f, const char* sFormato, ...) __attribute__((format(printf, 2, 3)));
// The same with the arguments of a caller's own "...".
void EscribirLista(std::FILE* f, const char* sFormato, std::va_list oArgs)
    __attribute__((format(printf, 2, 0)));

// Why a call on a file failed, in Latin-1 like a format text: the system's
// own texts would be English.
const char* Causa(int iErrno);

// Standard output flushed and whole; false, after a message on pError that
// starts with sOrden, the command's name, when some of it could not be
// written. The caller sets errno to 0 before the writes, so that no older
// cause is given.
bool SalidaEscrita(std::FILE* pSalida, std::FILE* pError, const char* sOrden);

}  // namespace mensaje
