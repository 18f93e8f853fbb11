// The lines of a program's listing around its genes, for the listing itself
// and for the readers that find it again in a results file.
#pragma once

#include <cstddef>
#include <string>

// Each without its line end.
inline constexpr const char* kCabezaListado[] = {"float fSerVivo(float X)", "{", "float W=0, Y=0, Z=0;"};
inline constexpr const char* kPieListado[] = {"return Y;", "}"};

// Bytes of these lines as a listing writes them, each with its line end.
template <std::size_t N>
constexpr std::size_t TamLineas(const char* const (&aLineas)[N]) {
  std::size_t n = 0;
  for (const char* s : aLineas) n += std::char_traits<char>::length(s) + 1;
  return n;
}
