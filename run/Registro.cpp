// The results file: a header per run, then banners and improvements.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "candidates/Azar.h"
#include "run/Mensaje.h"
#include "run/Parametros.h"
#include "run/Progreso.h"
#include "run/Registro.h"

namespace {

FuncionAnexar g_pfAnexar = nullptr;

// What became of the part of an entry that a write left in the file.
enum class Resto { kNinguno, kQuitado, kCortado, kSinQuitar };

// iErrnoResto: why the part could not be taken back (kSinQuitar).
void Fallo(const char* sArchivo, const char* sQue, int iErrno, Resto eResto = Resto::kNinguno,
           int iErrnoResto = 0) {
  QuitarLineaDeProgreso();  // the message must not mix with the status line
  const char* sResto = eResto == Resto::kQuitado   ? "; se quit\xF3 la entrada a medias"
                       : eResto == Resto::kCortado ? "; la entrada queda cortada: otro proceso "
                                                     "escribi\xF3 detr\xE1s de ella"
                       : eResto == Resto::kSinQuitar ? "; la entrada queda cortada: no se pudo "
                                                       "quitar: "
                                                     : "";
  char sCausa[160], sDetalle[160], sCausaResto[160] = "";
  mensaje::Convertir(mensaje::Causa(iErrno), sCausa, sizeof sCausa);
  mensaje::Convertir(sResto, sDetalle, sizeof sDetalle);
  if (eResto == Resto::kSinQuitar)
    mensaje::Convertir(mensaje::Causa(iErrnoResto), sCausaResto, sizeof sCausaResto);
  mensaje::Escribir(stderr,
                    "tazel12: no se pudo %s el archivo de resultados \xAB%s\xBB: %s%s%s\n", sQue,
                    sArchivo, sCausa, sDetalle, sCausaResto);
}

// A write that stopped short leaves no errno: at the file size limit it is
// that limit, with no free block it is a full disk, otherwise a quota.
int CausaDelCorte(int fd, off_t iFin) {
  rlimit oLimite;
  if (::getrlimit(RLIMIT_FSIZE, &oLimite) == 0 && oLimite.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(iFin) >= oLimite.rlim_cur)
    return EFBIG;
  struct statvfs oDisco;
  if (::fstatvfs(fd, &oDisco) == 0 && oDisco.f_bavail > 0) return EDQUOT;
  return ENOSPC;
}

// Each entry reaches the file in one append, so two runs on the same file
// never interleave. The kernel may still end a write that spans pages early
// when a fatal signal arrives, so the signals that stop a run wait until the
// write is done; only SIGKILL cannot be held. A write cut short (a full
// disk, a quota, the file size limit) is taken back, so that the file keeps
// whole entries, unless something else was appended after it meanwhile.
// The file is locked from the write to the take-back: another run on the
// same file, which locks it too, cannot append between the look at the size
// and the truncation, where its entry would be cut away with ours.
bool Anexar(const char* sArchivo, const iovec* aPartes, int iPartes) {
  const int fd = ::open(sArchivo, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    Fallo(sArchivo, "abrir", errno);
    return false;
  }
  // Taken before the signals are held, so that Ctrl-C still ends a run that
  // waits here. A file system without locks is written all the same.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  std::size_t iTotal = 0;
  for (int i = 0; i < iPartes; ++i) iTotal += aPartes[i].iov_len;
  sigset_t oRetenidas, oAntes;
  sigemptyset(&oRetenidas);
  for (int iSenal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&oRetenidas, iSenal);
  ::sigprocmask(SIG_BLOCK, &oRetenidas, &oAntes);
  const ssize_t iEscrito = (g_pfAnexar ? g_pfAnexar : ::writev)(fd, aPartes, iPartes);
  int iErrno = iEscrito < 0 ? errno : 0;
  Resto eResto = Resto::kNinguno;
  int iErrnoResto = 0;
  if (iEscrito >= 0 && static_cast<std::size_t>(iEscrito) < iTotal) {
    // With O_APPEND the offset is where this write ended, so the file was
    // iFin - iEscrito long before it; a larger size now means another
    // writer appended after it, and cutting would take its bytes too.
    const off_t iFin = ::lseek(fd, 0, SEEK_CUR);
    iErrno = CausaDelCorte(fd, iFin);
    if (iEscrito > 0) {
      struct stat oEstado;
      const bool bSolo = iFin >= iEscrito && ::fstat(fd, &oEstado) == 0 && oEstado.st_size == iFin;
      if (!bSolo)
        eResto = Resto::kCortado;
      else if (::ftruncate(fd, iFin - iEscrito) == 0)
        eResto = Resto::kQuitado;
      else {
        // An append-only file, say: the cut entry stays, and it is not another's doing.
        eResto = Resto::kSinQuitar;
        iErrnoResto = errno;
      }
    }
  }
  ::sigprocmask(SIG_SETMASK, &oAntes, nullptr);
  bool bBien = iEscrito >= 0 && static_cast<std::size_t>(iEscrito) == iTotal;
  if (!bBien) Fallo(sArchivo, "escribir", iErrno, eResto, iErrnoResto);
  if (::close(fd) != 0 && bBien) {
    Fallo(sArchivo, "cerrar", errno);
    bBien = false;
  }
  return bBien;
}

iovec Parte(const char* s, std::size_t n) { return {const_cast<char*>(s), n}; }
iovec Parte(const char* s) { return Parte(s, std::strlen(s)); }

int D(std::uint32_t i) { return static_cast<int>(i); }  // printed as the signed "%d" shows it

}  // namespace

