// The status line on a terminal: phase, attempt, best fitness and attempts
// per second, redrawn in place while the search runs. It writes only to
// standard error and only when that is a terminal, reads only the steady
// clock and never the random source, so the results file, standard output
// and the sequence of draws are the same with or without it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

// Takes the status line off the terminal, if one stands there, before a
// message goes to standard error.
void QuitarLineaDeProgreso();

struct Progreso {
  using Instante = std::chrono::steady_clock::time_point;
  using FuenteInstante = Instante (*)();

  static constexpr std::uint32_t kMinCada = 1;         // passes between looks at the clock
  static constexpr std::uint32_t kMaxCada = 1u << 16;
  static constexpr std::uint32_t kCadaInicial = 16;  // slow passes must not delay the first line
  static constexpr std::int64_t kMsEntreLineas = 250;  // at most four redraws a second
  static constexpr std::size_t kTamLinea = 160;

  std::FILE* pSalida = nullptr;      // where the line goes while bActivo
  std::uint8_t bActivo = 0;          // a line is being kept
  std::uint8_t bElegido = 0;         // Forzar chose pSalida and bActivo; Empezar keeps them
  std::uint8_t bTerminalReal = 0;    // pSalida is the standard error terminal: ask its width
  std::uint8_t bVisible = 0;         // a line stands on the terminal now
  std::uint32_t iColumnas = 0;       // width to keep within; 0 for no limit
  FuenteInstante pfAhora = nullptr;  // the steady clock unless a test sets another
  std::uint32_t iFaltan = 0xFFFFFFFFu;  // passes until the next look; inactive: practically never
  std::uint32_t iCada = kCadaInicial;   // current distance between looks, kMinCada..kMaxCada
  std::uint64_t iPasadas = 0;           // passes since Empezar
  std::uint64_t iPasadasLinea = 0;      // iPasadas at the last redraw
  Instante oUltimaMirada{};
  Instante oUltimaLinea{};

  // For tests: send the line to pSalida (or nowhere) whatever standard error is.
  void Forzar(std::FILE* pDestino, bool bMostrar, FuenteInstante pfReloj = nullptr,
              std::uint32_t iAncho = 0);

  // Decides, unless Forzar did, whether standard error is a terminal.
  void Empezar();

  // One pass of the search loop: only a countdown, and every so many passes
  // a look at the clock.
  void Pasada(std::uint32_t iFase, std::uint32_t iIntento, std::uint32_t iLongitud,
              float fMejorAprox) {
    if (--iFaltan == 0) Mirar(iFase, iIntento, iLongitud, fMejorAprox);
  }

  // Takes the line off the terminal; nothing when none was drawn.
  void Terminar();

  // The text of the line, without the control codes that place it.
  static std::size_t Componer(char* sLinea, std::size_t iTam, std::uint32_t iFase,
                              std::uint32_t iIntento, std::uint32_t iLongitud, float fMejorAprox,
                              double dPorSegundo);

 private:
  void Mirar(std::uint32_t iFase, std::uint32_t iIntento, std::uint32_t iLongitud,
             float fMejorAprox);
  Instante Ahora() const;
};
