// The command line of tazel12-grafico.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "grafico/Grafico.h"

namespace grafico {
namespace {

const char kUsoTexto[] =
    "usage: tazel12-grafico RESULTS_FILE OUTPUT.svg\n"
    "\n"
    "Draws the last run of a tazel12 results file as an SVG picture: the target\n"
    "series and the results of the run's best program for every input value,\n"
    "and the fitness of every improvement against its attempt number.\n"
    "\n"
    "exit status:\n"
    "  0  the picture was written\n"
    "  1  wrong arguments, or OUTPUT.svg is RESULTS_FILE itself\n"
    "  2  RESULTS_FILE cannot be read\n"
    "  3  RESULTS_FILE is not a tazel12 results file, or its last run is damaged\n"
    "  4  the last run in RESULTS_FILE holds no improvement\n"
    "  5  OUTPUT.svg cannot be written\n";

int Fallo(std::FILE* pError, int iEstado, const std::string& sTexto) {
  std::fprintf(pError, "tazel12-grafico: %s\n", sTexto.c_str());
  return iEstado;
}

bool LeerTodo(const char* sArchivo, std::string& sTexto, int& iErrno) {
  std::FILE* f = std::fopen(sArchivo, "rb");
  if (!f) {
    iErrno = errno;
    return false;
  }
  char a[65536];
  std::size_t n;
  while ((n = std::fread(a, 1, sizeof a, f)) > 0) sTexto.append(a, n);
  const bool bBien = !std::ferror(f);
  iErrno = bBien ? 0 : (errno ? errno : EIO);
  std::fclose(f);
  return bBien;
}

// The picture goes to a new file beside the output, which takes the
// output's name only once it is whole: a failed write leaves an older picture
// as it was, and a device or anything else that is no plain file is refused.
int Escribir(std::FILE* pError, const std::string& sSalida, const std::string& sSvg) {
  struct stat oInfo;
  if (::stat(sSalida.c_str(), &oInfo) == 0 && !S_ISREG(oInfo.st_mode))
    return Fallo(pError, kSinEscritura, "\"" + sSalida + "\" is not a plain file; it is left as it is");
  std::string sTemporal = sSalida + ".XXXXXX";
  const int fd = ::mkstemp(sTemporal.data());
  if (fd < 0)
    return Fallo(pError, kSinEscritura, "cannot write \"" + sSalida + "\": " + std::strerror(errno));
  // mkstemp makes the file private; a picture is as readable as any new file.
  const mode_t iMascara = ::umask(0);
  ::umask(iMascara);
  ::fchmod(fd, 0666 & ~iMascara);
  int iCausa = 0;
  for (std::size_t i = 0; i < sSvg.size() && !iCausa;) {
    const ssize_t n = ::write(fd, sSvg.data() + i, sSvg.size() - i);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) iCausa = n < 0 ? errno : EIO;
    else i += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && !iCausa) iCausa = errno;
  if (!iCausa && ::rename(sTemporal.c_str(), sSalida.c_str()) != 0) iCausa = errno;
  if (iCausa) {
    ::unlink(sTemporal.c_str());
    return Fallo(pError, kSinEscritura, "cannot write \"" + sSalida + "\": " + std::strerror(iCausa));
  }
  return kBien;
}

}  // namespace

int Principal(int argc, const char* const* argv, std::FILE* pSalida, std::FILE* pError) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsoTexto, pSalida);
    return kBien;
  }
  if (argc != 3 || !*argv[1] || !*argv[2]) {
    std::fputs(kUsoTexto, pError);
    return kUso;
  }
  const std::string sEntrada = argv[1], sSalida = argv[2];
  std::error_code e;
  if (std::filesystem::equivalent(sEntrada, sSalida, e))
    return Fallo(pError, kUso, "\"" + sSalida + "\" is the results file itself; it is left as it is");

  std::string sTexto;
  int iErrno = 0;
  if (!LeerTodo(sEntrada.c_str(), sTexto, iErrno))
    return Fallo(pError, kSinLectura,
                 "cannot read the results file \"" + sEntrada + "\": " + std::strerror(iErrno));
  Corrida o;
  std::string sMotivo;
  if (const int i = LeerCorrida(sTexto, o, sMotivo)) return Fallo(pError, i, "\"" + sEntrada + "\" " + sMotivo);
  std::vector<Gen> aGenes;
  if (!LeerGenes(o.aListado, aGenes, sMotivo))
    return Fallo(pError, kNoEsResultados, "\"" + sEntrada + "\" has a damaged listing: " + sMotivo);

  const Ejecucion oEjecucion = Ejecutar(aGenes, o.iNumCiclos, o.oEntrada, o.oSalidas);
  char sAprox[48];
  std::snprintf(sAprox, sizeof sAprox, "%f", static_cast<double>(oEjecucion.fAprox));
  if (sAprox != o.aMejoras.back().sAprox)
    std::fprintf(pError,
                 "tazel12-grafico: warning: the last program of \"%s\" gives the fitness %s, "
                 "the file says %s\n",
                 sEntrada.c_str(), sAprox, o.aMejoras.back().sAprox.c_str());

  const std::string sSvg = Svg(o, oEjecucion, sEntrada);
  return Escribir(pError, sSalida, sSvg);
}

}  // namespace grafico
