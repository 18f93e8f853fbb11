// What the tests of the command line share: the program started as a
// process in a folder, with arguments, and the results files read with their
// dates and seed line set aside.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ejecucion {

namespace fs = std::filesystem;

inline std::string Leer(const fs::path& oRuta) {
  std::ifstream f(oRuta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::vector<std::string> Lineas(const std::string& s) {
  std::vector<std::string> v;
  std::stringstream ss(s);
  for (std::string l; std::getline(ss, l);) v.push_back(l);
  return v;
}

// Every line but those that begin with sPrefijo.
inline std::string SinLineas(const std::string& s, const std::string& sPrefijo) {
  std::string r;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t iFin = s.find('\n', i);
    iFin = iFin == std::string::npos ? s.size() : iFin + 1;
    if (s.compare(i, sPrefijo.size(), sPrefijo) != 0) r.append(s, i, iFin - i);
    i = iFin;
  }
  return r;
}

// A results file with its dates aside: two runs of one search differ only there.
inline std::string SinFechas(const std::string& s) { return SinLineas(s, "Fecha: "); }
// The same without the seed line, as a run without --semilla writes it.
inline std::string SinSemilla(const std::string& s) { return SinLineas(s, "Semilla: "); }

// A started program: its process, and the files that get its output.
struct Proceso {
  pid_t iPid = -1;
  fs::path oSalida, oError;
};

// Starts the program in oCarpeta with aArgs. Standard output and standard
// error go to files outside that folder. bGrupo: in a process group of its
// own, as a terminal puts a command, so that a signal can go to the group.
inline Proceso Lanzar(const fs::path& oCarpeta, const std::vector<std::string>& aArgs,
                      bool bGrupo = false, const std::string& sBinario = TAZEL12_BINARIO) {
  Proceso p;
  char sSalida[] = "/tmp/tazel12-salida-XXXXXX";
  char sError[] = "/tmp/tazel12-error-XXXXXX";
  const int iSalida = ::mkstemp(sSalida);
  const int iError = ::mkstemp(sError);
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
    ::execv(aArgv[0], aArgv.data());
    ::_exit(121);
  }
  if (bGrupo) ::setpgid(p.iPid, p.iPid);  // whichever of the two comes first
  ::close(iSalida);
  ::close(iError);
  return p;
}

struct Salida {
  int iEstado = -1;  // exit status, 128 + the signal that ended it, -1 killed after the limit
  std::string sSalida, sError;
};

inline Salida Esperar(const Proceso& p, std::chrono::seconds iLimite = std::chrono::seconds(120)) {
  Salida o;
  const auto oFin = std::chrono::steady_clock::now() + iLimite;
  for (;;) {
    int iEstado = 0;
    const pid_t r = ::waitpid(p.iPid, &iEstado, WNOHANG);
    if (r == p.iPid) {
      o.iEstado = WIFEXITED(iEstado) ? WEXITSTATUS(iEstado) : 128 + WTERMSIG(iEstado);
      break;
    }
    if (r < 0) break;
    if (std::chrono::steady_clock::now() > oFin) {
      ::kill(p.iPid, SIGKILL);
      ::waitpid(p.iPid, &iEstado, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  o.sSalida = Leer(p.oSalida);
  o.sError = Leer(p.oError);
  std::error_code e;
  fs::remove(p.oSalida, e);
  fs::remove(p.oError, e);
  return o;
}

inline Salida Ejecutar(const fs::path& oCarpeta, const std::vector<std::string>& aArgs) {
  return Esperar(Lanzar(oCarpeta, aArgs));
}

}  // namespace ejecucion
