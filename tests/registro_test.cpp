// The results log: the header, dated banners, improvements, the date text,
// and files that cannot be opened or written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "candidates/Azar.h"
#include "run/Parametros.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Ayuda.h"

namespace {

// The current time as the tests see it. SetUp resets it and hands RelojFijo to reloj::Fijar, so
// the dates in banners are known in advance; a test moves time forward by assigning here between
// two calls to Registrar.
std::time_t g_iAhora = 0;
std::time_t RelojFijo() { return g_iAhora; }

constexpr std::time_t kDomingo5DeMarzo2000 = 952265109;  // Sun Mar 05 14:05:09 2000 UTC

// Has no newline of its own: Registrar ends the banner line.
const char kBanderaSimple[] = "================ SIMPLE EXPRESION ================";

using archivos::LeerArchivo;

using ayuda::Poner;

// The settings behind encabezado_ejemplo.txt, so a value changed here must change there too. Each
// group of possibilities adds up to 100: 30+70 for the instruction kind, 4 times 25 for variables
// and for comparisons, 40+20+40 for the parts of an expression.
Parametros Ejemplo() {
  Parametros p{};
  p.iPosibIf = 30;
  p.iPosibSet = 70;
  p.iPosW = p.iPosX = p.iPosY = p.iPosZ = 25;
  p.iPosIg = p.iPosMay = p.iPosMen = p.iPosDif = 25;
  p.iLongExpr = 5;
  p.iPosibX = 40;
  p.iPosibP = 20;
  p.iPosibN = 40;
  p.iNumCiclos = 100;
  p.iNumIntentos = 0;
  p.iGeneraSimple = p.iMutaSimple = p.iGeneraAzar = p.iMutaTodoGen = p.iMutaParcGen = 500;
  p.iNumInstMin = 2;
  p.iNumInstMax = 10;
  Poner(p.sEntrada, "1,2,3,4,5,");
  Poner(p.sSalidas, "3,5,7,9,11,");
  Poner(p.sArchResult, "resultados.txt");
  return p;
}

// Gives each test an empty working folder, the UTC zone and a fixed clock. The tests can then use
// the bare name "resultados.txt" and compare whole files, dates included.
class RegistroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oDirectorio = archivos::CarpetaNueva("registro");
    ASSERT_FALSE(oDirectorio.empty());
    // Kept before the change of folder, since TearDown has to go back to it.
    oAnterior = std::filesystem::current_path();
    std::filesystem::current_path(oDirectorio);
    // The zone has to be saved before PonerZona replaces it, or Reponer would bring back UTC
    // instead of the zone the process started with.
    oZona.Guardar();
    PonerZona("UTC");
    g_iAhora = kDomingo5DeMarzo2000;
    reloj::Fijar(RelojFijo);
  }

  void TearDown() override {
    reloj::Fijar(nullptr);
    oZona.Reponer();
    // Leaves the folder before deleting it, so the process is not left in a working directory that
    // no longer exists.
    std::filesystem::current_path(oAnterior);
    std::filesystem::remove_all(oDirectorio);
  }

  static void PonerZona(const char* sZona) { ayuda::ZonaHoraria::Poner(sZona); }

  std::filesystem::path oDirectorio, oAnterior;
  ayuda::ZonaHoraria oZona;
};

// Read while the program's globals are initialized, before any SetUp changes the working
// directory. TAZEL12_DATOS must be a string literal, because it is joined to the file name at
// compile time.
const std::string kEncabezadoEjemplo = LeerArchivo(TAZEL12_DATOS "/encabezado_ejemplo.txt");

// ---------------------------------------------------------------------------
// Header.

TEST_F(RegistroTest, ExampleSettingsGiveTheExampleHeader) {
  // An empty reference would match a header that wrote nothing, so it is ruled out first.
  ASSERT_FALSE(kEncabezadoEjemplo.empty());
  // With no file there yet, the test also shows that EscribirEncabezado creates it.
  ASSERT_FALSE(std::filesystem::exists("resultados.txt"));
  const Parametros p = Ejemplo();
  // A write that succeeds must print nothing on stderr; the failure tests below expect a message
  // there.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(p.EscribirEncabezado());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(LeerArchivo("resultados.txt"), kEncabezadoEjemplo);
}

