// A series of sample values.
#pragma once

#include <cstdint>

constexpr std::uint32_t kMaxValores = 50;
constexpr std::size_t kMaxCampo = 31;  // characters of one field between commas

enum class LecturaSerie { kCorrecta, kDemasiadosValores, kCampoLargo };

struct Serie {
  float aValores[kMaxValores];  // sample values in the order of the text
  std::uint32_t iNumValores;    // how many of aValores are in use (0..50)

  // Parses "v1,v2,...,": only a field followed by "," counts. Refuses (and
  // stops, never writing past the table) a 51st value or a field over 31
  // characters.
  LecturaSerie Leer(const char* sTexto);
};
