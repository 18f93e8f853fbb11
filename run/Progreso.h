// The status line on a terminal: phase, attempt, best fitness, the share of
// the whole run done, the time since it started and attempts per second,
// redrawn in place while the search runs. It writes only to
// standard error and only when that is a terminal, reads only the steady
// clock and never the random source, so the results file, standard output
// and the sequence of draws are the same with or without it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "run/Registro.h"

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
  Instante oInicio{};                   // when Empezar ran
  std::uint64_t iPasadasTotal = 0;      // passes of the whole run; 0 when a phase never ends

  // What one line shows.
  struct Estado {
    std::uint32_t iFase;      // 1..5
    std::uint32_t iIntento;   // attempt within the phase
    std::uint32_t iLongitud;  // the phase's length; 0xFFFFFFFF never ends
    float fMejorAprox;        // best fitness so far; 999999 and above: none yet
    double dPorSegundo;       // attempts per second since the last line
    double dSegundos;         // since the run started
    double dHecho;            // share of the whole run done, 0..1; below 0 when unknown
  };

  // For tests: send the line to pSalida (or nowhere) whatever standard error is.
  void Forzar(std::FILE* pDestino, bool bMostrar, FuenteInstante pfReloj = nullptr,
              std::uint32_t iAncho = 0);

  // Decides, unless Forzar did, whether standard error is a terminal.
  void Empezar();

  // The lengths of the five phases, for the share of the whole run.
  void Fases(const std::uint32_t (&aFases)[kNumFases]);
  // The share done at this attempt of this phase, 0..1; below 0 when a
  // phase never ends. A run that ends after phase 3 ends short of 1.
  double Hecho(std::uint32_t iFase, std::uint32_t iIntento) const;

  // One pass of the search loop: only a countdown, and every so many passes
  // a look at the clock.
  void Pasada(std::uint32_t iFase, std::uint32_t iIntento, std::uint32_t iLongitud,
              float fMejorAprox) {
    if (--iFaltan == 0) Mirar(iFase, iIntento, iLongitud, fMejorAprox);
  }

  // Takes the line off the terminal; nothing when none was drawn.
  void Terminar();

  // The text of the line, without the control codes that place it. Within
  // iAncho - 1 columns (0: no limit) the least useful fields go first: the
  // rate, the time, the phase's name, its length, the share done, the
  // attempt, the phase; the best fitness always stays.
  static std::size_t Componer(char* sLinea, std::size_t iTam, const Estado& oEstado,
                              std::uint32_t iAncho = 0);

 private:
  void Mirar(std::uint32_t iFase, std::uint32_t iIntento, std::uint32_t iLongitud,
             float fMejorAprox);
  Instante Ahora() const;
  std::uint32_t aLongitudes[kNumFases] = {};    // the phases' lengths, as Fases got them
};
