// The command line of tazel12-grafico.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "grafico/Grafico.h"
#include "run/Mensaje.h"

namespace grafico {
namespace {

const char kUsoTexto[] =
    "uso: tazel12-grafico ARCHIVO_DE_RESULTADOS SALIDA.svg\n"
    "\n"
    "Dibuja la \xFAltima corrida de un archivo de resultados de tazel12 como una\n"
    "imagen SVG: el resultado de su mejor programa para todo X junto a la Serie\n"
    "Salida, la aproximaci\xF3n de cada mejora seg\xFAn el intento, y el listado del\n"
    "programa. La imagen se ajusta a la ventana en que se muestra.\n"
    "\n"
    "opciones:\n"
    "  --help, --ayuda  muestra este texto\n"
    "  --               lo que sigue son nombres de archivo\n"
    "\n"
    "estado de salida:\n"
    "  0  la imagen se escribi\xF3\n"
    "  1  argumentos equivocados, o SALIDA.svg es el propio ARCHIVO_DE_RESULTADOS\n"
    "  2  no se puede leer ARCHIVO_DE_RESULTADOS\n"
    "  3  ARCHIVO_DE_RESULTADOS no es un archivo de resultados de tazel12, o su\n"
    "     \xFAltima corrida est\xE1 da\xF1" "ada\n"
    "  4  la \xFAltima corrida de ARCHIVO_DE_RESULTADOS no tiene ninguna mejora\n"
    "  5  no se puede escribir SALIDA.svg, o no es un archivo normal, o no se\n"
    "     puede escribir la salida est\xE1ndar\n";

// The temporary picture's name while it exists, for the handler below: a
// static buffer, as a signal handler may call only async-signal-safe functions.
char g_sTemporal[PATH_MAX];
volatile std::sig_atomic_t g_bTemporal = 0;

// The signals that end a command from the terminal or from kill.
constexpr int kSenales[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

FuncionEscribir g_pfEscribir = nullptr;

// A signal that ends the command while the picture is written takes the
// temporary file with it, then ends the command as it would have ended it.
extern "C" void QuitarTemporal(int iSenal) {
  if (g_bTemporal) ::unlink(g_sTemporal);
  ::signal(iSenal, SIG_DFL);
  ::raise(iSenal);  // delivered once this handler returns
}

// While it lives, the signals above remove the temporary picture before they
// end the command; a signal the caller ignores stays ignored. Its
// operations run with those signals held, so that the file and its name in
// g_sTemporal come and go together.
class Guardia {
 public:
  Guardia() {
    sigemptyset(&oSenales);
    for (const int iSenal : kSenales) sigaddset(&oSenales, iSenal);
    Retener();
    for (std::size_t i = 0; i < std::size(kSenales); ++i) {
      struct sigaction oNueva {};
      oNueva.sa_handler = QuitarTemporal;
      sigemptyset(&oNueva.sa_mask);
      ::sigaction(kSenales[i], nullptr, &aAntes[i]);
      if (aAntes[i].sa_handler != SIG_IGN) ::sigaction(kSenales[i], &oNueva, nullptr);
    }
    Soltar();
  }
  ~Guardia() {
    Retener();
    if (g_bTemporal) ::unlink(g_sTemporal);
    g_bTemporal = 0;
    for (std::size_t i = 0; i < std::size(kSenales); ++i) ::sigaction(kSenales[i], &aAntes[i], nullptr);
    Soltar();
  }
  Guardia(const Guardia&) = delete;
  Guardia& operator=(const Guardia&) = delete;

  // A new private file named after sPlantilla ("....XXXXXX"), or -1 with errno.
  int Crear(const std::string& sPlantilla) {
    if (sPlantilla.size() >= sizeof g_sTemporal) {
      errno = ENAMETOOLONG;
      return -1;
    }
    Retener();
    std::memcpy(g_sTemporal, sPlantilla.c_str(), sPlantilla.size() + 1);
    const int fd = ::mkstemp(g_sTemporal);
    const int iErrno = errno;
    g_bTemporal = fd >= 0;
    Soltar();
    errno = iErrno;
    return fd;
  }
  // The temporary file takes the name sSalida; 0, or the cause.
  int Renombrar(const std::string& sSalida) {
    Retener();
    const int iCausa = ::rename(g_sTemporal, sSalida.c_str()) == 0 ? 0 : errno;
    if (!iCausa) g_bTemporal = 0;
    Soltar();
    return iCausa;
  }
  void Quitar() {
    Retener();
    if (g_bTemporal) ::unlink(g_sTemporal);
    g_bTemporal = 0;
    Soltar();
  }

 private:
  void Retener() { ::sigprocmask(SIG_BLOCK, &oSenales, &oMascara); }
  void Soltar() { ::sigprocmask(SIG_SETMASK, &oMascara, nullptr); }

  sigset_t oSenales;
  sigset_t oMascara;
  struct sigaction aAntes[std::size(kSenales)];
};

// The picture goes to a new file beside the output, which takes the
// output's name only once it is whole: a failed write leaves an older picture
// as it was, and a device or anything else that is no plain file is refused.
int Escribir(std::FILE* pError, const std::string& sSalida, const std::string& sSvg) {
  struct stat oInfo;
  if (::stat(sSalida.c_str(), &oInfo) == 0 && !S_ISREG(oInfo.st_mode)) {
    mensaje::Escribir(pError, "tazel12-grafico: \xAB%s\xBB no es un archivo normal; queda como est\xE1\n",
                      sSalida.c_str());
    return kSinEscritura;
  }
  Guardia oGuardia;
  const int fd = oGuardia.Crear(sSalida + ".XXXXXX");
  int iCausa = fd < 0 ? errno : 0;
  if (fd >= 0) {
    // mkstemp makes the file private; a picture is as readable as any new file.
    const mode_t iMascara = ::umask(0);
    ::umask(iMascara);
    ::fchmod(fd, 0666 & ~iMascara);
    const FuncionEscribir pfEscribir = g_pfEscribir ? g_pfEscribir : ::write;
    for (std::size_t i = 0; i < sSvg.size() && !iCausa;) {
      const ssize_t n = pfEscribir(fd, sSvg.data() + i, sSvg.size() - i);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) iCausa = n < 0 ? errno : EIO;
      else i += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && !iCausa) iCausa = errno;
    if (!iCausa) iCausa = oGuardia.Renombrar(sSalida);
    if (iCausa) oGuardia.Quitar();
  }
  if (iCausa) {
    mensaje::Escribir(pError, "tazel12-grafico: no se puede escribir \xAB%s\xBB: %s\n", sSalida.c_str(),
                      ParaTerminal(mensaje::Causa(iCausa)).c_str());
    return kSinEscritura;
  }
  return kBien;
}

}  // namespace

void FijarEscribir(FuncionEscribir pfEscribir) { g_pfEscribir = pfEscribir; }

int Principal(int argc, const char* const* argv, std::FILE* pSalida, std::FILE* pError) {
  std::vector<std::string> aArchivos;
  bool bOpciones = true;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (bOpciones && (s == "-h" || s == "--help" || s == "--ayuda")) {
      errno = 0;
      std::fputs(ParaTerminal(kUsoTexto).c_str(), pSalida);
      return mensaje::SalidaEscrita(pSalida, pError, "tazel12-grafico") ? kBien : kSinEscritura;
    }
    if (bOpciones && s == "--") {
      bOpciones = false;
      continue;
    }
    if (bOpciones && s.size() > 1 && s[0] == '-') {
      mensaje::Escribir(pError,
                        "tazel12-grafico: opci\xF3n desconocida \xAB%s\xBB; tazel12-grafico --ayuda muestra el uso\n",
                        s.c_str());
      return kUso;
    }
    aArchivos.push_back(s);
  }
  if (aArchivos.size() != 2 || aArchivos[0].empty() || aArchivos[1].empty()) {
    mensaje::Escribir(pError,
                      "tazel12-grafico: hacen falta dos nombres de archivo, el de resultados y el de la imagen; "
                      "tazel12-grafico --ayuda muestra el uso\n");
    return kUso;
  }
  const std::string& sEntrada = aArchivos[0];
  const std::string& sSalida = aArchivos[1];
  std::error_code e;
  if (std::filesystem::equivalent(sEntrada, sSalida, e)) {
    mensaje::Escribir(pError, "tazel12-grafico: \xAB%s\xBB es el propio archivo de resultados; queda como est\xE1\n",
                      sSalida.c_str());
    return kUso;
  }

