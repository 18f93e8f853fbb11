// Writes of the results file cut short: by the file size limit, by a full
// file system, by a write that stops halfway. Only whole entries remain,
// unless something else was appended after the cut one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/Busqueda.h"
#include "run/Mensaje.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Corrida.h"

namespace {

namespace fs = std::filesystem;

// The clock from the same start before every run: every run repeats the
// reference.
using corrida::g_iReloj;
using corrida::kComienzo;
using corrida::RelojQueAvanza;

// The reference settings, whose results file spans a few pages, with the
// results file named.
void EscribirAjustes(const std::string& sResultados) {
  const std::string s = archivos::LeerArchivo(TAZEL12_DATOS "/corrida_referencia.ini");
  ASSERT_FALSE(s.empty());
  std::ofstream(kArchivoAjustes, std::ios::binary | std::ios::trunc)
      << s << "sArchResult=" << sResultados << ";\n";
}

// Where each whole entry ends: the header, then every banner and improvement.
std::vector<std::size_t> FinesDeEntrada(const std::string& s) {
  std::vector<std::size_t> v;
  for (std::size_t i = s.find('\n'); i != std::string::npos; i = s.find('\n', i + 1))
    if (s.compare(i + 1, 7, "Fecha: ") == 0 || s.compare(i + 1, 9, "Intento: ") == 0)
      v.push_back(i + 1);
  v.push_back(s.size());
  return v;
}

// What a file of at most iLimite bytes keeps: the whole entries that fit.
std::string Entero(const std::string& sCompleto, std::size_t iLimite) {
  std::size_t iFin = 0;
  for (std::size_t i : FinesDeEntrada(sCompleto))
    if (i <= iLimite) iFin = i;
  return sCompleto.substr(0, iFin);
}

class EscrituraCortadaTest : public corrida::CorridaTest {
 protected:
  EscrituraCortadaTest() : CorridaTest("cortada", RelojQueAvanza) {}
  void SetUp() override {
    CorridaTest::SetUp();
    mensaje::Fijar(0);
  }
  void TearDown() override {
    FijarAnexar(nullptr);
    mensaje::Fijar(-1);
    CorridaTest::TearDown();
  }

