// An independent copy of the random source, so that expected draws never
// come from the code under test.
#pragma once

#include <cstdint>

namespace lcg {

struct Lcg {
  std::uint32_t s;
  std::uint32_t Tirar() {
    s = s * 214013u + 2531011u;
    return (s >> 16) & 0x7FFFu;
  }
  std::uint32_t Porcentaje() { return Tirar() % 100u + 1u; }
  void Saltar(int iTiradas) {
    for (int i = 0; i < iTiradas; ++i) Tirar();
  }
};

}  // namespace lcg
