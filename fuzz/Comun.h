// What the fuzz targets share: a private working folder, whole-file reads
// and writes, and the way a broken promise is reported.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// A broken promise is a crash, so that libFuzzer keeps the input.
[[noreturn]] inline void Fallar(const char* sFormato, ...) {
  std::va_list oArgs;
  va_start(oArgs, sFormato);
  std::fputs("tazel12 fuzz: ", stderr);
  std::vfprintf(stderr, sFormato, oArgs);
  std::fputc('\n', stderr);
  va_end(oArgs);
  std::abort();
}

// A temporary folder of this process, removed at exit. Entrar and Salir
// bracket each input: libFuzzer reads and writes its corpus and artifacts
// relative to the folder it was started in.
class Carpeta {
 public:
  static Carpeta& Una() {
    static Carpeta oCarpeta;
    return oCarpeta;
  }
  const std::string& Ruta() const { return sRuta; }
  void Entrar() {
    iAnterior = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iAnterior < 0 || ::chdir(sRuta.c_str()) != 0) Fallar("cannot enter %s", sRuta.c_str());
  }
  void Salir() {
    if (::fchdir(iAnterior) != 0) Fallar("cannot go back from %s", sRuta.c_str());
    ::close(iAnterior);
  }

 private:
  Carpeta() {
    std::string sPlantilla = (std::filesystem::temp_directory_path() / "tazel12-fuzz-XXXXXX").string();
    if (!::mkdtemp(sPlantilla.data())) Fallar("cannot make a temporary folder");
    sRuta = sPlantilla;
  }
  ~Carpeta() {
    std::error_code e;
    std::filesystem::remove_all(sRuta, e);
  }
  std::string sRuta;
  int iAnterior = -1;
};

inline void Escribir(const char* sArchivo, const void* pDatos, std::size_t iTam) {
  std::FILE* f = std::fopen(sArchivo, "wb");
  if (!f || std::fwrite(pDatos, 1, iTam, f) != iTam || std::fclose(f) != 0)
    Fallar("cannot write %s", sArchivo);
}

inline bool Leer(const char* sArchivo, std::string& sTexto) {
  std::FILE* f = std::fopen(sArchivo, "rb");
  if (!f) return false;
  sTexto.clear();
  char aBloque[8192];
  std::size_t n;
  while ((n = std::fread(aBloque, 1, sizeof aBloque, f)) > 0) sTexto.append(aBloque, n);
  std::fclose(f);
  return true;
}

}  // namespace fuzz