void FijarAnexar(FuncionAnexar pfAnexar) { g_pfAnexar = pfAnexar; }

void TextoFecha(std::int64_t iSegundos, char (&sFecha)[64]) {
  static const char* const kDias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(iSegundos);
  std::tm oTm;
  if (!localtime_r(&t, &oTm) || oTm.tm_wday < 0 || oTm.tm_wday > 6 || oTm.tm_mon < 0 ||
      oTm.tm_mon > 11) {
    std::snprintf(sFecha, sizeof sFecha, "??? ??? ?? ??:??:?? ????\n");
    return;
  }
  // The day of the month always has two digits, unlike the C library's ctime.
  std::snprintf(sFecha, sizeof sFecha, "%s %s %02d %02d:%02d:%02d %d\n", kDias[oTm.tm_wday],
                kMeses[oTm.tm_mon], oTm.tm_mday, oTm.tm_hour, oTm.tm_min, oTm.tm_sec,
                oTm.tm_year + 1900);
}

bool Parametros::EscribirEncabezado(const char* sNota) const {
  char sTexto[4096];
  const int n = std::snprintf(
      sTexto, sizeof sTexto,
      TAZEL12_LINEA_CABECERA " \n"
      TAZEL12_LINEA_ENTRADA "%s\n"
      TAZEL12_LINEA_SALIDA "%s\n"
      "\nPosibilidades:\n"
      "1. Tipo de Instrucciones. If Condicional: %d, Asignacion: %d\n"
      "2. En Instrucciones de If Condicional, el operador de comparacion es:  "
      "'==':%d, '>':%d, '<':%d, '!=':%d\n"
      "3. Longitud de la expresi\xF3n (n\xFAmero de operadores): %d\n\n"
      "4. Construcci\xF3n de las expresiones, posiblidad de salir X=%d, Parentesis:%d, "
      "N\xFAmeros=%d\n"
      "5. Variables que se asignaran, compararan o estaran al interior de las expresiones: "
      "W=%d, X=%d, Y=%d, Z=%d\n"
      "\n\n"
      TAZEL12_LINEA_FASE1 "%d\n"
      TAZEL12_LINEA_FASE2 "%d\n"
      TAZEL12_LINEA_FASE3 "%d\n"
      TAZEL12_LINEA_FASE4 "%d\n"
      TAZEL12_LINEA_FASE5 "%d\n"
      "N\xFAmero de Genes m\xEDnimo: %d\n"
      "N\xFAmero de Genes m\xE1ximo: %d\n"
      TAZEL12_LINEA_CICLOS "%d\n\n",
      sEntrada, sSalidas, D(iPosibIf), D(iPosibSet), D(iPosIg), D(iPosMay), D(iPosMen),
      D(iPosDif), D(iLongExpr), D(iPosibX), D(iPosibP), D(iPosibN), D(iPosW), D(iPosX), D(iPosY),
      D(iPosZ), D(iGeneraSimple), D(iMutaSimple), D(iGeneraAzar), D(iMutaTodoGen),
      D(iMutaParcGen), D(iNumInstMin), D(iNumInstMax), D(iNumCiclos));
  // Both series are at most 199 characters, so the header always fits.
  const iovec aPartes[] = {Parte(sTexto, static_cast<std::size_t>(n)), Parte(sNota)};
  return Anexar(sArchResult, aPartes, sNota[0] ? 2 : 1);
}

bool Parametros::Registrar(std::int32_t iTipo, const char* sTexto, std::int32_t iIntento,
                           float fAprox) const {
  char sCabeza[128];
  if (iTipo == 1) {
    char sFecha[64];
    TextoFecha(static_cast<std::int64_t>(reloj::Ahora()), sFecha);
    std::snprintf(sCabeza, sizeof sCabeza, TAZEL12_LINEA_FECHA "%s", sFecha);
  } else {
    std::snprintf(sCabeza, sizeof sCabeza, TAZEL12_LINEA_INTENTO "%d" TAZEL12_LINEA_APROX "%f]\n", iIntento,
                  static_cast<double>(fAprox));
  }
  const iovec aPartes[] = {Parte(sCabeza), Parte(sTexto), Parte("\n", 1)};
  return Anexar(sArchResult, aPartes, 3);
}