// The series lines show the texts as the reader stored them, without spaces.
TEST_F(RegistroTest, HeaderOfTheExampleSettingsFile) {
  // Starts from zeroed settings and fills them with Leer, so the match with the same reference
  // text ties the settings file to the values in Ejemplo().
  Parametros p{};
  ASSERT_EQ(p.Leer(TAZEL12_DATOS "/ajustes_ejemplo.ini"), Lectura::kCorrecta);
  EXPECT_TRUE(p.EscribirEncabezado());
  EXPECT_EQ(LeerArchivo("resultados.txt"), kEncabezadoEjemplo);
}

// Every value differs, so a value in the wrong place shows; integers print
// as signed numbers.
TEST_F(RegistroTest, EveryHeaderValueInItsPlace) {
  Parametros p{};
  // The largest 32-bit unsigned value, 2^32 - 1, is expected as -1; likewise iNumInstMax, 2^31, is
  // expected as -2147483648.
  p.iPosibIf = 4294967295u;
  p.iPosibSet = 2;
  p.iPosW = 3;
  p.iPosX = 4;
  p.iPosY = 5;
  p.iPosZ = 6;
  p.iPosIg = 7;
  p.iPosMay = 8;
  p.iPosMen = 9;
  p.iPosDif = 10;
  p.iLongExpr = 11;
  p.iPosibX = 12;
  p.iPosibP = 13;
  p.iPosibN = 14;
  p.iNumCiclos = 15;
  // The one number that the expected text lacks: the header does not print iNumIntentos, so a 16
  // in the output would be an error.
  p.iNumIntentos = 16;
  p.iGeneraSimple = 17;
  p.iMutaSimple = 18;
  p.iGeneraAzar = 19;
  p.iMutaTodoGen = 20;
  p.iMutaParcGen = 21;
  p.iNumInstMin = 22;
  p.iNumInstMax = 2147483648u;
  // An empty series still gets its line, which then ends in the space after the colon.
  Poner(p.sEntrada, "");
  Poner(p.sSalidas, "0.5,-1,");
  // A name other than the usual one shows that the header goes to the file named in sArchResult.
  Poner(p.sArchResult, "otro.txt");
  ASSERT_TRUE(p.EscribirEncabezado());
  EXPECT_EQ(LeerArchivo("otro.txt"),
            "TAZEL12. Mejoras. \n"
            "Serie Entrada: \n"
            "Serie Salida: 0.5,-1,\n"
            "\n"
            "Posibilidades:\n"
            "1. Tipo de Instrucciones. If Condicional: -1, Asignacion: 2\n"
            "2. En Instrucciones de If Condicional, el operador de comparacion es:  "
            "'==':7, '>':8, '<':9, '!=':10\n"
            "3. Longitud de la expresi\xF3n (n\xFAmero de operadores): 11\n"
            "\n"
            "4. Construcci\xF3n de las expresiones, posiblidad de salir X=12, Parentesis:13, "
            "N\xFAmeros=14\n"
            "5. Variables que se asignaran, compararan o estaran al interior de las expresiones: "
            "W=3, X=4, Y=5, Z=6\n"
            "\n"
            "\n"
            "N\xFAmero de veces que se crear\xE1 expresi\xF3n simple: 17\n"
            "N\xFAmero de veces que se mutar\xE1 la expresi\xF3n simple: 18\n"
            "N\xFAmero de veces que se generar\xE1 algoritmos al azar: 19\n"
            "N\xFAmero de veces que se mutar\xE1 todo un Gen:          20\n"
            "N\xFAmero de veces que se mutar\xE1 parcialmente un Gen:  21\n"
            "N\xFAmero de Genes m\xEDnimo: 22\n"
            "N\xFAmero de Genes m\xE1ximo: -2147483648\n"
            "N\xFAmero de ciclos CPU: 15\n"
            "\n");
}

