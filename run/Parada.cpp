#include "run/Parada.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "candidates/Azar.h"

namespace {

volatile sig_atomic_t g_bFinPedido = 0;

}  // namespace

void PedirFin() { g_bFinPedido = 1; }
void OlvidarFin() { g_bFinPedido = 0; }

void Parada::Empezar(const Opciones& o) {
  bHasta = o.bHasta;
  fHasta = o.fHasta;
  bMirar = o.dTiempo > 0.0 || iFdLote >= 0;
  iCada = 1;
  iPasadas = 0;
  iPasadasAviso = 0;
  fPorSegundo = 0.0f;
  iGenes = 0;
  iFaltan = bMirar ? iCada : 0xFFFFFFFFu;
  dMirada = dAviso = reloj::Transcurrido();
  dFin = o.dTiempo > 0.0 ? dMirada + o.dTiempo : std::numeric_limits<double>::infinity();
}

bool Parada::Mirar(float fMejorAprox) {
  if (!bMirar) {
    iFaltan = 0xFFFFFFFFu;
    return false;
  }
  iPasadas += iCada;
  const double t = reloj::Transcurrido();
  const double d = t - dMirada;
  dMirada = t;
  // About one look every 1 to 10 ms, whether a pass takes a microsecond or a
  // second: a time limit is kept closely, and a run of a batch answers soon.
  if (d < kMinMirada && iCada < kMaxCada)
    iCada *= 2;
  else if (d > kMaxMirada && iCada > 1)
    iCada /= 2;
  iFaltan = iCada;
  if (iFdLote >= 0 && t - dAviso >= kEntreAvisos) {
    fPorSegundo = static_cast<float>(static_cast<double>(iPasadas - iPasadasAviso) / (t - dAviso));
    dAviso = t;
    iPasadasAviso = iPasadas;
    Avisar(fMejorAprox);
  }
  return g_bFinPedido || t >= dFin;
}

void Parada::Avisar(float fMejorAprox) {
  Aviso a{};
  a.iTipo = Aviso::kAvance;
  a.fMejor = fMejorAprox;
  a.fPorSegundo = fPorSegundo;
  a.iGenes = iGenes;
  // The pipe does not block: a batch that reads late misses a record, and the
  // run goes on. A batch that is gone (killed outright) has the system send
  // the run SIGTERM; where that is ignored, SIGPIPE ends the run here, or,
  // where SIGPIPE is ignored too, the run ends itself.
  if (::write(iFdLote, &a, sizeof a) < 0 && errno == EPIPE) PedirFin();
}
