// Messages about the settings file: its refusals and its warnings, and how a
// text of the file shows in them. Both the settings reader and the series
// reader give them.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr const char* kArchivoAjustes = "Tazel12.ini";
constexpr std::size_t kNumClaves = 26;  // the settings keys

// What the reader notices besides the values: mistakes that change what a run
// does without making it impossible. Each one is a line on pSalida, given
// before the header; nothing here changes the values read.
struct Avisos {
  std::FILE* pSalida;                     // where the lines go; nullptr: only counted
  std::uint32_t iNumAvisos;               // warnings given so far
  std::uint32_t aLineaClave[kNumClaves];  // line that last set each key (reader's order); 0: none

  // The line that last set the key, 0 when the file does not name it.
  // Defined beside the table of keys, in Parametros.cpp.
  std::uint32_t Linea(const char* sClave) const;
  // One warning: the program, the file and the line (none when iLinea is 0),
  // then the Latin-1 format converted for the terminal, then a line end.
  void Dar(std::uint32_t iLinea, const char* sFormato, ...) __attribute__((format(printf, 3, 4)));
};

// One line about the settings file on f: the program, the file and the line
// (none when iLinea is 0), sEtiqueta, then the Latin-1 format converted for
// the terminal, and a line end. Refusals and warnings all take this form.
void MensajeAjustes(std::FILE* f, std::uint32_t iLinea, const char* sEtiqueta, const char* sFormato,
                    std::va_list oArgs) __attribute__((format(printf, 4, 0)));

// A refusal of the settings, on standard error.
void RechazarAjustes(std::uint32_t iLinea, const char* sFormato, ...)
    __attribute__((format(printf, 2, 3)));

// A text of the file as a message shows it: at most 56 bytes (then "..."),
// control characters as "?". Its other bytes are the file's, never converted.
void TextoVisible(const char* sTexto, char (&sDestino)[64]);
