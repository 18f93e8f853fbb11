// Robustness of the whole program: results files that cannot be written,
// runs killed at any moment, runs that append to one file at once, settings
// files no person would write, and the longest cycle limit.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "candidates/Azar.h"
#include "candidates/SerVivo.h"
#include "tests/apoyo/LecturaRegistro.h"
#include "run/Busqueda.h"
#include "run/Mensaje.h"
#include "run/Parametros.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Ayuda.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Procesos.h"
#include "tests/apoyo/Texto.h"

namespace {

namespace fs = std::filesystem;
using archivos::EscribirArchivo;
using archivos::LeerArchivo;
using corrida::Cambios;
using texto::Lineas;

// Settings of a short run that ends with "TERMINO".
const Cambios kAjustes = {
    {"iPosibIf", "30"},     {"iPosibSet", "70"},   {"iPosW", "25"},         {"iPosX", "25"},
    {"iPosY", "25"},        {"iPosZ", "25"},       {"iPosIg", "25"},        {"iPosMay", "25"},
    {"iPosMen", "25"},      {"iPosDif", "25"},     {"iLongExpr", "8"},      {"iPosibX", "40"},
    {"iPosibP", "20"},      {"iPosibN", "40"},     {"iNumCiclos", "100"},   {"iNumIntentos", "0"},
    {"sEntrada", "1,2,3,4,5,6,7,8,9,10,11,12,"},   {"sSalidas", "3,1,4,1,5,9,2,6,5,3,5,8,"},
    {"sArchResult", "resultados.txt"},             {"iGeneraSimple", "200"}, {"iMutaSimple", "200"},
    {"iGeneraAzar", "300"}, {"iMutaTodoGen", "300"}, {"iMutaParcGen", "300"},
    {"iNumInstMin", "2"},   {"iNumInstMax", "12"},
};

// The same with a phase 3 that never ends: the run goes on until it is killed.
const Cambios kSinFin = {{"iGeneraAzar", "-1"}};

// The header block that every run with kAjustes and kSinFin writes.
const char kEncabezadoSinFin[] =
    "TAZEL12. Mejoras. \n"
    "Serie Entrada: 1,2,3,4,5,6,7,8,9,10,11,12,\n"
    "Serie Salida: 3,1,4,1,5,9,2,6,5,3,5,8,\n"
    "\nPosibilidades:\n"
    "1. Tipo de Instrucciones. If Condicional: 30, Asignacion: 70\n"
    "2. En Instrucciones de If Condicional, el operador de comparacion es:  "
    "'==':25, '>':25, '<':25, '!=':25\n"
    "3. Longitud de la expresi\xF3n (n\xFAmero de operadores): 8\n\n"
    "4. Construcci\xF3n de las expresiones, posiblidad de salir X=40, Parentesis:20, "
    "N\xFAmeros=40\n"
    "5. Variables que se asignaran, compararan o estaran al interior de las expresiones: "
    "W=25, X=25, Y=25, Z=25\n"
    "\n\n"
    "N\xFAmero de veces que se crear\xE1 expresi\xF3n simple: 200\n"
    "N\xFAmero de veces que se mutar\xE1 la expresi\xF3n simple: 200\n"
    "N\xFAmero de veces que se generar\xE1 algoritmos al azar: -1\n"
    "N\xFAmero de veces que se mutar\xE1 todo un Gen:          300\n"
    "N\xFAmero de veces que se mutar\xE1 parcialmente un Gen:  300\n"
    "N\xFAmero de Genes m\xEDnimo: 2\n"
    "N\xFAmero de Genes m\xE1ximo: 12\n"
    "N\xFAmero de ciclos CPU: 100\n\n";

using corrida::RelojFijo;

// kAjustes, then the changes: the last line of a key wins.
void EscribirAjustes(const fs::path& oCarpeta, const Cambios& oCambios = {}) {
  corrida::EscribirAjustes(oCarpeta / kArchivoAjustes, kAjustes, oCambios);
}

// The program in a folder of its own, with standard output and standard
// error kept in files of that folder.
// bComoUsuario: permissions must hold, so when the tests run as root the
// program runs as nobody. It is opened before the change of user, so that
// nobody need not reach the build folder.
pid_t Lanzar(const fs::path& oCarpeta, bool bComoUsuario = false) {
  const std::string sCarpeta = oCarpeta.string();
  const pid_t iHijo = fork();
  if (iHijo != 0) return iHijo;
  const int iSalida = ::open((sCarpeta + "/salida.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int iError = ::open((sCarpeta + "/errores.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int iBinario = ::open(TAZEL12_BINARIO, O_RDONLY | O_CLOEXEC);
  if (::chdir(sCarpeta.c_str()) != 0 || iSalida < 0 || iError < 0 || iBinario < 0 ||
      ::dup2(iSalida, 1) < 0 || ::dup2(iError, 2) < 0)
    _exit(120);
  if (bComoUsuario && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
    _exit(122);
  char sNombre[] = "tazel12";
  char* const aArgumentos[] = {sNombre, nullptr};
  ::fexecve(iBinario, aArgumentos, environ);
  _exit(121);
}

// The exit status, or -1 when the program had to be killed after iLimite.
int Esperar(pid_t iHijo) { return procesos::EsperarEstado(iHijo, std::chrono::seconds(60)); }

class RobustezTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oCarpeta = archivos::CarpetaNueva("robustez");
    ASSERT_FALSE(oCarpeta.empty());
    oAnterior = fs::current_path();
    iEstado = azar::g_iEstado;
  }
  void TearDown() override {
    fs::current_path(oAnterior);
    reloj::Fijar(nullptr);
    azar::g_iEstado = iEstado;
    std::error_code e;
    fs::remove_all(oCarpeta, e);
  }

  fs::path Subcarpeta(const std::string& sNombre) {
    fs::create_directories(oCarpeta / sNombre);
    return oCarpeta / sNombre;
  }

  fs::path oCarpeta, oAnterior;
  std::uint32_t iEstado = 0;
};

// The header is the first write: a results file that takes nothing ends the
// run at once with status 3 and one line naming the file and the reason.
TEST_F(RobustezTest, ResultsFileThatCannotBeWrittenEndsTheProgramWithStatus3) {
  struct Caso {
    int iLinea;
    const char* sArchivo;
    const char* sPreparar;  // "archivo": a regular file of that name
    int iErrno;             // 0: the control run, which must end normally
  };
  const Caso kCasos[] = {
      {__LINE__, "resultados.txt", "", 0},
      {__LINE__, "/dev/full", "", ENOSPC},
      {__LINE__, "no_existe/resultados.txt", "", ENOENT},
      // Root writes where permissions forbid it; these fail for root too.
      {__LINE__, "archivo/resultados.txt", "archivo", ENOTDIR},
      {__LINE__, "solo_lectura/resultados.txt", "solo_lectura", EACCES},
  };
  int iFila = 0;
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const fs::path oAqui = Subcarpeta("caso" + std::to_string(iFila++));
    EscribirAjustes(oAqui, {{"sArchResult", c.sArchivo}});
    if (std::string(c.sPreparar) == "archivo") EscribirArchivo(oAqui / "archivo", "x");
    const bool bSoloLectura = std::string(c.sPreparar) == "solo_lectura";
    if (bSoloLectura) {
      fs::create_directory(oAqui / "solo_lectura");
      fs::permissions(oAqui / "solo_lectura", fs::perms(0555));
      // The run, as nobody, must reach its folder.
      fs::permissions(oCarpeta, fs::perms(0755));
      fs::permissions(oAqui, fs::perms(0777));
    }

    const int iSalida = Esperar(Lanzar(oAqui, bSoloLectura));
    const std::string sError = LeerArchivo(oAqui / "errores.txt");
    EXPECT_EQ(LeerArchivo(oAqui / "salida.txt"), "");
    // The reason in Spanish, as the program's terminal (the same locale) gets it.
    char sCausa[160];
    mensaje::Convertir(mensaje::Causa(c.iErrno), sCausa, sizeof sCausa);
    if (c.iErrno == 0) {
      EXPECT_EQ(iSalida, kSalidaTermino);
      EXPECT_EQ(sError, "");
      continue;
    }
    EXPECT_EQ(iSalida, kSalidaResultados);
    const auto aLineas = Lineas(sError);
    ASSERT_EQ(aLineas.size(), 1u) << sError;
    EXPECT_EQ(sError.back(), '\n');
    EXPECT_NE(aLineas[0].find(c.sArchivo), std::string::npos) << sError;
    EXPECT_NE(aLineas[0].find(sCausa), std::string::npos) << sError;
    EXPECT_FALSE(fs::exists(oAqui / "no_existe"));
  }
}

// A results file that stops taking entries during the run ends it at the
// next entry, the last banner included, with status 3.
TEST_F(RobustezTest, ResultsFileThatFailsDuringTheRunEndsItWithStatus3) {
  reloj::Fijar(RelojFijo);  // every run of these settings is the same run
  fs::current_path(oCarpeta);
  EscribirAjustes(oCarpeta, {{"iGeneraSimple", "20"}, {"iMutaSimple", "20"}, {"iGeneraAzar", "20"},
                             {"iMutaTodoGen", "20"}, {"iMutaParcGen", "20"}});
  std::uint32_t iPasadas = 0;
  {
    auto p = std::make_unique<Busqueda>();
    ASSERT_EQ(p->Iniciar(), 0);
    while (p->Pasada()) ASSERT_LT(++iPasadas, 1000u);
    ASSERT_EQ(p->iSalida, kSalidaTermino);
  }
  struct Caso {
    int iLinea;
    std::uint32_t iPasadasAntes;  // passes made before the file starts to fail
  };
  // From the first pass on, and just before the pass that writes "TERMINO".
  const Caso kCasos[] = {{__LINE__, 0}, {__LINE__, iPasadas}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    auto p = std::make_unique<Busqueda>();
    ASSERT_EQ(p->Iniciar(), 0);
    for (std::uint32_t i = 0; i < c.iPasadasAntes; ++i) ASSERT_TRUE(p->Pasada());
    std::strcpy(p->oParametros.sArchResult, "/dev/full");
    testing::internal::CaptureStderr();
    std::uint32_t iMas = 0;
    while (p->Pasada() && ++iMas < 1000) {
    }
    const std::string sError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p->iSalida, kSalidaResultados);
    EXPECT_NE(sError.find("/dev/full"), std::string::npos) << sError;
  }
}