// The braces around the first stream close it, so "previo" is on disk before the first header is
// appended. Text already in the file must stay, and a second header follows the first with nothing
// between them.
TEST_F(RegistroTest, HeadersAreAppended) {
  { std::ofstream("resultados.txt", std::ios::binary) << "previo\n"; }
  const Parametros p = Ejemplo();
  EXPECT_TRUE(p.EscribirEncabezado());
  EXPECT_TRUE(p.EscribirEncabezado());
  EXPECT_EQ(LeerArchivo("resultados.txt"), "previo\n" + kEncabezadoEjemplo + kEncabezadoEjemplo);
}

// The longest series texts fit whole.
TEST_F(RegistroTest, HeaderWithTheLongestSeries) {
  Parametros p = Ejemplo();
  // One character less than kTamSerieTexto leaves room for the terminating null. The two series
  // use different letters, so swapped lines would show.
  const std::string sEntrada(kTamSerieTexto - 1, 'e');
  const std::string sSalidas(kTamSerieTexto - 1, 's');
  Poner(p.sEntrada, sEntrada);
  Poner(p.sSalidas, sSalidas);
  ASSERT_TRUE(p.EscribirEncabezado());
  std::string sEsperado = kEncabezadoEjemplo;
  // The counts 10 and 11 are the lengths of the two texts searched for. The first replacement puts
  // in nothing but 'e', so it cannot create a false match for the second search.
  sEsperado.replace(sEsperado.find("1,2,3,4,5,"), 10, sEntrada);
  sEsperado.replace(sEsperado.find("3,5,7,9,11,"), 11, sSalidas);
  EXPECT_EQ(LeerArchivo("resultados.txt"), sEsperado);
}

// ---------------------------------------------------------------------------
// Entries.

const char kListadoX4[] =
    "float fSerVivo(float X)\n{\nfloat W=0, Y=0, Z=0;\n1: Y = X+4;\nreturn Y;\n}\n";
// Solves the example exactly: X*2+1 for X = 1 to 5 gives 3, 5, 7, 9, 11, the output series, hence
// the 0.0f it is registered with.
const char kListadoX2[] =
    "float fSerVivo(float X)\n{\nfloat W=0, Y=0, Z=0;\n1: Y = X*2+1;\nreturn Y;\n}\n";

// Lines 1 to 40 of a results file of the example settings.
TEST_F(RegistroTest, ExampleResultsFile) {
  const Parametros p = Ejemplo();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(p.EscribirEncabezado());
  EXPECT_TRUE(p.Registrar(1, kBanderaSimple, 0, 0.0f));
  // For X = 1 to 5, X+4 gives 5, 6, 7, 8, 9 against 3, 5, 7, 9, 11: the absolute differences
  // 2+1+0+1+2 add up to the 6.0f passed here. Registrar adds one newline after the listing, which
  // already ends in one, and so leaves a blank line between entries.
  EXPECT_TRUE(p.Registrar(2, kListadoX4, 3, 6.0f));
  EXPECT_TRUE(p.Registrar(2, kListadoX2, 41, 0.0f));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(LeerArchivo("resultados.txt"),
            kEncabezadoEjemplo +
                "Fecha: Sun Mar 05 14:05:09 2000\n"
                "================ SIMPLE EXPRESION ================\n"
                "Intento: [3]  Aproximaci\xF3n: [6.000000]\n"
                "float fSerVivo(float X)\n"
                "{\n"
                "float W=0, Y=0, Z=0;\n"
                "1: Y = X+4;\n"
                "return Y;\n"
                "}\n"
                "\n"
                "Intento: [41]  Aproximaci\xF3n: [0.000000]\n"
                "float fSerVivo(float X)\n"
                "{\n"
                "float W=0, Y=0, Z=0;\n"
                "1: Y = X*2+1;\n"
                "return Y;\n"
                "}\n"
                "\n");
}