  // The whole run without any limit, as the reference.
  static std::string Completa() {
    EscribirAjustes("resultados.txt");
    fs::remove("resultados.txt");
    g_iReloj = kComienzo;
    EXPECT_EQ(Tazel12(), kSalidaTermino);
    const std::string s = archivos::LeerArchivo("resultados.txt");
    fs::remove("resultados.txt");
    return s;
  }
};

// A child process runs the search under a file size limit; SIGXFSZ ignored
// turns a write at the limit into an error (EFBIG), and left as it is, it
// ends the process. Either way the file keeps whole entries only.
TEST_F(EscrituraCortadaTest, FileSizeLimitKeepsOnlyWholeEntries) {
  const std::string sCompleta = Completa();
  const std::vector<std::size_t> aFines = FinesDeEntrada(sCompleta);
  ASSERT_GT(aFines.size(), 12u);
  ASSERT_GT(sCompleta.size(), 3000u);
  struct Caso {
    int iLinea;
    std::size_t iLimite;
    bool bIgnorar;  // SIGXFSZ ignored
  };
  const std::size_t iEncabezado = aFines[0];
  const std::size_t iMitad = aFines[aFines.size() / 2];
  const Caso kCasos[] = {
      {__LINE__, 100, true},          // inside the header: nothing stays
      {__LINE__, iEncabezado, true},  // the header exactly, then the first banner fails
      {__LINE__, iEncabezado + 1, true},
      {__LINE__, iMitad - 1, true},
      {__LINE__, iMitad, true},
      {__LINE__, iMitad + 7, true},
      {__LINE__, sCompleta.size() - 1, true},  // the "TERMINO" banner
      {__LINE__, iMitad + 7, false},
      {__LINE__, iMitad, false},  // the next write gets SIGXFSZ
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    fs::remove("resultados.txt");
    g_iReloj = kComienzo;
    // Standard error in a pipe: a file would be held to the limit too.
    int aTubo[2];
    ASSERT_EQ(::pipe(aTubo), 0);
    std::fflush(nullptr);
    const pid_t iHijo = ::fork();
    ASSERT_GE(iHijo, 0);
    if (iHijo == 0) {
      ::dup2(aTubo[1], 2);
      if (c.bIgnorar) ::signal(SIGXFSZ, SIG_IGN);
      rlimit oLimite;
      ::getrlimit(RLIMIT_FSIZE, &oLimite);
      oLimite.rlim_cur = c.iLimite;
      if (::setrlimit(RLIMIT_FSIZE, &oLimite) != 0) ::_exit(100);
      ::_exit(Tazel12());
    }
    ::close(aTubo[1]);
    int iFin = 0;
    ASSERT_EQ(::waitpid(iHijo, &iFin, 0), iHijo);
    const std::string sError = archivos::LeerHastaElFin(aTubo[0]);
    ::close(aTubo[0]);
    const std::string sEsperado = Entero(sCompleta, c.iLimite);
    EXPECT_TRUE(archivos::LeerArchivo("resultados.txt") == sEsperado)
        << "the file holds " << fs::file_size("resultados.txt") << " bytes, the whole entries "
        << sEsperado.size();
    if (WIFSIGNALED(iFin)) {
      EXPECT_FALSE(c.bIgnorar);
      EXPECT_EQ(WTERMSIG(iFin), SIGXFSZ);
      continue;
    }
    ASSERT_TRUE(WIFEXITED(iFin));
    EXPECT_EQ(WEXITSTATUS(iFin), kSalidaResultados);
    const bool bCortada = sEsperado.size() != c.iLimite;
    EXPECT_EQ(sError, std::string("tazel12: no se pudo escribir el archivo de resultados "
                                  "\xABresultados.txt\xBB: ") +
                          mensaje::Causa(EFBIG) +
                          (bCortada ? "; se quit\xF3 la entrada a medias\n" : "\n"));
  }
}

// A tmpfs of one page, in a mount namespace of a child process; where the
// machine allows no mount the test is skipped.
TEST_F(EscrituraCortadaTest, FullFileSystemKeepsOnlyWholeEntries) {
  const std::string sCompleta = Completa();
  ASSERT_GT(sCompleta.size(), 4096u);
  const std::size_t iPagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  fs::create_directory("m");
  EscribirAjustes("m/resultados.txt");
  g_iReloj = kComienzo;
  std::fflush(nullptr);
  constexpr int kSinMontaje = 101;
  const pid_t iHijo = ::fork();
  ASSERT_GE(iHijo, 0);
  if (iHijo == 0) {
    const int fd = ::open("errores.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    const uid_t iUid = ::getuid();
    const gid_t iGid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
      // Without the right to mount, a user namespace of its own may give it.
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(kSinMontaje);
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << iUid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << iGid << " 1";
    }
    // Nothing mounted here may reach the rest of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(kSinMontaje);
    const std::string sOpciones = "size=" + std::to_string(iPagina);
    if (::mount("tazel12", "m", "tmpfs", 0, sOpciones.c_str()) != 0) ::_exit(kSinMontaje);
    const int iSalida = Tazel12();
    // The mount goes with this process: the file is copied out first.
    fs::copy_file("m/resultados.txt", "copia.txt");
    ::_exit(iSalida);
  }
  int iFin = 0;
  ASSERT_EQ(::waitpid(iHijo, &iFin, 0), iHijo);
  ASSERT_TRUE(WIFEXITED(iFin));
  if (WEXITSTATUS(iFin) == kSinMontaje) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(iFin), kSalidaResultados);
  const std::string sEsperado = Entero(sCompleta, iPagina);
  EXPECT_TRUE(archivos::LeerArchivo("copia.txt") == sEsperado)
      << "the file holds " << fs::file_size("copia.txt") << " bytes, the whole entries "
      << sEsperado.size();
  EXPECT_EQ(archivos::LeerArchivo("errores.txt"),
            std::string("tazel12: no se pudo escribir el archivo de resultados "
                        "\xABm/resultados.txt\xBB: ") +
                mensaje::Causa(ENOSPC) + "; se quit\xF3 la entrada a medias\n");
}

// Writes that stop halfway, made by hand: what stays in the file when
// nothing else was appended, when another writer appended after the cut
// entry, when nothing at all was written, and when the cut part cannot be
// taken back.
const char* g_sOtro = nullptr;  // appended by another writer right after the cut, or nullptr
int g_iErrno = 0;               // the error of a write that writes nothing
bool g_bSinQuitar = false;      // the file can no longer be truncated after the cut
int g_iCerrojo = 0;             // what another writer's try at the file's lock met, as errno

