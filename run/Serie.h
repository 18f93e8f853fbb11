// A series of sample values.
#pragma once

#include <cstddef>
#include <cstdint>

struct Avisos;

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

// Warns about what the series text sClave (set on line iLinea) says and Leer
// does not read as written: text after the last ",", a field that is not a
// number, a tab. Returns how many values Leer finds in it.
std::uint32_t AdvertirSerie(const char* sClave, const char* sTexto, std::uint32_t iLinea,
                            Avisos& oAvisos);
