#include "run/Lote.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

#include "candidates/Azar.h"
#include "run/Busqueda.h"
#include "run/Mensaje.h"
#include "run/Parada.h"
#include "run/Registro.h"

static_assert(sizeof(Aviso) <= PIPE_BUF, "a record must reach the batch in one piece");

namespace {

constexpr double kEntreLineas = 0.25;  // seconds between redraws of the status line
constexpr std::size_t kTamLinea = 240;
constexpr char kBorrar[] = "\r\x1b[K";  // to the line's start, then erase to its end
constexpr std::size_t kTamCola = 2 * kTamListado;  // bytes of a results file read back

// The signals that stop a batch. Each stops its runs with the same signal, so
// that each of them ends as it would alone; the batch then gives its table and
// ends by that signal too.
constexpr int kSenales[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kNumSenales = sizeof kSenales / sizeof kSenales[0];

volatile sig_atomic_t g_iSenal = 0;

extern "C" void AlDetener(int iSenal) { g_iSenal = iSenal; }
extern "C" void AlPedirFin(int) { PedirFin(); }

enum class Estado : std::uint8_t {
  kPendiente,  // not started
  kEnCurso,
  kTerminada,  // ended with "TERMINO"
  kDetenida,   // a signal that stops runs ended it
  kMuerta,     // another signal killed it
  kFallida,    // ended with another status
  kSinEmpezar, // could not be started
};

struct Corrida {
  std::uint32_t iSemilla = 0;
  Estado eEstado = Estado::kPendiente;
  int iSalida = 0;                  // exit status, or the signal that ended it
  float fMejor = kSinMejorAprox;    // best fitness, as last reported
  float fPorSegundo = 0.0f;         // passes a second, as last reported
  std::uint32_t iGenes = 0;         // genes of the best program, from the final record
  double dInicio = 0.0;             // reloj::Transcurrido() at its start
  double dSegundos = 0.0;           // how long it took
  off_t iInicioArchivo = 0;         // size of its results file before it started
};

// A run under way: its process, its pipe and what came through it so far.
struct Hueco {
  std::uint32_t iCorrida = 0;  // index into the runs
  pid_t iPid = -1;             // -1 when the slot is free
  int iFd = -1;
  bool bFinal = false;         // its final record came whole
  std::size_t iRecibidos = 0;
  char aRecibido[sizeof(Aviso) + kTamListado];
};

struct Lotes {
  Opciones o;
  std::FILE* pSalida;
  std::unique_ptr<Busqueda> pBusqueda;  // settings read once; each run starts from a copy
  std::unique_ptr<Corrida[]> aCorridas;
  std::unique_ptr<Hueco[]> aHuecos;
  std::uint32_t iK = 0, iJ = 0;
  std::uint32_t iSiguiente = 0;  // next run to start
  std::uint32_t iEnCurso = 0;
  std::uint32_t iHechas = 0;
  double dInicio = 0.0, dFin = 0.0;
  bool bParar = false;           // start no more runs
  bool bFinPedido = false;       // the runs under way were asked to end
  int iSalida = kSalidaTermino;  // the batch's status: the first run that ended otherwise
  pid_t iPidLote = -1;           // the batch's process, the parent of its runs
  int iFdCarpeta = -1;           // the working folder, locked while the batch runs
  int iSenalReenviada = 0;       // the signal that stopped the batch, passed on to its runs
  int iSenalCorrida = 0;         // a stopping signal that ended a run before the batch had one
  // The best run, and its listing.
  std::int64_t iMejor = -1;
  std::unique_ptr<char[]> sMejorListado;
  std::unique_ptr<char[]> aCola;  // the end of a stopped run's results file
  // The status line.
  bool bLinea = false;
  bool bLineaVisible = false;
  double dLinea = 0.0;

  struct sigaction aAnteriores[kNumSenales];
  struct sigaction oAnteriorUsr1;
  sigset_t oBloqueadas, oAntes;

  int Correr();
  void InstalarSenales();
  void RestaurarSenales();
  bool Empezar(std::uint32_t iCorrida);
  [[noreturn]] void Hijo(std::uint32_t iCorrida, int iFd, const char* sCarpeta);
  void Recibir(Hueco& h);
  void Acabar(Hueco& h);
  std::size_t LeerUltimaMejora(std::uint32_t iCorrida, const char*& sListado);
  void PedirFinATodas();
  void Dibujar(double t);
  void QuitarLinea();
  void Tabla();
};

std::uint64_t Mezclar(std::uint64_t x) {  // splitmix64's finalizer
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

void Carpeta(std::uint32_t iCorrida, char (&sCarpeta)[32]) {
  std::snprintf(sCarpeta, sizeof sCarpeta, kFormatoCarpeta, iCorrida + 1);
}

// Why a call failed, in the program's words and the terminal's character set.
struct Causa {
  char sTexto[160];
  explicit Causa(int iErrno) { mensaje::Convertir(mensaje::Causa(iErrno), sTexto, sizeof sTexto); }
};

bool EscribirTodo(int iFd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(iFd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

std::uint32_t SemillaDeLote() {
  const auto iNs = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::uint64_t x = static_cast<std::uint64_t>(std::time(nullptr)) ^
                          (static_cast<std::uint64_t>(::getpid()) << 32) ^
                          Mezclar(static_cast<std::uint64_t>(iNs));
  return static_cast<std::uint32_t>(Mezclar(x));
}

std::uint32_t Nucleos() {
  cpu_set_t oCpus;
  if (::sched_getaffinity(0, sizeof oCpus, &oCpus) == 0) {
    const int n = CPU_COUNT(&oCpus);
    if (n > 0) return static_cast<std::uint32_t>(n);
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<std::uint32_t>(n) : 1u;
}

void Lotes::InstalarSenales() {
  sigemptyset(&oBloqueadas);
  for (int i = 0; i < kNumSenales; ++i) {
    sigaddset(&oBloqueadas, kSenales[i]);
    ::sigaction(kSenales[i], nullptr, &aAnteriores[i]);
    // An ignored signal stays ignored, by the batch and by its runs.
    if (!(aAnteriores[i].sa_flags & SA_SIGINFO) && aAnteriores[i].sa_handler == SIG_IGN) continue;
    struct sigaction oNueva;
    std::memset(&oNueva, 0, sizeof oNueva);
    oNueva.sa_handler = AlDetener;
    sigemptyset(&oNueva.sa_mask);
    ::sigaction(kSenales[i], &oNueva, nullptr);
  }
  // The batch asks its runs to end with SIGUSR1; a run inherits this handler
  // with the fork, so that the request is never lost, however early it comes.
  struct sigaction oFin;
  std::memset(&oFin, 0, sizeof oFin);
  oFin.sa_handler = AlPedirFin;
  sigemptyset(&oFin.sa_mask);
  ::sigaction(SIGUSR1, &oFin, &oAnteriorUsr1);
  ::sigprocmask(SIG_BLOCK, &oBloqueadas, &oAntes);
}

void Lotes::RestaurarSenales() {
  for (int i = 0; i < kNumSenales; ++i) ::sigaction(kSenales[i], &aAnteriores[i], nullptr);
  ::sigaction(SIGUSR1, &oAnteriorUsr1, nullptr);
  ::sigprocmask(SIG_SETMASK, &oAntes, nullptr);
}

bool Lotes::Empezar(std::uint32_t iCorrida) {
  Corrida& c = aCorridas[iCorrida];
  // Its row says so, whatever stops it here.
  c.eEstado = Estado::kSinEmpezar;
  char sCarpeta[32];
  Carpeta(iCorrida, sCarpeta);
  // The slot and the pipe first, so that a run that cannot have them leaves
  // no folder behind.
  Hueco* pHueco = nullptr;
  for (std::uint32_t i = 0; i < iJ && !pHueco; ++i)
    if (aHuecos[i].iPid < 0) pHueco = &aHuecos[i];
  int aFd[2];
  if (!pHueco || ::pipe(aFd) != 0) {
    const int e = errno;
    QuitarLinea();
    mensaje::Escribir(stderr, "tazel12: no se pudo empezar la corrida %03u: %s\n", iCorrida + 1,
                      Causa(e).sTexto);
    return false;
  }
  const bool bCreada = ::mkdir(sCarpeta, 0777) == 0;
  if (!bCreada) {
    const int e = errno;
    struct stat oCarpeta;
    bool bSirve = true;
    if (e != EEXIST) {
      QuitarLinea();
      mensaje::Escribir(stderr, "tazel12: no se pudo crear la carpeta %s: %s\n", sCarpeta,
                        Causa(e).sTexto);
      bSirve = false;
    } else if (::stat(sCarpeta, &oCarpeta) != 0 || !S_ISDIR(oCarpeta.st_mode)) {
      // A file, or a link to nothing, by that name: the run would have no folder.
      QuitarLinea();
      mensaje::Escribir(stderr,
                        "tazel12: %s existe y no es una carpeta: la corrida %03u no puede "
                        "empezar; qu\xEDtelo o lance el lote en otra carpeta\n",
                        sCarpeta, iCorrida + 1);
      bSirve = false;
    }
    if (!bSirve) {
      ::close(aFd[0]);
      ::close(aFd[1]);
      return false;
    }
  }
  // Nothing buffered may be written twice, once by each process.
  std::fflush(pSalida);
  std::fflush(stderr);
  char sArchivo[32 + kTamArchResult];
  std::snprintf(sArchivo, sizeof sArchivo, "%s/%s", sCarpeta, pBusqueda->oParametros.sArchResult);
  struct stat oArchivo;
  c.iInicioArchivo = ::stat(sArchivo, &oArchivo) == 0 ? oArchivo.st_size : 0;
  c.dInicio = reloj::Transcurrido();
  const pid_t iPid = ::fork();
  if (iPid < 0) {
    const int e = errno;
    ::close(aFd[0]);
    ::close(aFd[1]);
    if (bCreada) ::rmdir(sCarpeta);
    QuitarLinea();
    mensaje::Escribir(stderr, "tazel12: no se pudo empezar la corrida %03u: %s\n", iCorrida + 1,
                      Causa(e).sTexto);
    return false;
  }
  if (iPid == 0) {
    ::close(aFd[0]);
    Hijo(iCorrida, aFd[1], sCarpeta);
  }
  ::close(aFd[1]);
  ::fcntl(aFd[0], F_SETFD, FD_CLOEXEC);
  pHueco->iCorrida = iCorrida;
  pHueco->iPid = iPid;
  pHueco->iFd = aFd[0];
  pHueco->bFinal = false;
  pHueco->iRecibidos = 0;
  c.eEstado = Estado::kEnCurso;
  ++iEnCurso;
  return true;
}

void Lotes::Hijo(std::uint32_t iCorrida, int iFd, const char* sCarpeta) {
  // The pipes of the other runs are theirs alone.
  for (std::uint32_t i = 0; i < iJ; ++i)
    if (aHuecos[i].iPid >= 0) ::close(aHuecos[i].iFd);
  // The run takes the signals as a run alone does, and dies of them at once
  // (after any write under way: each entry stays whole).
  for (int i = 0; i < kNumSenales; ++i) ::sigaction(kSenales[i], &aAnteriores[i], nullptr);
  ::sigprocmask(SIG_SETMASK, &oAntes, nullptr);
  // A batch killed outright cannot stop its runs: the system sends each one
  // SIGTERM once the batch is gone, which the run takes as it does alone. A
  // run whose batch went before this line has another parent already.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != iPidLote) ::raise(SIGTERM);
  if (::chdir(sCarpeta) != 0) {
    mensaje::Escribir(stderr, "tazel12: no se pudo entrar en la carpeta %s: %s\n", sCarpeta,
                      Causa(errno).sTexto);
    ::_exit(kSalidaResultados);
  }
  Busqueda& b = *pBusqueda;
  b.oOpciones = o;
  b.oOpciones.iCorridas = 0;
  b.oOpciones.bSemilla = true;
  b.oOpciones.iSemilla = aCorridas[iCorrida].iSemilla;
  if (o.dTiempo > 0.0) {
    // What is left of the batch's time.
    const double d = dFin - reloj::Transcurrido();
    b.oOpciones.dTiempo = d > 1e-9 ? d : 1e-9;
  }
  b.oProgreso.Forzar(nullptr, false);
  ::fcntl(iFd, F_SETFL, ::fcntl(iFd, F_GETFL) | O_NONBLOCK);
  b.oParada.iFdLote = iFd;
  const int iEstado = b.CorrerPreparada();

  // The last word, and this time it waits for the batch to read it.
  ::fcntl(iFd, F_SETFL, ::fcntl(iFd, F_GETFL) & ~O_NONBLOCK);
  Aviso a{};
  a.iTipo = Aviso::kFinal;
  a.iSalida = iEstado;
  a.fMejor = b.fMejorAprox;
  a.iGenes = b.fMejorAprox < kSinMejorAprox ? b.oMejor.iNumGenes : 0;
  a.iLongListado =
      b.fMejorAprox < kSinMejorAprox ? static_cast<std::uint32_t>(std::strlen(b.sListado)) : 0;
  if (EscribirTodo(iFd, reinterpret_cast<const char*>(&a), sizeof a))
    EscribirTodo(iFd, b.sListado, a.iLongListado);
  ::_exit(iEstado);
}

void Lotes::Recibir(Hueco& h) {
  Corrida& c = aCorridas[h.iCorrida];
  const ssize_t n = ::read(h.iFd, h.aRecibido + h.iRecibidos, sizeof h.aRecibido - h.iRecibidos);
  if (n < 0 && errno == EINTR) return;
  if (n <= 0) {
    Acabar(h);
    return;
  }
  h.iRecibidos += static_cast<std::size_t>(n);
  // The progress records are read and dropped; the final one stays at the
  // front of the buffer with the listing after it.
  std::size_t i = 0;
  while (!h.bFinal && h.iRecibidos - i >= sizeof(Aviso)) {
    Aviso a;
    std::memcpy(&a, h.aRecibido + i, sizeof a);
    if (a.iTipo == Aviso::kFinal) {
      if (a.iLongListado >= kTamListado || h.iRecibidos - i < sizeof a + a.iLongListado) break;
      h.bFinal = true;
    } else {
      i += sizeof a;
    }
    c.fMejor = a.fMejor;
    c.fPorSegundo = a.fPorSegundo;
    c.iGenes = a.iGenes;
  }
  std::memmove(h.aRecibido, h.aRecibido + i, h.iRecibidos - i);
  h.iRecibidos -= i;
  // A record that could never be whole: the run said too much.
  if (!h.bFinal && h.iRecibidos == sizeof h.aRecibido) h.iRecibidos = 0;
}

// The last improvement that a stopped run logged: its fitness and gene count
// go to the run, its listing to sListado (in aCola), and its length is
// returned; 0 when the run logged none. The file is the word here: the run
// may have been stopped between logging an improvement and reporting it.
std::size_t Lotes::LeerUltimaMejora(std::uint32_t iCorrida, const char*& sListado) {
  Corrida& c = aCorridas[iCorrida];
  char sCarpeta[32];
  Carpeta(iCorrida, sCarpeta);
  char sArchivo[32 + kTamArchResult];
  std::snprintf(sArchivo, sizeof sArchivo, "%s/%s", sCarpeta, pBusqueda->oParametros.sArchResult);
  const int iFd = ::open(sArchivo, O_RDONLY | O_CLOEXEC);
  if (iFd < 0) return 0;
  struct stat oArchivo;
  std::size_t n = 0;
  if (::fstat(iFd, &oArchivo) == 0 && oArchivo.st_size > c.iInicioArchivo) {
    // An improvement entry is shorter than the tail read, and a stopped run
    // writes at most a few banners after its last one. One byte more shows
    // whether an entry begins the tail.
    const off_t iCola = static_cast<off_t>(kTamCola) - 1;
    const off_t iDesde = oArchivo.st_size - c.iInicioArchivo > iCola
                             ? oArchivo.st_size - iCola - 1
                             : c.iInicioArchivo;
    const ssize_t k = ::pread(iFd, aCola.get(), static_cast<std::size_t>(oArchivo.st_size - iDesde),
                              iDesde);
    n = k > 0 ? static_cast<std::size_t>(k) : 0;
  }
  ::close(iFd);
  const std::string_view sCola(aCola.get(), n);
  const std::size_t iEntrada = sCola.rfind("\n" TAZEL12_LINEA_INTENTO);
  if (iEntrada == std::string_view::npos) return 0;
  const std::size_t iAprox = sCola.find(TAZEL12_LINEA_APROX, iEntrada);
  const std::size_t iLinea = sCola.find('\n', iEntrada + 1);
  if (iAprox == std::string_view::npos || iLinea == std::string_view::npos || iAprox > iLinea)
    return 0;
  const std::size_t iFin = sCola.find("}\n", iLinea);
  if (iFin == std::string_view::npos) return 0;
  // The text is followed by "]": the number ends there.
  c.fMejor = std::strtof(aCola.get() + iAprox + sizeof TAZEL12_LINEA_APROX - 1, nullptr);
  c.iGenes = 0;
  for (std::size_t i = iLinea + 1; i < iFin; i = sCola.find('\n', i) + 1)
    if (sCola[i] >= '1' && sCola[i] <= '9') ++c.iGenes;
  sListado = aCola.get() + iLinea + 1;
  return iFin + 2 - (iLinea + 1);
}

void Lotes::Acabar(Hueco& h) {
  Corrida& c = aCorridas[h.iCorrida];
  ::close(h.iFd);
  int iStatus = 0;
  while (::waitpid(h.iPid, &iStatus, 0) < 0 && errno == EINTR) {
  }
  c.dSegundos = reloj::Transcurrido() - c.dInicio;
  c.fPorSegundo = 0.0f;
  const char* sListado = nullptr;
  std::size_t iLongListado = 0;
  if (WIFSIGNALED(iStatus)) {
    c.eEstado = Estado::kDetenida;
    c.iSalida = WTERMSIG(iStatus);
    c.fMejor = kSinMejorAprox;
    iLongListado = LeerUltimaMejora(h.iCorrida, sListado);
    // Ctrl-C, a hang-up or a kill of the process group reaches the runs and
    // the batch at once, in no set order: a run may die of it, and its end
    // be read, before the batch's own handler runs. Taken as the batch's own
    // signal, it lets no run start in the place of that one.
    bool bDeParada = false;
    for (int iSenal : kSenales)
      if (c.iSalida == iSenal) {
        bDeParada = true;
        if (!iSenalCorrida) iSenalCorrida = iSenal;
      }
    if (!bDeParada) {
      c.eEstado = Estado::kMuerta;
      // Killed outright (out of memory, say), or crashed: no stop that was
      // asked for, so the batch fails as it does for a run that failed.
      char sCarpeta[32];
      Carpeta(h.iCorrida, sCarpeta);
      QuitarLinea();
      mensaje::Escribir(stderr,
                        "tazel12: la corrida %03u, en %s/, muri\xF3 por la se\xF1" "al %d: no "
                        "empieza ninguna m\xE1s\n",
                        h.iCorrida + 1, sCarpeta, c.iSalida);
      if (iSalida == kSalidaTermino) iSalida = kSalidaResultados;
      PedirFinATodas();
    }
  } else {
    c.iSalida = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : kSalidaResultados;
    c.eEstado = h.bFinal && c.iSalida == kSalidaTermino ? Estado::kTerminada : Estado::kFallida;
    if (c.eEstado == Estado::kTerminada) {
      Aviso a;
      std::memcpy(&a, h.aRecibido, sizeof a);
      sListado = h.aRecibido + sizeof a;
      iLongListado = a.iLongListado;
    }
  }
  // Only a strictly smaller fitness wins: on a tie the earlier run stays best.
  if (iLongListado > 0 && c.fMejor < kSinMejorAprox &&
      (iMejor < 0 || c.fMejor < aCorridas[iMejor].fMejor ||
       (c.fMejor == aCorridas[iMejor].fMejor && h.iCorrida < iMejor))) {
    std::memcpy(sMejorListado.get(), sListado, iLongListado);
    sMejorListado[iLongListado] = '\0';
    iMejor = h.iCorrida;
  }
  if (c.eEstado == Estado::kTerminada) {
    if (o.bHasta && c.fMejor <= o.fHasta) PedirFinATodas();
  } else if (c.eEstado == Estado::kFallida) {
    // The run's own message names its file within its folder: say which run.
    char sCarpeta[32];
    Carpeta(h.iCorrida, sCarpeta);
    QuitarLinea();
    mensaje::Escribir(stderr,
                      "tazel12: la corrida %03u, en %s/, termin\xF3 con el estado %d: no empieza "
                      "ninguna m\xE1s\n",
                      h.iCorrida + 1, sCarpeta, c.iSalida);
    if (iSalida == kSalidaTermino) iSalida = c.iSalida;
    PedirFinATodas();
  }
  h.iPid = -1;
  h.iFd = -1;
  --iEnCurso;
  ++iHechas;
}

void Lotes::PedirFinATodas() {
  bParar = true;
  if (bFinPedido) return;
  bFinPedido = true;
  for (std::uint32_t i = 0; i < iJ; ++i)
    if (aHuecos[i].iPid > 0) ::kill(aHuecos[i].iPid, SIGUSR1);
}

void Lotes::QuitarLinea() {
  if (!bLineaVisible) return;
  std::fputs(kBorrar, stderr);
  std::fflush(stderr);
  bLineaVisible = false;
}

void Lotes::Dibujar(double t) {
  if (!bLinea || t - dLinea < kEntreLineas) return;
  dLinea = t;
  // The best so far among all runs, ended or under way.
  std::int64_t iMejorAhora = -1;
  double dPorSegundo = 0.0;
  for (std::uint32_t i = 0; i < iK; ++i) {
    const Corrida& c = aCorridas[i];
    if (c.eEstado == Estado::kPendiente) continue;
    if (c.fMejor < kSinMejorAprox && (iMejorAhora < 0 || c.fMejor < aCorridas[iMejorAhora].fMejor))
      iMejorAhora = i;
    if (c.eEstado == Estado::kEnCurso) dPorSegundo += c.fPorSegundo;
  }
  // The fields in the order they stand, each with the order in which a
  // narrow terminal gives it up (0 first); the runs done and the best fitness
  // always stay, and no field is ever cut short.
  constexpr int kSiempre = 3;
  struct Campo {
    char sTexto[48];
    int iDejar;
  };
  Campo a[5] = {{"", kSiempre}, {"", 1}, {"", kSiempre}, {"", 2}, {"", 0}};
  std::snprintf(a[0].sTexto, sizeof a[0].sTexto, "corridas %u de %u", iHechas, iK);
  std::snprintf(a[1].sTexto, sizeof a[1].sTexto, " (%u en curso)", iEnCurso);
  if (iMejorAhora >= 0) {
    std::snprintf(a[2].sTexto, sizeof a[2].sTexto, " | mejor %f",
                  static_cast<double>(aCorridas[iMejorAhora].fMejor));
    std::snprintf(a[3].sTexto, sizeof a[3].sTexto, " (corrida %03u)",
                  static_cast<unsigned>(iMejorAhora + 1));
  } else {
    std::snprintf(a[2].sTexto, sizeof a[2].sTexto, " | mejor -");
  }
  std::snprintf(a[4].sTexto, sizeof a[4].sTexto, " | %.0f intentos/s", dPorSegundo);
  winsize oVentana;
  const std::size_t iAncho =
      ::ioctl(STDERR_FILENO, TIOCGWINSZ, &oVentana) == 0 ? oVentana.ws_col : 0;
  const auto Largo = [&](int iDejar) {
    std::size_t n = 0;
    for (const Campo& oCampo : a)
      if (oCampo.iDejar >= iDejar) n += std::strlen(oCampo.sTexto);
    return n;
  };
  // One column short of the width, so that the terminal never wraps the line.
  int iDejar = 0;
  if (iAncho > 1)
    while (iDejar < kSiempre && Largo(iDejar) > iAncho - 1) ++iDejar;
  char sTexto[kTamLinea];
  std::size_t iLong = 0;
  static_assert(sizeof sTexto >= 5 * sizeof a[0].sTexto, "every field fits the line");
  for (const Campo& oCampo : a)
    if (oCampo.iDejar >= iDejar) {
      const std::size_t n = std::strlen(oCampo.sTexto);
      std::memcpy(sTexto + iLong, oCampo.sTexto, n);
      iLong += n;
    }
  // Even those two may not fit a very narrow terminal.
  if (iAncho > 1 && iLong > iAncho - 1) iLong = iAncho - 1;
  std::fputs(kBorrar, stderr);
  std::fwrite(sTexto, 1, iLong, stderr);
  std::fputc('\r', stderr);
  std::fflush(stderr);
  bLineaVisible = true;
}

void Lotes::Tabla() {
  mensaje::Escribir(pSalida, "corrida     semilla  aproximaci\xF3n  genes  segundos\n");
  for (std::uint32_t i = 0; i < iK; ++i) {
    const Corrida& c = aCorridas[i];
    if (c.eEstado == Estado::kPendiente) continue;
    char sAprox[32] = "-";
    if (c.fMejor < kSinMejorAprox)
      std::snprintf(sAprox, sizeof sAprox, "%f", static_cast<double>(c.fMejor));
    char sGenes[16] = "-";
    if (c.fMejor < kSinMejorAprox) std::snprintf(sGenes, sizeof sGenes, "%u", c.iGenes);
    std::fprintf(pSalida, "    %03u  %10u  %12s  %5s  %8.3f", i + 1, c.iSemilla, sAprox, sGenes,
                 c.dSegundos);
    if (c.eEstado == Estado::kDetenida)
      mensaje::Escribir(pSalida, "  detenida (se\xF1" "al %d)", c.iSalida);
    else if (c.eEstado == Estado::kMuerta)
      mensaje::Escribir(pSalida, "  muri\xF3 (se\xF1" "al %d)", c.iSalida);
    else if (c.eEstado == Estado::kSinEmpezar)
      mensaje::Escribir(pSalida, "  no empez\xF3");
    else if (c.eEstado == Estado::kFallida)
      mensaje::Escribir(pSalida, "  estado %d", c.iSalida);
    std::fputc('\n', pSalida);
  }
  if (iMejor < 0) {
    mensaje::Escribir(pSalida, "\nNinguna corrida registr\xF3 una mejora.\n");
    return;
  }
  const Corrida& c = aCorridas[iMejor];
  char sCarpeta[32];
  Carpeta(static_cast<std::uint32_t>(iMejor), sCarpeta);
  mensaje::Escribir(pSalida, "\nLa mejor: corrida %03u, semilla %u, aproximaci\xF3n %f, en %s/%s\n",
                    static_cast<unsigned>(iMejor + 1), c.iSemilla, static_cast<double>(c.fMejor),
                    sCarpeta, pBusqueda->oParametros.sArchResult);
  std::fputs(sMejorListado.get(), pSalida);
}

int Lotes::Correr() {
  pBusqueda = std::make_unique<Busqueda>();
  pBusqueda->oOpciones = o;
  const int iPreparada = pBusqueda->Preparar();
  if (iPreparada) return iPreparada;
  const char* sArch = pBusqueda->oParametros.sArchResult;
  if (std::strchr(sArch, '/')) {
    // A name with a folder could lead every run to one file.
    mensaje::Escribir(stderr,
                      "tazel12: %s: con --corridas, sArchResult debe ser un nombre sin carpeta "
                      "(es \xAB%s\xBB): cada corrida lo escribe en la suya\n",
                      kArchivoAjustes, sArch);
    return kSalidaAjustes;
  }
  for (std::uint32_t i = 0; i < o.iCorridas; ++i) {
    char sCarpeta[32];
    Carpeta(i, sCarpeta);
    if (!ValidarResultados(sArch, pBusqueda->iLineaArchResult, sCarpeta)) return kSalidaAjustes;
  }
  // Two batches in one folder would append two runs at once to every
  // corrida-k/ results file, their entries mixed. The lock lasts until the
  // batch and every run of it, which inherit it, are gone; a file system
  // without locks goes without.
  iFdCarpeta = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (iFdCarpeta >= 0 && ::flock(iFdCarpeta, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    mensaje::Escribir(stderr,
                      "tazel12: otro lote corre ya en esta carpeta; espere a que termine, o lance "
                      "este en otra carpeta\n");
    ::close(iFdCarpeta);
    return kSalidaResultados;
  }
  iK = o.iCorridas;
  iJ = o.iHilos ? o.iHilos : Nucleos();
  if (iJ > iK) iJ = iK;
  aCorridas = std::make_unique<Corrida[]>(iK);
  aHuecos = std::make_unique<Hueco[]>(iJ);
  sMejorListado = std::make_unique<char[]>(kTamListado);
  aCola = std::make_unique<char[]>(kTamCola);
  const std::uint32_t iPrimera = o.bSemilla ? o.iSemilla : SemillaDeLote();
  // Seeds follow each other modulo 2^32, so that they are distinct.
  for (std::uint32_t i = 0; i < iK; ++i) aCorridas[i].iSemilla = iPrimera + i;
  bLinea = ::isatty(STDERR_FILENO) == 1;

  iPidLote = ::getpid();
  InstalarSenales();
  dInicio = reloj::Transcurrido();
  dFin = o.dTiempo > 0.0 ? dInicio + o.dTiempo : INFINITY;
  dLinea = dInicio - kEntreLineas;
  pollfd aPoll[kMaxCorridas];
  Hueco* aDePoll[kMaxCorridas];
  for (;;) {
    if ((g_iSenal || iSenalCorrida) && !iSenalReenviada) {
      // A signal to the batch alone (kill) reaches its runs too; from a
      // terminal they have it already, and a second one changes nothing.
      iSenalReenviada = g_iSenal ? g_iSenal : iSenalCorrida;
      bParar = true;
      for (std::uint32_t i = 0; i < iJ; ++i)
        if (aHuecos[i].iPid > 0) ::kill(aHuecos[i].iPid, iSenalReenviada);
    }
    const double t = reloj::Transcurrido();
    if (t >= dFin) bParar = true;
    while (!bParar && iEnCurso < iJ && iSiguiente < iK) {
      if (!Empezar(iSiguiente)) {
        if (iSalida == kSalidaTermino) iSalida = kSalidaResultados;
        PedirFinATodas();
        break;
      }
      ++iSiguiente;
    }
    if (iEnCurso == 0) break;
    Dibujar(t);
    nfds_t n = 0;
    for (std::uint32_t i = 0; i < iJ; ++i)
      if (aHuecos[i].iPid > 0) {
        aPoll[n] = {aHuecos[i].iFd, POLLIN, 0};
        aDePoll[n++] = &aHuecos[i];
      }
    double dEspera = bLinea ? kEntreLineas : 1.0;
    if (!bParar && dFin - t < dEspera) dEspera = dFin - t > 0.0 ? dFin - t : 0.0;
    timespec oEspera;
    oEspera.tv_sec = static_cast<time_t>(dEspera);
    oEspera.tv_nsec = static_cast<long>((dEspera - static_cast<double>(oEspera.tv_sec)) * 1e9);
    // The signals are let in only while waiting, so that none slips in
    // between the look at g_iSenal and the wait.
    const int r = ::ppoll(aPoll, n, &oEspera, &oAntes);
    if (r <= 0) continue;
    for (nfds_t i = 0; i < n; ++i)
      if (aPoll[i].revents) Recibir(*aDePoll[i]);
  }
  QuitarLinea();
  Tabla();
  const int iEscrita = Escrita(pSalida, stderr);
  if (iEscrita && iSalida == kSalidaTermino) iSalida = iEscrita;
  if (iFdCarpeta >= 0) ::close(iFdCarpeta);
  const int iSenal = iSenalReenviada ? iSenalReenviada : g_iSenal;
  RestaurarSenales();
  if (iSenal) {
    g_iSenal = 0;
    ::signal(iSenal, SIG_DFL);
    ::raise(iSenal);
  }
  return iSalida;
}

int Lote(const Opciones& oOpciones, std::FILE* pSalida) {
  auto p = std::make_unique<Lotes>();
  p->o = oOpciones;
  p->pSalida = pSalida;
  return p->Correr();
}
