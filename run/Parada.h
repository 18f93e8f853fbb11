// Where a run ends besides its phases: a fitness reached (--hasta), a time
// limit (--tiempo), or the batch it belongs to asking it to end. It reads only
// the clock that never goes back, and that only every so many passes, and
// never draws from the random source: a run that none of them ends is the run
// without them.
#pragma once

#include <cstdint>
#include <limits>

#include "run/Opciones.h"

// What a run of a batch tells the batch through its pipe. One record is one
// write of at most PIPE_BUF bytes, so it never arrives in pieces.
struct Aviso {
  static constexpr std::uint32_t kAvance = 1;  // the run goes on
  static constexpr std::uint32_t kFinal = 2;   // the run has ended; its listing follows

  std::uint32_t iTipo;         // kAvance or kFinal
  std::int32_t iSalida;        // kFinal: the run's exit status
  float fMejor;                // best fitness so far; kSinMejorAprox before any improvement
  float fPorSegundo;           // passes a second, measured every kEntreAvisos seconds
  std::uint32_t iGenes;        // genes of the best program so far
  std::uint32_t iLongListado;  // kFinal: bytes of the best program's listing after the record
};

struct Parada {
  static constexpr std::uint32_t kMaxCada = 1u << 16;  // passes between looks at the clock
  static constexpr double kMinMirada = 0.001;          // looks come 1 to 10 ms apart
  static constexpr double kMaxMirada = 0.010;
  static constexpr double kEntreAvisos = 0.25;         // seconds between a batch run's records

  int iFdLote = -1;  // the write end of the batch's pipe, set before Empezar; -1 for a run alone
  std::uint8_t bHasta = 0;   // fHasta ends the run
  std::uint8_t bMirar = 0;   // the clock is looked at: a time limit, or a run of a batch
  float fHasta = 0.0f;
  double dFin = std::numeric_limits<double>::infinity();  // reloj::Transcurrido() that ends the run
  std::uint32_t iFaltan = 0xFFFFFFFFu;  // passes until the next look; unwatched: practically never
  std::uint32_t iCada = 1;              // passes between looks, 1..kMaxCada
  std::uint64_t iPasadas = 0;           // passes up to the last look
  std::uint64_t iPasadasAviso = 0;      // iPasadas at the last record sent
  double dMirada = 0.0;                 // time of the last look
  double dAviso = 0.0;                  // time of the last look that measured the speed
  float fPorSegundo = 0.0f;             // passes a second, as last measured
  std::uint32_t iGenes = 0;             // genes of the best program so far

  // Takes the stops of oOpciones; the time limit counts from now.
  void Empezar(const Opciones& oOpciones);

  // One pass of the search loop, before its attempt: true when the run is to
  // end now.
  bool Pasada(float fMejorAprox) { return --iFaltan == 0 && Mirar(fMejorAprox); }

  // A new best program: a run of a batch tells the batch at once. Returns
  // whether its fitness ends the run.
  bool Mejora(float fMejorAprox, std::uint32_t iNumGenes) {
    iGenes = iNumGenes;
    if (iFdLote >= 0) Avisar(fMejorAprox);
    return bHasta && fMejorAprox <= fHasta;
  }

 private:
  bool Mirar(float fMejorAprox);
  void Avisar(float fMejorAprox);
};

// Asks the run of this process to end at its next look at the clock, with its
// "TERMINO" banner. Safe in a signal handler.
void PedirFin();
// For tests: forgets a request.
void OlvidarFin();
