// The one random source of the whole program and the clock that seeds it.
#pragma once

#include <cstdint>
#include <ctime>

namespace azar {

// The classic 15-bit linear congruential generator. Every Part of the program
// draws from this one state, so the order of draws is part of the behaviour.
inline std::uint32_t g_iEstado = 1;

inline void Sembrar(std::uint32_t iSemilla) { g_iEstado = iSemilla; }

// One draw: a value from 0 to 32767.
inline std::uint32_t Tirar() {
  g_iEstado = g_iEstado * 214013u + 2531011u;
  return (g_iEstado >> 16) & 0x7FFFu;
}

// Percentage draw: 1 to 100.
inline std::uint32_t TirarPorcentaje() { return Tirar() % 100u + 1u; }

// The same draws from a copy of the state kept in a register, written back
// when it goes out of scope. For loops that write characters: through a
// char store the compiler must assume the global state changed. Nothing else
// may draw while one is alive.
class Racha {
 public:
  Racha() : iEstado(g_iEstado) {}
  ~Racha() { g_iEstado = iEstado; }
  Racha(const Racha&) = delete;
  Racha& operator=(const Racha&) = delete;
  std::uint32_t Tirar() {
    iEstado = iEstado * 214013u + 2531011u;
    return (iEstado >> 16) & 0x7FFFu;
  }

 private:
  std::uint32_t iEstado;
};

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