// Each header and each entry reaches the file in one append, during which
// the signals that stop a run wait: a run stopped at any moment leaves only
// whole entries, and the next run appends after them. SIGKILL cannot wait,
// and the kernel may end a write that spans pages early when it comes, so
// then the last entry of the run may be cut, but only at a page boundary.
TEST_F(RobustezTest, RunsKilledAtAnyMomentLeaveOnlyWholeEntries) {
  // The 301 runs append some 400 to 750 KiB to one file (the sanitizer build
  // least, a busy machine most); 4 MiB leaves a wide margin.
  if (ayuda::LimiteDeArchivo() < std::uintmax_t{4} << 20)
    GTEST_SKIP() << "the file-size limit is below what the runs append";
  EscribirAjustes(oCarpeta, kSinFin);
  const fs::path oResultados = oCarpeta / "resultados.txt";
  const auto Tam = [&] {
    std::error_code e;
    const auto n = fs::file_size(oResultados, e);
    return e ? std::uintmax_t{0} : n;
  };

  // How long this build takes to write its header and to reach phase 3:
  // the kills fall between half the first and twice the second.
  using std::chrono::microseconds;
  const auto oInicio = std::chrono::steady_clock::now();
  const auto Transcurrido = [&] {
    return std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - oInicio);
  };
  const pid_t iPrimero = Lanzar(oCarpeta);
  microseconds iHastaEncabezado{0};
  while (Transcurrido() < std::chrono::seconds(20)) {
    const std::string s = LeerArchivo(oResultados);
    if (s.empty()) continue;
    if (iHastaEncabezado.count() == 0) iHastaEncabezado = Transcurrido();
    if (s.find("ALEATORIO") != std::string::npos) break;
  }
  const microseconds iHastaFase3 = Transcurrido();
  ::kill(iPrimero, SIGTERM);
  EXPECT_EQ(Esperar(iPrimero), 128 + SIGTERM);
  ASSERT_NE(LeerArchivo(oResultados).find("ALEATORIO"), std::string::npos);

  constexpr int kCorridas = 100;
  const std::uintmax_t iPagina = static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE));
  std::mt19937 oAzar(20240611);
  std::uniform_int_distribution<long> oDemora(iHastaEncabezado.count() / 2,
                                              2 * iHastaFase3.count());
  int iCortadas = 0;
  for (int iSenal : {SIGTERM, SIGINT, SIGKILL}) {
    SCOPED_TRACE(::strsignal(iSenal));
    for (int i = 0; i < kCorridas; ++i) {
      const std::uintmax_t iAntes = Tam();
      const pid_t iHijo = Lanzar(oCarpeta);
      std::this_thread::sleep_for(microseconds(oDemora(oAzar)));
      ::kill(iHijo, iSenal);
      ASSERT_EQ(Esperar(iHijo), 128 + iSenal) << "run " << i << " ended by itself";
      // What this run appended, read on its own.
      const std::uintmax_t iDespues = Tam();
      const std::string sTodo = LeerArchivo(oResultados);
      ASSERT_EQ(sTodo.size(), iDespues);
      const std::string sCorrida = sTodo.substr(iAntes);
      lectura_registro::Resumen oResumen;
      std::string sMotivo;
      if (lectura_registro::Leer(sCorrida, lectura_registro::Orden::kCorridas, oResumen, sMotivo,
                                 kEncabezadoSinFin))
        continue;
      EXPECT_EQ(iSenal, SIGKILL) << "run " << i << ": " << sMotivo;
      EXPECT_EQ(iDespues % iPagina, 0u) << "run " << i << " cut inside a page: " << sMotivo;
      ++iCortadas;
    }
  }
  // A cut needs a kill inside a write: seldom, or the appends are not single writes.
  EXPECT_LE(iCortadas, 3);

  lectura_registro::Resumen oResumen;
  std::string sMotivo;
  const bool bEntero = lectura_registro::Leer(LeerArchivo(oResultados), lectura_registro::Orden::kCorridas,
                                              oResumen, sMotivo, kEncabezadoSinFin);
  if (iCortadas == 0) {
    EXPECT_TRUE(bEntero) << sMotivo;
  }
  // The kills must have fallen all over the run, or the test shows nothing.
  if (bEntero) {
    constexpr int kMuertes = 3 * kCorridas;
    EXPECT_GT(oResumen.iEncabezados, kMuertes / 3);
    EXPECT_GT(oResumen.aBanderas[3], kMuertes / 8);
    EXPECT_GT(oResumen.iMejoras, kMuertes);
  }
}

