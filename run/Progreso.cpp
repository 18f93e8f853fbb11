#include "run/Progreso.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "candidates/MejorSerVivo.h"
#include "run/Registro.h"

namespace {

constexpr char kBorrar[] = "\r\x1b[K";  // to the line's start, then erase to its end

// What a signal handler may look at: a line is on the terminal, and on which fd.
volatile sig_atomic_t g_bLineaVisible = 0;
volatile sig_atomic_t g_iFdLinea = 2;

struct sigaction g_aAnteriores[2];
std::uint8_t g_aInstalados[2] = {0, 0};
constexpr int kSenales[2] = {SIGINT, SIGTERM};

// Ctrl-C is how a phase of length -1 is stopped: the line goes first, then the
// signal does what it would have done without us.
extern "C" void AlInterrumpir(int iSenal) {
  if (g_bLineaVisible) {
    // Never wait for a terminal whose output is held (Ctrl-S): the process
    // must end at once, as it would without the line.
    const int iFlags = ::fcntl(g_iFdLinea, F_GETFL);
    if (iFlags != -1) ::fcntl(g_iFdLinea, F_SETFL, iFlags | O_NONBLOCK);
    const ssize_t n = ::write(g_iFdLinea, kBorrar, sizeof kBorrar - 1);
    (void)n;
    if (iFlags != -1) ::fcntl(g_iFdLinea, F_SETFL, iFlags);
  }
  ::signal(iSenal, SIG_DFL);
  ::raise(iSenal);
}

void InstalarSenales() {
  for (int i = 0; i < 2; ++i) {
    struct sigaction oActual;
    if (::sigaction(kSenales[i], nullptr, &oActual) != 0) continue;
    // An ignored or caught signal is left as whoever set it up wanted it.
    if ((oActual.sa_flags & SA_SIGINFO) || oActual.sa_handler != SIG_DFL) continue;
    struct sigaction oNueva;
    std::memset(&oNueva, 0, sizeof oNueva);
    oNueva.sa_handler = AlInterrumpir;
    sigemptyset(&oNueva.sa_mask);
    if (::sigaction(kSenales[i], &oNueva, &g_aAnteriores[i]) == 0) g_aInstalados[i] = 1;
  }
}

void RestaurarSenales() {
  for (int i = 0; i < 2; ++i)
    if (g_aInstalados[i]) {
      ::sigaction(kSenales[i], &g_aAnteriores[i], nullptr);
      g_aInstalados[i] = 0;
    }
}

}  // namespace

void QuitarLineaDeProgreso() {
  if (!g_bLineaVisible) return;
  g_bLineaVisible = 0;
  std::fflush(stderr);
  const ssize_t n = ::write(g_iFdLinea, kBorrar, sizeof kBorrar - 1);
  (void)n;
}

void Progreso::Forzar(std::FILE* pDestino, bool bMostrar, FuenteInstante pfReloj,
                      std::uint32_t iAncho) {
  pSalida = pDestino;
  bActivo = bMostrar && pDestino;
  bElegido = 1;
  bTerminalReal = 0;
  pfAhora = pfReloj;
  iColumnas = iAncho;
}

Progreso::Instante Progreso::Ahora() const {
  return pfAhora ? pfAhora() : std::chrono::steady_clock::now();
}

void Progreso::Empezar() {
  if (!bElegido) {
    pSalida = stderr;
    bActivo = ::isatty(STDERR_FILENO) == 1;
    bTerminalReal = bActivo;
  }
  iPasadas = 0;
  iPasadasLinea = 0;
  iCada = kCadaInicial;
  bVisible = 0;
  if (!bActivo) {
    iFaltan = 0xFFFFFFFFu;
    return;
  }
  iFaltan = iCada;
  oUltimaMirada = oUltimaLinea = Ahora();
  if (bTerminalReal) {
    g_iFdLinea = ::fileno(pSalida);
    InstalarSenales();
  }
}

