// The one random source of the whole program and the clock that seeds it.
#pragma once

#include <cstdint>
#include <ctime>

namespace azar {

// The classic 15-bit linear congruential generator. Every Part of the program
// draws from this one state, so the order of draws is part of the behaviour.
inline std::uint32_t g_iEstado = 1;
constexpr std::uint32_t kMultiplicador = 214013u;
constexpr std::uint32_t kIncremento = 2531011u;

// The state k draws after s, in one multiplication and one addition, so
// that draws further on need not wait for the ones between; and the draw
// that a state gives.
template <int k>
constexpr std::uint32_t Adelantar(std::uint32_t s) {
  std::uint32_t iMul = 1, iSuma = 0;
  for (int i = 0; i < k; ++i) {
    iMul *= kMultiplicador;
    iSuma = iSuma * kMultiplicador + kIncremento;
  }
  return iMul * s + iSuma;
}
constexpr std::uint32_t kNumValores = 0x8000u;  // a draw is a value from 0 to 32767
constexpr std::uint32_t Valor(std::uint32_t s) { return (s >> 16) & (kNumValores - 1); }

inline void Sembrar(std::uint32_t iSemilla) { g_iEstado = iSemilla; }

// One draw: a value from 0 to 32767.
inline std::uint32_t Tirar() {
  g_iEstado = Adelantar<1>(g_iEstado);
  return Valor(g_iEstado);
}

// The remainder of a value by a divisor: with a division, for a divisor used
// once, and with two multiplications where a divisor stays for many draws
// (the remainder read straight from the fraction v / d, as Lemire, Kaser
// and Kurz compute it). Both are exact for every value below 65536 (every
// draw among them) and every divisor from 1 to 65536.
struct Modulo {
  std::uint32_t iDivisor;
  std::uint32_t Resto(std::uint32_t v) const { return v % iDivisor; }
};
struct ModuloFijo {
  std::uint32_t iDivisor = 1;
  std::uint32_t iInverso = 0;  // 2^32 / iDivisor rounded up, modulo 2^32
  constexpr ModuloFijo() = default;
  explicit constexpr ModuloFijo(std::uint32_t d) : iDivisor(d), iInverso(0xFFFFFFFFu / d + 1u) {}
  constexpr std::uint32_t Resto(std::uint32_t v) const {
    return static_cast<std::uint32_t>((std::uint64_t{iInverso * v} * iDivisor) >> 32);
  }
};

// Percentage draw: 1 to 100.
inline std::uint32_t TirarPorcentaje() { return Tirar() % 100u + 1u; }

}  // namespace azar

namespace reloj {

// Seconds since 1970. The shipped program reads the real clock; tests put a
// clock of their own here so that a whole run can be reproduced.
using FuenteReloj = std::time_t (*)();

std::time_t Ahora();
void Fijar(FuenteReloj pfFuente);  // nullptr restores the real clock

// The seconds every seeding takes: the clock's, unless a run asked for a seed
// of its own, which then stands in for them at every seeding. The date lines
// keep reading Ahora.
std::time_t Semilla();
void FijarSemilla(std::uint32_t iSemilla);
void QuitarSemilla();

// Seconds from an arbitrary start, never going back: what a time limit
// measures. Tests put a clock of their own here so that they need not wait.
using FuenteTranscurrido = double (*)();

double Transcurrido();
void FijarTranscurrido(FuenteTranscurrido pfFuente);  // nullptr restores the real clock

}  // namespace reloj
