#include "candidates/Azar.h"

namespace reloj {
namespace {

std::time_t RelojReal() { return std::time(nullptr); }

FuenteReloj g_pfFuente = RelojReal;

}  // namespace

std::time_t Ahora() { return g_pfFuente(); }

void Fijar(FuenteReloj pfFuente) { g_pfFuente = pfFuente ? pfFuente : RelojReal; }

}  // namespace reloj