std::size_t Progreso::Componer(char* sLinea, std::size_t iTam, std::uint32_t iFase,
                               std::uint32_t iIntento, std::uint32_t iLongitud, float fMejorAprox,
                               double dPorSegundo) {
  const char* sNombre = iFase >= 1 && iFase <= 5 ? kNombresFase[iFase] : "?";
  char sDe[32];
  if (iLongitud == 0xFFFFFFFFu)
    std::snprintf(sDe, sizeof sDe, " (sin fin)");  // -1 in the settings: the phase never ends
  else
    std::snprintf(sDe, sizeof sDe, " de %u", iLongitud);
  char sMejor[32];
  if (fMejorAprox < kSinMejorAprox)
    std::snprintf(sMejor, sizeof sMejor, "%f", static_cast<double>(fMejorAprox));
  else
    std::snprintf(sMejor, sizeof sMejor, "-");
  const int n = std::snprintf(sLinea, iTam, "fase %u/5 %s | intento %u%s | mejor %s | %.0f intentos/s",
                              iFase, sNombre, iIntento, sDe, sMejor, dPorSegundo);
  if (n < 0) return 0;
  return static_cast<std::size_t>(n) < iTam ? static_cast<std::size_t>(n) : iTam - 1;
}

void Progreso::Mirar(std::uint32_t iFase, std::uint32_t iIntento, std::uint32_t iLongitud,
                     float fMejorAprox) {
  if (!bActivo) {
    iFaltan = 0xFFFFFFFFu;
    return;
  }
  using std::chrono::milliseconds;
  iPasadas += iCada;
  const Instante t = Ahora();
  const auto dMirada = t - oUltimaMirada;
  oUltimaMirada = t;
  // About one look every 20 to 100 ms, whether a pass takes a microsecond or
  // a second.
  if (dMirada < milliseconds(20) && iCada < kMaxCada)
    iCada *= 2;
  else if (dMirada > milliseconds(100) && iCada > kMinCada)
    iCada /= 2;
  iFaltan = iCada;

  const auto dLinea = t - oUltimaLinea;
  if (dLinea < milliseconds(kMsEntreLineas)) return;
  const double dSegundos = std::chrono::duration<double>(dLinea).count();
  const double dPorSegundo = static_cast<double>(iPasadas - iPasadasLinea) / dSegundos;
  oUltimaLinea = t;
  iPasadasLinea = iPasadas;

  std::uint32_t iAncho = iColumnas;
  if (bTerminalReal) {
    winsize oVentana;
    iAncho = ::ioctl(::fileno(pSalida), TIOCGWINSZ, &oVentana) == 0 ? oVentana.ws_col : 0;
  }
  char sTexto[kTamLinea];
  std::size_t n = Componer(sTexto, sizeof sTexto, iFase, iIntento, iLongitud, fMejorAprox,
                           dPorSegundo);
  // One column short of the width, so that the terminal never wraps the line.
  if (iAncho > 1 && n > iAncho - 1) n = iAncho - 1;

  // The cursor is left at the start of the line: a message that comes before
  // the end of the run then begins at column 0 instead of after the line.
  char sSalida[kTamLinea + 16];
  std::size_t i = 0;
  std::memcpy(sSalida, kBorrar, sizeof kBorrar - 1);
  i += sizeof kBorrar - 1;
  std::memcpy(sSalida + i, sTexto, n);
  i += n;
  sSalida[i++] = '\r';
  // Marked before the write: an interruption in the middle of it must still
  // take the line away.
  bVisible = 1;
  g_bLineaVisible = bTerminalReal;
  std::fwrite(sSalida, 1, i, pSalida);
  std::fflush(pSalida);
}

void Progreso::Terminar() {
  // A message may already have taken the line away from the terminal.
  if (bActivo && bVisible && (!bTerminalReal || g_bLineaVisible)) {
    std::fwrite(kBorrar, 1, sizeof kBorrar - 1, pSalida);
    std::fflush(pSalida);
  }
  bVisible = 0;
  if (bTerminalReal) {
    g_bLineaVisible = 0;
    RestaurarSenales();
  }
  iFaltan = 0xFFFFFFFFu;
}
