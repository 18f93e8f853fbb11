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
  oInicio = oUltimaMirada = oUltimaLinea = Ahora();
  if (bTerminalReal) {
    g_iFdLinea = ::fileno(pSalida);
    InstalarSenales();
  }
}

void Progreso::Fases(const std::uint32_t (&aFases)[kNumFases]) {
  std::memcpy(aLongitudes, aFases, sizeof aLongitudes);
  // Phase 1 makes attempts 1..N, the others 0..N, and one last pass ends the run.
  iPasadasTotal = (kNumFases - 1) + 1;
  for (std::uint32_t i : aLongitudes) {
    if (i == 0xFFFFFFFFu) {
      iPasadasTotal = 0;
      return;
    }
    iPasadasTotal += i;
  }
}

double Progreso::Hecho(std::uint32_t iFase, std::uint32_t iIntento) const {
  if (iPasadasTotal == 0 || iFase < 1 || iFase > kNumFases) return -1.0;
  std::uint64_t iHechas = iIntento;
  if (iFase > 1) {
    iHechas += std::uint64_t{aLongitudes[0]} + 1;
    for (std::uint32_t f = 2; f < iFase; ++f) iHechas += std::uint64_t{aLongitudes[f - 1]} + 1;
  }
  const double d = static_cast<double>(iHechas) / static_cast<double>(iPasadasTotal);
  return d < 1.0 ? d : 1.0;
}

std::size_t Progreso::Componer(char* sLinea, std::size_t iTam, const Estado& e,
                               std::uint32_t iAncho) {
  if (iTam == 0) return 0;
  // The fields in the order they stand, each with what joins it to the one
  // before and the order in which a narrow terminal gives them up (0 first;
  // kSiempre never).
  constexpr int kSiempre = 99;
  struct Campo {
    char sTexto[40];
    const char* sUnion;
    int iDejar;
  };
  Campo a[8];
  int n = 0;
  const auto Poner = [&](const char* sUnion, int iDejar, const char* sFormato, auto... xs) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    std::snprintf(a[n].sTexto, sizeof a[n].sTexto, sFormato, xs...);
#pragma GCC diagnostic pop
    a[n].sUnion = sUnion;
    a[n].iDejar = iDejar;
    ++n;
  };
  Poner("", 6, "fase %u/%u", e.iFase, kNumFases);
  Poner(" ", 2, "%s", e.iFase >= 1 && e.iFase <= kNumFases ? kNombresFase[e.iFase] : "?");
  Poner(" | ", 5, "intento %u", e.iIntento);
  if (e.iLongitud == 0xFFFFFFFFu)
    Poner(" ", 3, "(sin fin)");  // -1 in the settings: the phase never ends
  else
    Poner(" ", 3, "de %u", e.iLongitud);
  if (e.fMejorAprox < kSinMejorAprox)
    Poner(" | ", kSiempre, "mejor %f", static_cast<double>(e.fMejorAprox));
  else
    Poner(" | ", kSiempre, "mejor -");
  if (e.dHecho >= 0.0) Poner(" | ", 4, "total %u %%", static_cast<unsigned>(e.dHecho * 100.0));
  const auto iSegundos = static_cast<unsigned long long>(e.dSegundos > 0.0 ? e.dSegundos : 0.0);
  if (iSegundos < 3600)
    Poner(" | ", 1, "tiempo %llu:%02llu", iSegundos / 60, iSegundos % 60);
  else
    Poner(" | ", 1, "tiempo %llu:%02llu:%02llu", iSegundos / 3600, iSegundos / 60 % 60,
          iSegundos % 60);
  Poner(" | ", 0, "%.0f intentos/s", e.dPorSegundo);

  bool aFuera[8] = {};
  const auto Largo = [&] {
    std::size_t iLargo = 0;
    bool bPrimero = true;
    for (int i = 0; i < n; ++i) {
      if (aFuera[i]) continue;
      iLargo += (bPrimero ? 0 : std::strlen(a[i].sUnion)) + std::strlen(a[i].sTexto);
      bPrimero = false;
    }
    return iLargo;
  };
  // One column short of the width, so that the terminal never wraps the line.
  if (iAncho > 1)
    for (int iDejar = 0; iDejar < kSiempre && Largo() > iAncho - 1; ++iDejar)
      for (int i = 0; i < n; ++i)
        if (a[i].iDejar == iDejar) aFuera[i] = true;

  std::size_t iLargo = 0;
  bool bPrimero = true;
  sLinea[0] = '\0';
  for (int i = 0; i < n; ++i) {
    if (aFuera[i]) continue;
    const int iEscrito = std::snprintf(sLinea + iLargo, iTam - iLargo, "%s%s",
                                       bPrimero ? "" : a[i].sUnion, a[i].sTexto);
    bPrimero = false;
    if (iEscrito < 0) break;
    iLargo += static_cast<std::size_t>(iEscrito);
    if (iLargo >= iTam - 1) return iTam - 1;
  }
  return iLargo;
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
  const Estado oEstado{iFase,
                       iIntento,
                       iLongitud,
                       fMejorAprox,
                       dPorSegundo,
                       std::chrono::duration<double>(t - oInicio).count(),
                       Hecho(iFase, iIntento)};
  char sTexto[kTamLinea];
  std::size_t n = Componer(sTexto, sizeof sTexto, oEstado, iAncho);
  // Even the best fitness alone may not fit a very narrow terminal.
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