// Covers the extremes of the numbers as well as the kinds of entry. Fitness has six decimals, so
// 1e-7 shows as 0.000000, while FLT_MAX needs 39 digits before the point and must not be cut. The
// text is copied as it is, with one newline added, even when it is empty.
TEST_F(RegistroTest, EachEntryByteForByte) {
  struct Caso {
    // Filled with __LINE__, so a failure names the row of the table it came from.
    int iLinea;
    std::int32_t iTipo;
    const char* sTexto;
    std::int32_t iIntento;
    float fAprox;
    const char* sEsperado;
  };
  const Caso kCasos[] = {
      {__LINE__, 1, kBanderaSimple, 0, 0.0f,
       "Fecha: Sun Mar 05 14:05:09 2000\n================ SIMPLE EXPRESION ================\n"},
      // A banner prints neither attempt nor fitness.
      {__LINE__, 1, "================ TERMINO ================", 7, 2.5f,
       "Fecha: Sun Mar 05 14:05:09 2000\n================ TERMINO ================\n"},
      {__LINE__, 2, kListadoX4, 3, 6.0f,
       "Intento: [3]  Aproximaci\xF3n: [6.000000]\n"
       "float fSerVivo(float X)\n{\nfloat W=0, Y=0, Z=0;\n1: Y = X+4;\nreturn Y;\n}\n\n"},
      {__LINE__, 2, "L\n", 5, 0.1f, "Intento: [5]  Aproximaci\xF3n: [0.100000]\n" "L\n\n"},
      {__LINE__, 2, "", -5, -1.5f, "Intento: [-5]  Aproximaci\xF3n: [-1.500000]\n\n"},
      {__LINE__, 2, "", 2147483647, 9999999.0f,
       "Intento: [2147483647]  Aproximaci\xF3n: [9999999.000000]\n\n"},
      {__LINE__, 2, "", 1, 49999996.0f, "Intento: [1]  Aproximaci\xF3n: [49999996.000000]\n\n"},
      {__LINE__, 2, "", 1, FLT_MAX,
       "Intento: [1]  Aproximaci\xF3n: [340282346638528859811704183484516925440.000000]\n\n"},
      {__LINE__, 2, "", 1, INFINITY, "Intento: [1]  Aproximaci\xF3n: [inf]\n\n"},
      {__LINE__, 2, "", 1, 1e-7f, "Intento: [1]  Aproximaci\xF3n: [0.000000]\n\n"},
      // Every kind but 1 is an improvement.
      {__LINE__, 3, "x", 8, 2.0f, "Intento: [8]  Aproximaci\xF3n: [2.000000]\nx\n"},
      {__LINE__, 0, "x", 8, 2.0f, "Intento: [8]  Aproximaci\xF3n: [2.000000]\nx\n"},
  };
  Parametros p = Ejemplo();
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    // Entries are appended, so without this the file would still hold those of the earlier rows.
    std::filesystem::remove("resultados.txt");
    EXPECT_TRUE(p.Registrar(c.iTipo, c.sTexto, c.iIntento, c.fAprox));
    EXPECT_EQ(LeerArchivo("resultados.txt"), c.sEsperado);
  }
}

// Moves the clock between two banners: a date kept from the first call would appear again in the
// second.
TEST_F(RegistroTest, EachBannerReadsTheClock) {
  const Parametros p = Ejemplo();
  ASSERT_TRUE(p.Registrar(1, "a", 0, 0.0f));
  g_iAhora = 1000000000;  // Sun Sep  9 01:46:40 2001 UTC
  ASSERT_TRUE(p.Registrar(1, "b", 0, 0.0f));
  EXPECT_EQ(LeerArchivo("resultados.txt"),
            "Fecha: Sun Mar 05 14:05:09 2000\na\n"
            "Fecha: Sun Sep 09 01:46:40 2001\nb\n");
}

