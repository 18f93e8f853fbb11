// The program started as a process of its own: in a folder, with arguments
// and, where a test needs them, variables of the environment; its exit
// status, standard output and standard error back.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/apoyo/Archivos.h"

namespace procesos {

namespace fs = std::filesystem;

// Variables set in the child before the program starts, name and value.
using Entorno = std::vector<std::pair<std::string, std::string>>;

// A started program: its process, and the files that get its output.
struct Proceso {
  pid_t iPid = -1;
  fs::path oSalida, oError;
};

// Starts the program in oCarpeta with aArgs. Standard output and standard
// error go to files outside that folder. bGrupo: in a process group of its
// own, as a terminal puts a command, so that a signal can go to the group.
inline Proceso Lanzar(const fs::path& oCarpeta, const std::vector<std::string>& aArgs,
                      bool bGrupo = false, const std::string& sBinario = TAZEL12_BINARIO,
                      const Entorno& aEntorno = {}) {
  Proceso p;
  const std::string sTemporal = fs::temp_directory_path().string();
  std::string sSalida = sTemporal + "/tazel12-salida-XXXXXX";
  std::string sError = sTemporal + "/tazel12-error-XXXXXX";
  const int iSalida = ::mkstemp(sSalida.data());
  const int iError = ::mkstemp(sError.data());
  p.oSalida = sSalida;
  p.oError = sError;
  std::vector<char*> aArgv;
  aArgv.push_back(const_cast<char*>(sBinario.c_str()));
  for (const auto& s : aArgs) aArgv.push_back(const_cast<char*>(s.c_str()));
  aArgv.push_back(nullptr);
  const std::string sCarpeta = oCarpeta.string();
  p.iPid = ::fork();
  if (p.iPid == 0) {
    if (bGrupo) ::setpgid(0, 0);
    if (::chdir(sCarpeta.c_str()) != 0 || iSalida < 0 || iError < 0 || ::dup2(iSalida, 1) < 0 ||
        ::dup2(iError, 2) < 0)
      ::_exit(120);
    for (const auto& [sNombre, sValor] : aEntorno) ::setenv(sNombre.c_str(), sValor.c_str(), 1);
    ::execv(aArgv[0], aArgv.data());
    ::_exit(121);
  }
  if (bGrupo) ::setpgid(p.iPid, p.iPid);  // whichever of the two comes first
  ::close(iSalida);
  ::close(iError);
  return p;
}

// How a child ended: its exit status, or 128 + the signal that ended it; -1
// when it was still running after iLimite and was killed, -2 when it could
// not be waited for.
inline int EsperarEstado(pid_t iPid, std::chrono::milliseconds iLimite = std::chrono::seconds(120)) {
  const auto oFin = std::chrono::steady_clock::now() + iLimite;
  for (;;) {
    int iEstado = 0;
    const pid_t r = ::waitpid(iPid, &iEstado, WNOHANG);
    if (r == iPid) return WIFEXITED(iEstado) ? WEXITSTATUS(iEstado) : 128 + WTERMSIG(iEstado);
    if (r < 0) return -2;
    if (std::chrono::steady_clock::now() > oFin) {
      ::kill(iPid, SIGKILL);
      ::waitpid(iPid, &iEstado, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct Salida {
  int iEstado = -1;  // as EsperarEstado gives it
  std::string sSalida, sError;
};

inline Salida Esperar(const Proceso& p, std::chrono::seconds iLimite = std::chrono::seconds(120)) {
  Salida o;
  o.iEstado = EsperarEstado(p.iPid, iLimite);
  o.sSalida = archivos::LeerArchivo(p.oSalida);
  o.sError = archivos::LeerArchivo(p.oError);
  std::error_code e;
  fs::remove(p.oSalida, e);
  fs::remove(p.oError, e);
  return o;
}

inline Salida Ejecutar(const fs::path& oCarpeta, const std::vector<std::string>& aArgs,
                       const Entorno& aEntorno = {}) {
  return Esperar(Lanzar(oCarpeta, aArgs, false, TAZEL12_BINARIO, aEntorno));
}

// sPrograma run in a child process under a file size limit of iLimite bytes,
// with SIGXFSZ ignored (bIgnorada) or at its default action, which ends a
// process at the limit; messages in Latin-1, standard input from sEntrada
// (none: the caller's), output and error to files. Returns the status as
// waitpid gives it, -1 when the child could not be waited for.
inline int ConLimite(const char* sPrograma, const std::vector<std::string>& aArgumentos,
                     rlim_t iLimite, bool bIgnorada, const char* sEntrada, const char* sSalida,
                     const char* sError) {
  std::vector<const char*> v = {sPrograma};
  for (const auto& a : aArgumentos) v.push_back(a.c_str());
  v.push_back(nullptr);
  const pid_t iPid = ::fork();
  if (iPid == 0) {
    const int fdEntrada = sEntrada ? ::open(sEntrada, O_RDONLY) : 0;
    const int fdSalida = ::open(sSalida, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fdError = ::open(sError, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fdEntrada < 0 || fdSalida < 0 || fdError < 0 || ::dup2(fdEntrada, 0) < 0 ||
        ::dup2(fdSalida, 1) < 0 || ::dup2(fdError, 2) < 0)
      ::_exit(100);
    ::signal(SIGXFSZ, bIgnorada ? SIG_IGN : SIG_DFL);
    rlimit oLimite{};
    ::getrlimit(RLIMIT_FSIZE, &oLimite);
    oLimite.rlim_cur = iLimite;
    if (::setrlimit(RLIMIT_FSIZE, &oLimite) != 0) ::_exit(101);
    ::setenv("LC_ALL", "C", 1);
    ::execv(sPrograma, const_cast<char* const*>(v.data()));
    ::_exit(102);
  }
  int iFin = 0;
  return ::waitpid(iPid, &iFin, 0) == iPid ? iFin : -1;
}

// How a waitpid status ended, for a failure's message.
inline std::string Fin(int iFin) {
  if (iFin == -1) return "not waited for";
  if (WIFSIGNALED(iFin)) return std::string("ended by ") + strsignal(WTERMSIG(iFin));
  return "exit status " + std::to_string(WEXITSTATUS(iFin));
}

}  // namespace procesos
