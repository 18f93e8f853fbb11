// Files as the tests use them: read and written whole, as bytes, never
// through a text mode; what a stream the code under test wrote to holds; and
// scratch folders of their own.
#pragma once

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace archivos {

// The bytes of a file; false when it cannot be opened.
inline bool LeerArchivo(const std::filesystem::path& oRuta, std::string& sTexto) {
  std::ifstream f(oRuta, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  sTexto = s.str();
  return true;
}

// The same, empty when the file cannot be opened: a missing file and an
// empty one read alike.
inline std::string LeerArchivo(const std::filesystem::path& oRuta) {
  std::string s;
  LeerArchivo(oRuta, s);
  return s;
}

// sTexto as the whole of the file, made or emptied first.
inline bool EscribirArchivo(const std::filesystem::path& oRuta, const std::string& sTexto) {
  std::ofstream f(oRuta, std::ios::binary | std::ios::trunc);
  f << sTexto;
  f.close();
  return !f.fail();
}

// Everything written to f so far (a std::tmpfile that stood in for standard
// output or standard error), read from its start.
inline std::string LeerFlujo(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char a[4096];
  for (std::size_t n; (n = std::fread(a, 1, sizeof a, f)) > 0;) s.append(a, n);
  return s;
}

// Everything that comes through the descriptor fd until its far end is
// closed (a pipe, a pseudo-terminal once nothing holds its other end).
inline std::string LeerHastaElFin(int fd) {
  std::string s;
  char a[4096];
  for (ssize_t n; (n = ::read(fd, a, sizeof a)) > 0;) s.append(a, static_cast<std::size_t>(n));
  return s;
}

// A new empty folder "tazel12-<sNombre>-XXXXXX" in the temporary folder;
// empty when none could be made. The caller removes it.
inline std::filesystem::path CarpetaNueva(const std::string& sNombre) {
  std::string sPlantilla =
      (std::filesystem::temp_directory_path() / ("tazel12-" + sNombre + "-XXXXXX")).string();
  if (::mkdtemp(sPlantilla.data()) == nullptr) return {};
  return sPlantilla;
}

// A Unix socket bound at sNombre in the working folder, where opening it as
// a file fails with ENXIO: its descriptor, or -1.
inline int Enchufe(const char* sNombre) {
  const int iEnchufe = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (iEnchufe < 0) return -1;
  sockaddr_un oDireccion{};
  oDireccion.sun_family = AF_UNIX;
  std::strncpy(oDireccion.sun_path, sNombre, sizeof oDireccion.sun_path - 1);
  if (::bind(iEnchufe, reinterpret_cast<const sockaddr*>(&oDireccion), sizeof oDireccion) != 0) {
    ::close(iEnchufe);
    return -1;
  }
  return iEnchufe;
}

}  // namespace archivos