TEST_F(RegistroTest, DateTextHasATwoDigitDay) {
  struct Caso {
    int iLinea;
    const char* sZona;
    // 64 bits wide, since the case for the year 2100, 4102444800, is above the signed 32-bit
    // maximum of 2147483647.
    std::int64_t iSegundos;
    const char* sEsperado;
  };
  const Caso kCasos[] = {
      {__LINE__, "UTC", kDomingo5DeMarzo2000, "Sun Mar 05 14:05:09 2000\n"},
      {__LINE__, "UTC", 0, "Thu Jan 01 00:00:00 1970\n"},
      {__LINE__, "UTC", 1000000000, "Sun Sep 09 01:46:40 2001\n"},
      {__LINE__, "UTC", 1640995199, "Fri Dec 31 23:59:59 2021\n"},
      {__LINE__, "UTC", 1709208000, "Thu Feb 29 12:00:00 2024\n"},
      {__LINE__, "UTC", 1286668800, "Sun Oct 10 00:00:00 2010\n"},
      {__LINE__, "UTC", 4102444800, "Fri Jan 01 00:00:00 2100\n"},
      // Local time: five hours behind UTC.
      {__LINE__, "EST5", 0, "Wed Dec 31 19:00:00 1969\n"},
      {__LINE__, "EST5", kDomingo5DeMarzo2000, "Sun Mar 05 09:05:09 2000\n"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    // Replaces the UTC that SetUp chose, and is set for every row because the zone would otherwise
    // carry over from the row before.
    PonerZona(c.sZona);
    char sFecha[64];
    // Filling the buffer with a visible letter shows whether TextoFecha writes its own terminating
    // null. If it did not, strnlen would stop at 64 and the comparison would fail on the trailing
    // 'z's instead of reading past the array.
    std::memset(sFecha, 'z', sizeof sFecha);
    TextoFecha(c.iSegundos, sFecha);
    EXPECT_EQ(std::string(sFecha, strnlen(sFecha, sizeof sFecha)), c.sEsperado);
  }
}

// The banner's date is local time too.
TEST_F(RegistroTest, BannerDateIsLocalTime) {
  PonerZona("EST5");
  const Parametros p = Ejemplo();
  ASSERT_TRUE(p.Registrar(1, kBanderaSimple, 0, 0.0f));
  EXPECT_EQ(LeerArchivo("resultados.txt"),
            "Fecha: Sun Mar 05 09:05:09 2000\n"
            "================ SIMPLE EXPRESION ================\n");
}

// ---------------------------------------------------------------------------
// Files that cannot be opened or written.

struct Escritura {
  const char* sNombre;
  // A plain function pointer is enough, because the lambdas in the table capture nothing. The
  // result is that of the write: true when it succeeded.
  bool (*pfEscribir)(const Parametros&);
};

// One row for each way of writing to the file, so that both failure tests below put the header,
// the banner and the improvement through the same checks.
const Escritura kEscrituras[] = {
    {"header", [](const Parametros& p) { return p.EscribirEncabezado(); }},
    {"banner", [](const Parametros& p) { return p.Registrar(1, kBanderaSimple, 0, 0.0f); }},
    {"improvement", [](const Parametros& p) { return p.Registrar(2, kListadoX4, 3, 6.0f); }},
};

TEST_F(RegistroTest, FileThatCannotBeOpenedOrWrittenIsReported) {
  // Two different failures: the first cannot be opened because its folder does not exist; the
  // second, a Linux device, opens but refuses every write as if the disk were full.
  const char* const kArchivos[] = {"no_existe/resultados.txt", "/dev/full"};
  for (const char* sArchivo : kArchivos) {
    for (const auto& e : kEscrituras) {
      SCOPED_TRACE(std::string(sArchivo) + " " + e.sNombre);
      Parametros p = Ejemplo();
      Poner(p.sArchResult, sArchivo);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(e.pfEscribir(p));
      const std::string sError = testing::internal::GetCapturedStderr();
      // The message must name the file, so the user can tell which path failed.
      EXPECT_NE(sError.find(sArchivo), std::string::npos) << sError;
    }
  }
  // A missing folder is reported, not created.
  EXPECT_FALSE(std::filesystem::exists("no_existe"));
}

// A write that the file size limit cuts short is a failed write too, and
// what it wrote is taken back.
TEST_F(RegistroTest, ShortWriteIsAFailure) {
  const std::string sPrevio(1000, 'p');
  for (const auto& e : kEscrituras) {
    SCOPED_TRACE(e.sNombre);
    { std::ofstream("resultados.txt", std::ios::binary | std::ios::trunc) << sPrevio; }
    rlimit oLimiteAnterior;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oLimiteAnterior), 0);
    rlimit oLimite = oLimiteAnterior;
    // The file already holds 1000 bytes, so the limit of 1020 lets in 20 bytes of the new entry
    // and no more. All three entries are longer than that; the date line of the banner alone takes
    // 32. Only the soft limit changes, which lets the old value be put back afterwards.
    oLimite.rlim_cur = sPrevio.size() + 20;
    // By default SIGXFSZ ends the process. Ignored, it lets the write come back with an error that
    // the code under test can handle, so this must come before the limit is set.
    const auto pfSenal = std::signal(SIGXFSZ, SIG_IGN);
    testing::internal::CaptureStderr();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oLimite), 0);
    // The result is kept and checked later, because the limit holds for the whole process and
    // would also affect what a failed check writes to a file.
    const bool bEscrito = e.pfEscribir(Ejemplo());
    setrlimit(RLIMIT_FSIZE, &oLimiteAnterior);
    const std::string sError = testing::internal::GetCapturedStderr();
    std::signal(SIGXFSZ, pfSenal);
    EXPECT_FALSE(bEscrito);
    EXPECT_NE(sError.find("resultados.txt"), std::string::npos) << sError;
    // Exactly the 1000 earlier bytes: the part of the entry that did fit must be gone, and nothing
    // older with it.
    EXPECT_EQ(LeerArchivo("resultados.txt"), sPrevio);
  }
}

