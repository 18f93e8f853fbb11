/*
 * Holds two replaceable time sources and an optional fixed seed as process-wide state, so a
 * replacement lasts until it is undone.
 */
#include "candidates/Azar.h"

#include <chrono>

namespace reloj {
namespace {

std::time_t RelojReal() { return std::time(nullptr); }

double TranscurridoReal() {
  // Setting the system time does not move this clock, so differences between readings stay valid.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FuenteReloj g_pfFuente = RelojReal;
FuenteTranscurrido g_pfTranscurrido = TranscurridoReal;
// A separate flag, because 0 is itself a usable seed.
bool g_bSemilla = false;
std::uint32_t g_iSemilla = 0;

}  // namespace

std::time_t Ahora() { return g_pfFuente(); }

void Fijar(FuenteReloj pfFuente) { g_pfFuente = pfFuente ? pfFuente : RelojReal; }

// A fixed seed leaves the clock unread, so a source that steps at each reading does not advance
// here.
std::time_t Semilla() { return g_bSemilla ? static_cast<std::time_t>(g_iSemilla) : Ahora(); }

void FijarSemilla(std::uint32_t iSemilla) {
  g_bSemilla = true;
  g_iSemilla = iSemilla;
}

void QuitarSemilla() { g_bSemilla = false; }

double Transcurrido() { return g_pfTranscurrido(); }

void FijarTranscurrido(FuenteTranscurrido pfFuente) {
  g_pfTranscurrido = pfFuente ? pfFuente : TranscurridoReal;
}

}  // namespace reloj