// Whether another open of the file gets its lock now: 0, or why not.
int ProbarCerrojo() {
  const int iOtro = ::open("resultados.txt", O_RDONLY);
  const int iErrno = ::flock(iOtro, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
  ::close(iOtro);
  return iErrno;
}

ssize_t MitadYOtro(int fd, const iovec* aPartes, int iPartes) {
  std::string s;
  for (int i = 0; i < iPartes; ++i)
    s.append(static_cast<const char*>(aPartes[i].iov_base), aPartes[i].iov_len);
  g_iCerrojo = ProbarCerrojo();
  if (g_iErrno) {
    errno = g_iErrno;
    return -1;
  }
  const ssize_t n = ::write(fd, s.data(), s.size() / 2);
  if (g_sOtro) {
    const int iOtro = ::open("resultados.txt", O_WRONLY | O_APPEND);
    EXPECT_EQ(::write(iOtro, g_sOtro, std::strlen(g_sOtro)),
              static_cast<ssize_t>(std::strlen(g_sOtro)));
    ::close(iOtro);
  }
  if (g_bSinQuitar) {
    // As on an append-only file: the same file, at the same place, but
    // truncating it fails.
    const int iLectura = ::open("resultados.txt", O_RDONLY);
    ::lseek(iLectura, 0, SEEK_END);
    ::dup2(iLectura, fd);
    ::close(iLectura);
  }
  return n;
}

TEST_F(EscrituraCortadaTest, ACutEntryIsTakenBackUnlessSomethingFollowsIt) {
  const std::string sPrevio = "previo\n";
  const std::string sEntrada = "Intento: [3]  Aproximaci\xF3n: [6.000000]\nL\n\n";
  struct Caso {
    int iLinea;
    const char* sOtro;
    int iErrno;
    bool bSinQuitar;
    std::string sQueda;  // the file afterwards, after sPrevio
    std::string sFin;    // the end of the message
  };
  const std::string sMitad = sEntrada.substr(0, sEntrada.size() / 2);
  const Caso kCasos[] = {
      {__LINE__, nullptr, 0, false, "", "; se quit\xF3 la entrada a medias\n"},
      {__LINE__, "de otro\n", 0, false, sMitad + "de otro\n",
       "; la entrada queda cortada: otro proceso escribi\xF3 detr\xE1s de ella\n"},
      {__LINE__, nullptr, EIO, false, "", "\n"},
      // Not another's doing: the message says why the part stays.
      {__LINE__, nullptr, 0, true, sMitad,
       std::string("; la entrada queda cortada: no se pudo quitar: ") + mensaje::Causa(EINVAL) +
           "\n"},
  };
  Parametros p{};
  std::strcpy(p.sArchResult, "resultados.txt");
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    { std::ofstream("resultados.txt", std::ios::binary | std::ios::trunc) << sPrevio; }
    g_sOtro = c.sOtro;
    g_iErrno = c.iErrno;
    g_bSinQuitar = c.bSinQuitar;
    g_iCerrojo = 0;
    FijarAnexar(MitadYOtro);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.Registrar(2, "L\n", 3, 6.0f));
    const std::string sError = testing::internal::GetCapturedStderr();
    FijarAnexar(nullptr);
    // Another run that locks the file waits from the write to the take-back,
    // and gets the file once the entry is done with.
    EXPECT_EQ(g_iCerrojo, EWOULDBLOCK);
    EXPECT_EQ(ProbarCerrojo(), 0);
    EXPECT_EQ(archivos::LeerArchivo("resultados.txt"), sPrevio + c.sQueda);
    const std::string sCausa = mensaje::Causa(c.iErrno ? c.iErrno : ENOSPC);
    const std::string sPrincipio =
        "tazel12: no se pudo escribir el archivo de resultados \xABresultados.txt\xBB: ";
    // A disk with room left means the quota stopped the write.
    EXPECT_TRUE(sError == sPrincipio + sCausa + c.sFin ||
                (!c.iErrno && sError == sPrincipio + mensaje::Causa(EDQUOT) + c.sFin))
        << sError;
  }
  // Put back, the whole entry goes in.
  { std::ofstream("resultados.txt", std::ios::binary | std::ios::trunc) << sPrevio; }
  ASSERT_TRUE(p.Registrar(2, "L\n", 3, 6.0f));
  EXPECT_EQ(archivos::LeerArchivo("resultados.txt"), sPrevio + sEntrada);
}

}  // namespace
