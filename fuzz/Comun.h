// What the fuzz targets share: a private working folder, whole-file reads
// and writes, and the way a broken promise is reported.
#pragma once

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <unistd.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/apoyo/Archivos.h"

namespace fuzz {

[[noreturn]] void Fallar(const char* sFormato, ...);

// A temporary folder of this process, removed when the process ends, however
// it ends: at exit, by Fallar, or by a sanitizer report, a timeout or a
// signal, which end the process without running destructors. For those a
// small watcher process, started with the folder, waits for this one to end
// and removes the folder then. Entrar and Salir bracket each input: libFuzzer
// reads and writes its corpus and artifacts relative to the folder it was
// started in.
class Carpeta {
 public:
  static Carpeta& Una() {
    static Carpeta oCarpeta;
    return oCarpeta;
  }
  // The folder once made and until it is removed at exit, else nullptr.
  static Carpeta*& Viva() {
    static Carpeta* p = nullptr;
    return p;
  }
  const std::string& Ruta() const { return sRuta; }
  void Entrar() {
    iAnterior = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iAnterior < 0 || ::chdir(sRuta.c_str()) != 0) Fallar("cannot enter %s", sRuta.c_str());
  }
  void Salir() {
    if (iAnterior < 0) return;
    const int i = iAnterior;
    iAnterior = -1;
    if (::fchdir(i) != 0) Fallar("cannot go back from %s", sRuta.c_str());
    ::close(i);
  }
  // Back to the folder the input started in, and the folder removed; for a
  // failure that is about to end the process.
  void Quitar() {
    Salir();
    std::error_code e;
    std::filesystem::remove_all(sRuta, e);
  }

 private:
  Carpeta() {
    sRuta = archivos::CarpetaNueva("fuzz").string();
    if (sRuta.empty()) {
      std::fputs("tazel12 fuzz: cannot make a temporary folder\n", stderr);
      std::abort();
    }
    Vigilar();
    Viva() = this;
  }
  ~Carpeta() {
    Viva() = nullptr;
    Quitar();
  }

  // The watcher holds the reading end of a pipe whose writing end only this
  // process holds: when this process ends, in any way, the read returns.
  void Vigilar() {
    int aTubo[2];
    if (::pipe(aTubo) != 0) return;  // no watcher: the folder stays only after a crash
    const pid_t iHijo = ::fork();
    if (iHijo == 0) {
      // Signals that stop the fuzzer (a timeout, Ctrl-C) must not stop the watcher first.
      for (const int iSenal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(iSenal, SIG_IGN);
      ::close(aTubo[1]);
      const int iNulo = ::open("/dev/null", O_RDWR);
      for (int f = 0; f <= 2; ++f) ::dup2(iNulo, f);
      for (int f = 3; f < 1024; ++f)
        if (f != aTubo[0]) ::close(f);
      char c;
      while (::read(aTubo[0], &c, 1) > 0) {
      }
      // Other threads of the fuzzer may have held locks at the fork: nothing
      // here allocates, and the removal runs as a program of its own.
      ::execl("/bin/rm", "rm", "-rf", "--", sRuta.c_str(), static_cast<char*>(nullptr));
      ::_exit(1);
    }
    ::close(aTubo[0]);
    if (iHijo > 0) ::fcntl(aTubo[1], F_SETFD, FD_CLOEXEC);
    else ::close(aTubo[1]);
  }

  std::string sRuta;
  int iAnterior = -1;
};

// A broken promise is a crash, so that libFuzzer keeps the input; the
// working folder goes first. The message goes to standard error and, as a
// sanitizer summary line, to where sanitizer reports go, which
// -close_fd_mask=3 leaves open.
[[noreturn]] inline void Fallar(const char* sFormato, ...) {
  char sMensaje[1024] = "tazel12 fuzz: ";
  std::va_list oArgs;
  va_start(oArgs, sFormato);
  std::vsnprintf(sMensaje + std::strlen(sMensaje), sizeof sMensaje - std::strlen(sMensaje), sFormato,
                 oArgs);
  va_end(oArgs);
  std::fprintf(stderr, "%s\n", sMensaje);
  __sanitizer_report_error_summary(sMensaje);
  static bool bQuitando = false;  // Quitar itself may fail
  if (!bQuitando && Carpeta::Viva()) {
    bQuitando = true;
    Carpeta::Viva()->Quitar();
  }
  std::abort();
}

inline void Escribir(const char* sArchivo, const void* pDatos, std::size_t iTam) {
  if (!archivos::EscribirArchivo(sArchivo, std::string(static_cast<const char*>(pDatos), iTam)))
    Fallar("cannot write %s", sArchivo);
}

inline bool Leer(const char* sArchivo, std::string& sTexto) {
  return archivos::LeerArchivo(sArchivo, sTexto);
}

}  // namespace fuzz