// Runs that append to one file at the same time leave whole entries, each
// run's header, first banner and "TERMINO" among them.
TEST_F(RobustezTest, RunsAppendingToOneFileAtOnceNeverInterleave) {
  constexpr int kALaVez = 4;
  constexpr int kRondas = 5;
  for (int r = 0; r < kRondas; ++r) {
    std::vector<pid_t> aHijos;
    for (int h = 0; h < kALaVez; ++h) {
      const fs::path oAqui = Subcarpeta("corrida" + std::to_string(h));
      EscribirAjustes(oAqui, {{"sArchResult", "../comun.txt"}});
      aHijos.push_back(Lanzar(oAqui));
    }
    for (pid_t iHijo : aHijos) EXPECT_EQ(Esperar(iHijo), kSalidaTermino);
  }
  lectura_registro::Resumen oResumen;
  std::string sMotivo;
  EXPECT_TRUE(lectura_registro::Leer(LeerArchivo(oCarpeta / "comun.txt"),
                                     lectura_registro::Orden::kMezcladas, oResumen, sMotivo))
      << sMotivo;
  EXPECT_EQ(oResumen.iEncabezados, kALaVez * kRondas);
  EXPECT_EQ(oResumen.aBanderas[1], kALaVez * kRondas);
  EXPECT_EQ(oResumen.aBanderas[6], kALaVez * kRondas);
  EXPECT_GT(oResumen.iMejoras, kALaVez * kRondas);
}

