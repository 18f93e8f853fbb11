// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <string_view>

#include "candidates/Gen.h"

namespace ayuda {

// Same float, bit for bit; any two NaNs count as the same.
inline bool MismoFloat(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The executed flags of a program's genes 1..iNumGenes, as '0' and '1'.
template <typename Programa>
std::string Marcas(const Programa& o) {
  std::string s;
  for (std::uint32_t j = 1; j <= o.iNumGenes; ++j) s += o.aGenes[j].bEjecutado ? '1' : '0';
  return s;
}

// A gene with these fields and every other byte zero. A text longer than a
// gene holds is a fault of the test, and is cut.
inline Gen HacerGen(char cTipo, char cVariable, char cComparador, char cVarExpr,
                    std::string_view sExpresion, std::uint32_t iSalto = 0,
                    std::uint8_t bEjecutado = 0) {
  Gen o;
  std::memset(&o, 0, sizeof o);
  o.bEjecutado = bEjecutado;
  o.cTipo = cTipo;
  o.cVariable = cVariable;
  o.cComparador = cComparador;
  o.cVarExpr = cVarExpr;
  if (sExpresion.size() >= kTamExpresionGen) {
    ADD_FAILURE() << "a gene text holds at most " << kTamExpresionGen - 1 << " characters";
    sExpresion = sExpresion.substr(0, kTamExpresionGen - 1);
  }
  std::memcpy(o.sExpresion, sExpresion.data(), sExpresion.size());
  o.iSalto = iSalto;
  return o;
}

// sValor into a text field of a record, terminated; a value the field
// cannot hold is a fault of the test.
template <std::size_t N>
void Poner(char (&s)[N], const std::string& sValor) {
  ASSERT_LT(sValor.size(), N);
  std::memcpy(s, sValor.c_str(), sValor.size() + 1);
}

// The time zone of the process (TZ) changed by a test and put back as it
// was: Guardar before the first change, Reponer at the end.
class ZonaHoraria {
 public:
  void Guardar() {
    const char* s = std::getenv("TZ");
    bTenia = s != nullptr;
    if (bTenia) sAnterior = s;
  }
  static void Poner(const char* sZona) {
    setenv("TZ", sZona, 1);
    tzset();
  }
  void Reponer() const {
    if (bTenia)
      setenv("TZ", sAnterior.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool bTenia = false;
  std::string sAnterior;
};

// std::mt19937 itself, the same draws, with results of 32 bits rather than
// the platform's uint_fast32_t, so that they go into uint32_t as they are.
using Mt32 = std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11,
                                          0xffffffffu, 7, 0x9d2c5680u, 15, 0xefc60000u, 18,
                                          1812433253u>;
static_assert(Mt32::default_seed == std::mt19937::default_seed);

// The size a file of this process may grow to (RLIMIT_FSIZE, as `ulimit -f`
// sets it). A test that must write more cannot run under a lower limit.
inline std::uintmax_t LimiteDeArchivo() {
  rlimit oLimite{};
  if (getrlimit(RLIMIT_FSIZE, &oLimite) != 0 || oLimite.rlim_cur == RLIM_INFINITY)
    return UINTMAX_MAX;
  return oLimite.rlim_cur;
}

}  // namespace ayuda