// Two processes appending to one file: since each entry goes in one write,
// entries never mix.
TEST_F(RegistroTest, EntriesOfTwoProcessesNeverInterleave) {
  constexpr int kEntradas = 200;
  const Parametros p = Ejemplo();
  // Each listing is 4000 bytes of a single letter, so a piece of one entry inside the other cannot
  // go unnoticed.
  const std::string aListados[2] = {std::string(3999, 'a') + "\n", std::string(3999, 'b') + "\n"};
  // The 64 is an allowance for what surrounds a listing: the "Intento" line of 39 bytes and the
  // closing newline. The two processes need 2 * 200 * 4064 = 1625600 bytes at most by this count.
  if (ayuda::LimiteDeArchivo() < 2 * kEntradas * (aListados[0].size() + 64))
    GTEST_SKIP() << "the file-size limit is below what the two processes write";
  pid_t aHijos[2];
  for (int h = 0; h < 2; ++h) {
    aHijos[h] = fork();
    ASSERT_GE(aHijos[h], 0);
    // The child must end in _exit. If it returned from the test, it would run TearDown and delete
    // the folder the other process is writing to, then go on with the remaining tests.
    if (aHijos[h] == 0) {
      bool bBien = true;
      // The call to Registrar stands before "&& bBien", so the remaining entries are still written
      // after one fails, and the exit status remembers the failure.
      for (int i = 0; i < kEntradas; ++i)
        bBien = p.Registrar(2, aListados[h].c_str(), h + 1, static_cast<float>(h + 1)) && bBien;
      _exit(bBien ? 0 : 1);
    }
  }
  // Both children must have finished before the file is read, or the counts would come up short.
  for (pid_t iHijo : aHijos) {
    int iEstado = 0;
    ASSERT_EQ(waitpid(iHijo, &iEstado, 0), iHijo);
    EXPECT_TRUE(WIFEXITED(iEstado) && WEXITSTATUS(iEstado) == 0);
  }
  const std::string aEntradas[2] = {
      "Intento: [1]  Aproximaci\xF3n: [1.000000]\n" + aListados[0] + "\n",
      "Intento: [2]  Aproximaci\xF3n: [2.000000]\n" + aListados[1] + "\n"};
  const std::string sArchivo = LeerArchivo("resultados.txt");
  int aCuenta[2] = {0, 0};
  std::size_t iPos = 0;
  // Walks the file entry by entry: at each position the text must be one whole entry of either
  // process, in any order. If neither matches, h reaches 2 and the position is reported; a cut
  // entry at the end does not match either.
  while (iPos < sArchivo.size()) {
    int h = 0;
    while (h < 2 && sArchivo.compare(iPos, aEntradas[h].size(), aEntradas[h]) != 0) ++h;
    ASSERT_LT(h, 2) << "mixed entry at byte " << iPos;
    ++aCuenta[h];
    iPos += aEntradas[h].size();
  }
  // The walk alone would accept a file with entries missing, such as ones overwritten by the other
  // process; the counts rule that out.
  EXPECT_EQ(aCuenta[0], kEntradas);
  EXPECT_EQ(aCuenta[1], kEntradas);
}

}  // namespace