// Settings files no person writes: the reader reads them to the end, writes
// no field past its size, and the values follow the usual rules.
TEST_F(RobustezTest, HostileSettingsFilesStayInsideTheirFields) {
  std::string sDiezMil;
  for (int i = 0; i < 10000; ++i) sDiezMil += "iPosW=" + std::to_string(i) + "; linea\n";
  std::string sSinPuntoYComa;
  for (int i = 0; i < 2000; ++i) sSinPuntoYComa += std::string(kMaxLinea, static_cast<char>('a' + i % 26)) + "\n";

  struct Caso {
    int iLinea;
    std::string sArchivo;
    Lectura eLectura;
    std::uint32_t iPosW;
    std::uint32_t iGeneraSimple;
    const char* sArchResult;
  };
  const std::string kNul(1, '\0');
  const Caso kCasos[] = {
      {__LINE__, sDiezMil, Lectura::kCorrecta, 9999, 0, ""},
      {__LINE__, sSinPuntoYComa + "iPosW=3;", Lectura::kCorrecta, 3, 0, ""},
      // One line of 5000 bytes and no ";" at all.
      {__LINE__, std::string(5000, 'x'), Lectura::kFueraDeLimite, 0, 0, ""},
      // Text after a NUL is not read, as with any C string.
      {__LINE__, "iPosW=25;" + kNul + "iGeneraSimple=9;\n", Lectura::kCorrecta, 25, 0, ""},
      {__LINE__, "sArchResult=r.txt" + kNul + ";\niPosW=4;\n", Lectura::kCorrecta, 4, 0, ""},
      {__LINE__, kNul + kNul + "\n" + kNul + "iPosW=6;\nsArchResult=a" + kNul + "b;x;\n",
       Lectura::kCorrecta, 0, 0, ""},
      {__LINE__, "iPosW=2" + kNul + "5;\nsArchResult=r.txt;" + kNul + "\n", Lectura::kCorrecta, 0, 0,
       "r.txt"},
      // Numbers beyond 32 and 64 bits convert as the C library's atoi does
      // (strtol, which stops at the long range, then the low 32 bits), with
      // no undefined behaviour.
      {__LINE__, "iGeneraSimple=99999999999999999999999999;\n", Lectura::kCorrecta, 0,
       4294967295u, ""},
      {__LINE__, "iGeneraSimple=-99999999999999999999;\niPosW=4294967297;\n", Lectura::kCorrecta,
       1, 0, ""},
  };
  int iSinSitio = 0;  // cases whose file is beyond the file-size limit
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    if (c.sArchivo.size() > ayuda::LimiteDeArchivo()) {
      ++iSinSitio;
      continue;
    }
    const fs::path oArchivo = oCarpeta / kArchivoAjustes;
    EscribirArchivo(oArchivo, c.sArchivo);
    auto p = std::make_unique<Parametros>();
    std::memset(p.get(), 0, sizeof *p);
    testing::internal::CaptureStderr();
    const Lectura e = p->Leer(oArchivo.c_str());
    const std::string sError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(e, c.eLectura);
    EXPECT_EQ(sError.empty(), c.eLectura == Lectura::kCorrecta) << sError;
    EXPECT_LT(::strnlen(p->sEntrada, sizeof p->sEntrada), sizeof p->sEntrada);
    EXPECT_LT(::strnlen(p->sSalidas, sizeof p->sSalidas), sizeof p->sSalidas);
    EXPECT_LT(::strnlen(p->sArchResult, sizeof p->sArchResult), sizeof p->sArchResult);
    if (c.eLectura != Lectura::kCorrecta) continue;
    EXPECT_EQ(p->iPosW, c.iPosW);
    EXPECT_EQ(p->iGeneraSimple, c.iGeneraSimple);
    EXPECT_STREQ(p->sArchResult, c.sArchResult);
  }
  if (iSinSitio > 0) GTEST_SKIP() << iSinSitio << " cases need larger files than the file-size limit allows";
}

// A gene that jumps to itself under the largest cycle limit still ends: the
// visits are counted past 2^32. About 4 billion visits, so it is left out of
// the ordinary runs; --gtest_also_run_disabled_tests runs it.
TEST(RobustezLargaTest, DISABLED_SelfJumpEndsUnderTheLargestCycleLimit) {
  auto p = std::make_unique<SerVivo>();
  p->aGenes[1] = ayuda::HacerGen('I', 'W', '=', 'W', "x", 1);  // W = W always holds
  p->iNumGenes = 1;
  p->iNumCiclos = std::numeric_limits<std::uint32_t>::max();
  p->Compilar();
  EXPECT_EQ(p->Ejecutar(1.0f), kPenalizacion);
  EXPECT_EQ(p->aGenes[1].bEjecutado, 1);
}

}  // namespace