  std::string sTexto;
  int iErrno = 0;
  if (!LeerTodo(sEntrada, sTexto, iErrno)) {
    mensaje::Escribir(pError, "tazel12-grafico: no se puede leer el archivo de resultados \xAB%s\xBB: %s\n",
                      sEntrada.c_str(), ParaTerminal(mensaje::Causa(iErrno)).c_str());
    return kSinLectura;
  }
  Corrida o;
  std::string sMotivo;
  std::vector<Gen> aGenes;
  int iEstado = LeerCorrida(sTexto, o, sMotivo);
  if (iEstado == kBien) iEstado = GenesDe(o, o.aMejoras.size() - 1, aGenes, sMotivo);
  if (iEstado != kBien) {
    mensaje::Escribir(pError, "tazel12-grafico: \xAB%s\xBB %s\n", sEntrada.c_str(), ParaTerminal(sMotivo).c_str());
    return iEstado;
  }

  const Ejecucion oEjecucion = Ejecutar(aGenes, o.iNumCiclos, o.oEntrada, o.oSalidas);
  char sAprox[48];
  std::snprintf(sAprox, sizeof sAprox, "%f", static_cast<double>(oEjecucion.fAprox));
  if (sAprox != o.aMejoras.back().sAprox)
    mensaje::Escribir(pError,
                      "tazel12-grafico: aviso: el \xFAltimo programa de \xAB%s\xBB da la aproximaci\xF3n %s; "
                      "el archivo dice %s\n",
                      sEntrada.c_str(), sAprox, o.aMejoras.back().sAprox.c_str());

  return Escribir(pError, sSalida, Svg(o, o.aMejoras.size() - 1, aGenes, oEjecucion, sEntrada));
}

}  // namespace grafico
