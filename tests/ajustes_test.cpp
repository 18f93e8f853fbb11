// The settings reader and the sample series: reading rules, the example
// settings file, the limits of lines, keys, values and series.
#include <grp.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run/Mensaje.h"
#include "run/Parametros.h"
#include "run/Serie.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Ayuda.h"

namespace {

// Runs Parametros::Leer over small settings texts and Serie::Leer over comma-separated ones, and
// compares the outcome with hand-written expectations. Most checks are tables whose rows carry
// their own source line, which SCOPED_TRACE prints when a row fails. AjustesTest gives each
// settings test a scratch folder to write its file in and removes it afterwards; the series tests
// need no files. Accepted input is tried up to the exact limit and refused input from one step
// past it. For refusals the record sits in front of guard bytes, which must come through
// unchanged.
const char kMensajeSinArchivo[] =
    "Error al tratar de abrir archivo de inicializaci\xF3n Tazel12.ini\n";

// Bytes that follow the record, to see that nothing is written past it.
struct ParametrosGuardados {
  // The record has to come first: members are laid out in declaration order, so a write running
  // off the end of p lands in aGuarda.
  Parametros p;
  unsigned char aGuarda[64];
};

// The same layout for a series, so a value stored past the end of s changes aGuarda.
struct SerieGuardada {
  Serie s;
  unsigned char aGuarda[64];
};

// Not zero, so that a stray terminator or zero fill shows up as a change.
constexpr unsigned char kGuarda = 0xA5;

// Taking the array by reference with its size keeps the loop at 64 bytes; an array of another
// length does not compile.
bool GuardaIntacta(const unsigned char (&a)[64]) {
  for (unsigned char c : a)
    if (c != kGuarda) return false;
  return true;
}

// strnlen stops at iTam, so a field with no terminator is not read past its end. Bytes after the
// terminator are dropped, so remains of an earlier, longer text do not count in comparisons.
std::string Texto(const char* s, std::size_t iTam) { return std::string(s, strnlen(s, iTam)); }

using ayuda::Poner;

// The 23 integer fields, applied to whatever macro is passed as X; with the three texts they make
// up the 26 keys. An integer field left out of this list is not compared by ExpectIguales.
#define TAZEL12_CAMPOS_ENTEROS(X)                                                         \
  X(iPosibIf) X(iPosibSet) X(iPosW) X(iPosX) X(iPosY) X(iPosZ) X(iPosIg) X(iPosMay)       \
  X(iPosMen) X(iPosDif) X(iLongExpr) X(iPosibX) X(iPosibP) X(iPosibN) X(iNumCiclos)       \
  X(iNumIntentos) X(iGeneraSimple) X(iMutaSimple) X(iGeneraAzar) X(iMutaTodoGen)          \
  X(iMutaParcGen) X(iNumInstMin) X(iNumInstMax)

// Uses EXPECT rather than ASSERT, so one run reports all the fields that differ instead of
// stopping at the first.
void ExpectIguales(const Parametros& oLeido, const Parametros& oEsperado) {
// #c turns the field name into text, so a failure says which field it was. The semicolon belongs
// to the macro because the list puts nothing between its entries.
#define TAZEL12_COMPARAR(c) EXPECT_EQ(oLeido.c, oEsperado.c) << #c;
  TAZEL12_CAMPOS_ENTEROS(TAZEL12_COMPARAR)
#undef TAZEL12_COMPARAR
  EXPECT_EQ(Texto(oLeido.sEntrada, kTamSerieTexto), Texto(oEsperado.sEntrada, kTamSerieTexto));
  EXPECT_EQ(Texto(oLeido.sSalidas, kTamSerieTexto), Texto(oEsperado.sSalidas, kTamSerieTexto));
  EXPECT_EQ(Texto(oLeido.sArchResult, kTamArchResult),
            Texto(oEsperado.sArchResult, kTamArchResult));
}

// GoogleTest builds a new fixture object for each test, so oAnterior starts out empty and stays so
// unless the test enters the folder.
class AjustesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oDirectorio = archivos::CarpetaNueva("ajustes");
    // CarpetaNueva returns an empty path when it cannot make the folder. A fatal failure here
    // keeps the test body from running, so nothing is written relative to the working directory by
    // mistake.
    ASSERT_FALSE(oDirectorio.empty());
  }

  void TearDown() override {
    // Going back comes before the removal; otherwise the process would be left standing in a
    // deleted folder and later tests using relative paths would fail.
    if (!oAnterior.empty()) std::filesystem::current_path(oAnterior);
    std::filesystem::remove_all(oDirectorio);
  }

  void EntrarAlDirectorio() {
    // The old directory must be saved before the change. Call this once per test at most: a second
    // call would save the scratch folder itself, and TearDown would return to it just before
    // deleting it.
    oAnterior = std::filesystem::current_path();
    std::filesystem::current_path(oDirectorio);
  }

  // The file is emptied before writing, so tests that loop over a table can reuse the one default
  // name without rows piling up.
  std::string Escribir(const std::string& sContenido, const char* sNombre = "ajustes.ini") {
    const std::string sRuta = (oDirectorio / sNombre).string();
    archivos::EscribirArchivo(sRuta, sContenido);
    return sRuta;
  }

  std::filesystem::path oDirectorio, oAnterior;
};

// ---------------------------------------------------------------------------
// Reading rules.

// "iPosW=5;" and a remark, padded to iLargo characters before the line end.
std::string LineaDeLargo(std::size_t iLargo) {
  // iLargo must be at least 8, the length of this text; with less, the unsigned subtraction below
  // wraps to a huge count. The filler has no ";" or "=", so the last ";" stays the one right after
  // the 5. For 296 characters, 288 are filler.
  std::string s = "iPosW=5;";
  s += std::string(iLargo - s.size(), 'r');
  return s;
}

// Adds pairs while they fit and one digit if the length is odd: 199 gives 99 pairs and a final
// "9", 80 gives 40 pairs. That can be more values than a Serie holds, which does not matter to
// Parametros::Leer, as it keeps the text only.
std::string SerieDeLargo(std::size_t iLargo) {
  std::string s;
  while (s.size() + 2 <= iLargo) s += "1,";
  if (s.size() < iLargo) s += "9";
  return s;
}

// Doubles the length, since a space follows each character, the last one included. This makes
// values that are too long as written but fit once the spaces are removed.
std::string Espaciado(const std::string& s) {
  std::string r;
  for (char c : s) {
    r += c;
    r += ' ';
  }
  return r;
}

struct CasoLectura {
  int iLinea;
  std::string sArchivo;
  // A plain function pointer, so the lambdas in the table cannot capture; they build long expected
  // texts again instead of sharing them with the row.
  void (*pfEsperado)(Parametros&);  // the changes to an all-zero record
};

// Each row must be accepted without printing anything, and fields the lambda does not touch must
// still be zero. That is how a line to be ignored is checked: its lambda is empty.
TEST_F(AjustesTest, ReadingRules) {
  // Since records start at zero, an expected 0 alone would not show that a line was applied. Rows
  // about empty or non-numeric values therefore set the key to 9 first: "iPosW=9;" and then
  // "iPosW=abc;" must end at 0.
  const CasoLectura kCasos[] = {
      {__LINE__, "iPosW=25;\n", [](Parametros& p) { p.iPosW = 25; }},
      {__LINE__, "iPosW = 25 ; a remark\n", [](Parametros& p) { p.iPosW = 25; }},
      {__LINE__, " i P o s W = 2 5 ;x\n", [](Parametros& p) { p.iPosW = 25; }},
      // Keys are case-sensitive and must match whole.
      {__LINE__, "iposw=25;\nIPOSW=25;\nIPosW=25;\n", [](Parametros&) {}},
      {__LINE__, "iPos=25;\niPosWW=25;\niPosW2=25;\n", [](Parametros&) {}},
      // A tab is not a space: it stays in the key.
      {__LINE__, "iPosW=9;\niPosW\t=5;\n", [](Parametros& p) { p.iPosW = 9; }},
      {__LINE__, "\tiPosW=5;\n", [](Parametros&) {}},
      // Lines that are no setting.
      {__LINE__, "; iPosW=5\n;\n=5;\niPosW5;\n", [](Parametros&) {}},
      {__LINE__, ";iPosW=5\n", [](Parametros&) {}},
      {__LINE__, "iPosW=5\niPosX=6;\n", [](Parametros& p) { p.iPosX = 6; }},
      {__LINE__, "\n\niPosW=5;\n\n\niPosX=6;\n\n", [](Parametros& p) { p.iPosW = 5; p.iPosX = 6; }},
      // Everything after the last ";" goes; earlier ones stay in the value.
      {__LINE__, "sArchResult=res.txt;old;note\n",
       [](Parametros& p) { Poner(p.sArchResult, "res.txt;old"); }},
      {__LINE__, "sArchResult=r.txt ;  ;\n", [](Parametros& p) { Poner(p.sArchResult, "r.txt;"); }},
      {__LINE__, "iPosW=25;;\n", [](Parametros& p) { p.iPosW = 25; }},
      {__LINE__, "iPosW=25 ; a ; b\n", [](Parametros& p) { p.iPosW = 25; }},
      {__LINE__, "iPosW=5;=3\n", [](Parametros& p) { p.iPosW = 5; }},
      {__LINE__, "iPosW=25; x=3\n", [](Parametros& p) { p.iPosW = 25; }},
      // Everything after the first "=" is the value.
      {__LINE__, "sArchResult=a=b.txt;\n", [](Parametros& p) { Poner(p.sArchResult, "a=b.txt"); }},
      {__LINE__, "iPosW=9;\niPosW==5;\n", [](Parametros& p) { p.iPosW = 0; }},
      // Spaces go everywhere, tabs and other bytes stay.
      {__LINE__, "sArchResult=mis resultados.txt;\n",
       [](Parametros& p) { Poner(p.sArchResult, "misresultados.txt"); }},
      {__LINE__, "sArchResult=\tr.txt;\n", [](Parametros& p) { Poner(p.sArchResult, "\tr.txt"); }},
      {__LINE__, "sArchResult=r\xE9sum\xE9.txt;\n",
       [](Parametros& p) { Poner(p.sArchResult, "r\xE9sum\xE9.txt"); }},
      {__LINE__, "sEntrada=1, 2, 3, 4, 5,;\nsSalidas = 3,5 , 7,; salida\n",
       [](Parametros& p) {
         // The final comma stays, and it matters: Serie::Leer counts only fields followed by a
         // comma, so without it the 5 would be lost.
         Poner(p.sEntrada, "1,2,3,4,5,");
         Poner(p.sSalidas, "3,5,7,");
       }},
      // Empty and non-numeric values are assignments too.
      {__LINE__, "iPosW=9;\niPosW=;\n", [](Parametros& p) { p.iPosW = 0; }},
      {__LINE__, "iPosW=9;\niPosW=abc;\n", [](Parametros& p) { p.iPosW = 0; }},
      {__LINE__, "sArchResult=x.txt;\nsArchResult=;\n",
       [](Parametros& p) { Poner(p.sArchResult, ""); }},
      {__LINE__, "sEntrada=1,;\nsEntrada= ;\n", [](Parametros& p) { Poner(p.sEntrada, ""); }},
      // The last line of a key wins, a shorter text included.
      {__LINE__, "iPosW=1;\niPosW=2;\n", [](Parametros& p) { p.iPosW = 2; }},
      {__LINE__, "sArchResult=un_nombre_largo.txt;\nsArchResult=b;\n",
       [](Parametros& p) { Poner(p.sArchResult, "b"); }},
      {__LINE__, "iPosW=1;\niposw=2;\n", [](Parametros& p) { p.iPosW = 1; }},
      // Line ends.
      {__LINE__, "iPosW=25;\r\niPosX=3;\r\nsArchResult=r.txt;\r\n",
       [](Parametros& p) {
         p.iPosW = 25;
         p.iPosX = 3;
         // A text field is included because a carriage return left in the value would show here,
         // while atoi would pass over it after the digits.
         Poner(p.sArchResult, "r.txt");
       }},
      {__LINE__, "iPosW=25\r\niPosX=3;\r\n", [](Parametros& p) { p.iPosX = 3; }},
      {__LINE__, "iPosW=1;\niPosX=2;", [](Parametros& p) { p.iPosW = 1; p.iPosX = 2; }},
      {__LINE__, "iPosW=1;\nsArchResult=fin.txt;", [](Parametros& p) {
         // The last line has no line end but does have its ";", so it still counts.
         p.iPosW = 1;
         Poner(p.sArchResult, "fin.txt");
       }},
      {__LINE__, "iPosW=1;\niPosX=2", [](Parametros& p) { p.iPosW = 1; }},
      // atoi and atol: leading white space, a sign, digits up to the first
      // other character; the result is kept as an unsigned 32-bit number.
      {__LINE__, "iPosW=\t7;\n", [](Parametros& p) { p.iPosW = 7; }},
      {__LINE__, "iPosW=\t\t-2;\n", [](Parametros& p) { p.iPosW = 4294967294u; }},
      {__LINE__, "iPosW=+7;\n", [](Parametros& p) { p.iPosW = 7; }},
      {__LINE__, "iPosW=-1;\n", [](Parametros& p) { p.iPosW = 4294967295u; }},
      {__LINE__, "iPosW=- 1;\n", [](Parametros& p) { p.iPosW = 4294967295u; }},
      {__LINE__, "iPosW=+-3;\n", [](Parametros& p) { p.iPosW = 0; }},
      {__LINE__, "iPosW=7abc;\n", [](Parametros& p) { p.iPosW = 7; }},
      {__LINE__, "iPosW=3.9;\n", [](Parametros& p) { p.iPosW = 3; }},
      {__LINE__, "iPosW=007;\n", [](Parametros& p) { p.iPosW = 7; }},
      {__LINE__, "iPosW=0x10;\n", [](Parametros& p) { p.iPosW = 0; }},
      {__LINE__, "iPosW=7\t;\n", [](Parametros& p) { p.iPosW = 7; }},
      {__LINE__, "iPosW=9;\niPosW=\t;\n", [](Parametros& p) { p.iPosW = 0; }},
      {__LINE__, "iPosW=2147483647;\n", [](Parametros& p) { p.iPosW = 2147483647u; }},
      {__LINE__, "iPosW=-2147483648;\n", [](Parametros& p) { p.iPosW = 2147483648u; }},
      {__LINE__, "iNumIntentos=4294967295;\n", [](Parametros& p) { p.iNumIntentos = 4294967295u; }},
      {__LINE__, "iNumCiclos=12; ciclos;\n", [](Parametros& p) { p.iNumCiclos = 12; }},
      // Limits themselves are accepted.
      {__LINE__, LineaDeLargo(kMaxLinea) + "\n", [](Parametros& p) { p.iPosW = 5; }},
      {__LINE__, LineaDeLargo(kMaxLinea) + "\r\n", [](Parametros& p) { p.iPosW = 5; }},
      {__LINE__, LineaDeLargo(kMaxLinea), [](Parametros& p) { p.iPosW = 5; }},
      {__LINE__, LineaDeLargo(kMaxLinea) + "\n" + LineaDeLargo(kMaxLinea) + "\r\niPosX=1;\n",
       [](Parametros& p) { p.iPosW = 5; p.iPosX = 1; }},
      {__LINE__, "sEntrada=" + SerieDeLargo(kMaxClaveValor) + ";" + std::string(87, 'r') + "\n",
       [](Parametros& p) { Poner(p.sEntrada, SerieDeLargo(kMaxClaveValor)); }},
      {__LINE__, "sSalidas=" + SerieDeLargo(kMaxClaveValor) + ";\n",
       [](Parametros& p) { Poner(p.sSalidas, SerieDeLargo(kMaxClaveValor)); }},
      // 199 characters once the spaces are gone, 279 before.
      {__LINE__, "sEntrada=" + Espaciado(SerieDeLargo(80)) + SerieDeLargo(119) + ";\n",
       [](Parametros& p) { Poner(p.sEntrada, SerieDeLargo(80) + SerieDeLargo(119)); }},
      {__LINE__, "iPosW=" + std::string(kMaxClaveValor - 1, '0') + "7;\n",
       [](Parametros& p) { p.iPosW = 7; }},
      {__LINE__, std::string(kMaxClaveValor, 'k') + "=5;\niPosW=5;\n",
       [](Parametros& p) { p.iPosW = 5; }},
      {__LINE__, "iDesconocido=" + std::string(kMaxClaveValor, 'v') + ";\niPosW=5;\n",
       [](Parametros& p) { p.iPosW = 5; }},
      {__LINE__, "sArchResult=" + std::string(kTamArchResult - 5, 'n') + ".txt;\n",
       [](Parametros& p) { Poner(p.sArchResult, std::string(kTamArchResult - 5, 'n') + ".txt"); }},
      {__LINE__, "sArchResult=" + Espaciado(std::string(20, 'n')) + std::string(31, 'm') + ";\n",
       [](Parametros& p) { Poner(p.sArchResult, std::string(20, 'n') + std::string(31, 'm')); }},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const std::string sRuta = Escribir(c.sArchivo);
    Parametros oLeido{};
    Parametros oEsperado{};
    c.pfEsperado(oEsperado);
    // Capture covers the call to Leer alone. The result is kept in a variable and checked after
    // both captures end, because a failure reported in between would be swallowed as captured
    // output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Lectura eLectura = oLeido.Leer(sRuta.c_str());
    const std::string sSalida = testing::internal::GetCapturedStdout();
    const std::string sError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(eLectura, Lectura::kCorrecta);
    EXPECT_EQ(sSalida, "");
    EXPECT_EQ(sError, "");
    ExpectIguales(oLeido, oEsperado);
  }
}

// Every one of the 26 keys is named, so every field must be assigned
// whatever the record held before.
TEST_F(AjustesTest, ExampleSettingsFileFillsEveryField) {
  Parametros oLeido;
  // The fill makes an unassigned field stand out: an integer would hold 0xA5A5A5A5. A zeroed
  // record would hide a missed iNumIntentos, whose expected value is 0.
  std::memset(&oLeido, 0xA5, sizeof oLeido);
  // TAZEL12_DATOS is joined to the file name by the compiler, so it must be defined as a string
  // literal.
  ASSERT_EQ(oLeido.Leer(TAZEL12_DATOS "/ajustes_ejemplo.ini"), Lectura::kCorrecta);
  EXPECT_EQ(oLeido.iPosibIf, 30u);
  EXPECT_EQ(oLeido.iPosibSet, 70u);
  EXPECT_EQ(oLeido.iPosW, 25u);
  EXPECT_EQ(oLeido.iPosX, 25u);
  EXPECT_EQ(oLeido.iPosY, 25u);
  EXPECT_EQ(oLeido.iPosZ, 25u);
  EXPECT_EQ(oLeido.iPosIg, 25u);
  EXPECT_EQ(oLeido.iPosMay, 25u);
  EXPECT_EQ(oLeido.iPosMen, 25u);
  EXPECT_EQ(oLeido.iPosDif, 25u);
  EXPECT_EQ(oLeido.iLongExpr, 5u);
  EXPECT_EQ(oLeido.iPosibX, 40u);
  EXPECT_EQ(oLeido.iPosibP, 20u);
  EXPECT_EQ(oLeido.iPosibN, 40u);
  EXPECT_EQ(oLeido.iNumCiclos, 100u);
  EXPECT_EQ(oLeido.iNumIntentos, 0u);
  EXPECT_EQ(oLeido.iGeneraSimple, 500u);
  EXPECT_EQ(oLeido.iMutaSimple, 500u);
  EXPECT_EQ(oLeido.iGeneraAzar, 500u);
  EXPECT_EQ(oLeido.iMutaTodoGen, 500u);
  EXPECT_EQ(oLeido.iMutaParcGen, 500u);
  EXPECT_EQ(oLeido.iNumInstMin, 2u);
  EXPECT_EQ(oLeido.iNumInstMax, 10u);
  EXPECT_EQ(Texto(oLeido.sEntrada, kTamSerieTexto), "1,2,3,4,5,");
  EXPECT_EQ(Texto(oLeido.sSalidas, kTamSerieTexto), "3,5,7,9,11,");
  EXPECT_EQ(Texto(oLeido.sArchResult, kTamArchResult), "resultados.txt");

  // Feeds the texts just read straight into the series reader, so the two readers are checked
  // together on the form the settings file uses.
  Serie oEntrada{}, oSalidas{};
  ASSERT_EQ(oEntrada.Leer(oLeido.sEntrada), LecturaSerie::kCorrecta);
  ASSERT_EQ(oSalidas.Leer(oLeido.sSalidas), LecturaSerie::kCorrecta);
  // The counts are asserted before the loop, so it compares only values that were really read.
  ASSERT_EQ(oEntrada.iNumValores, 5u);
  ASSERT_EQ(oSalidas.iNumValores, 5u);
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(oEntrada.aValores[i], static_cast<float>(i + 1));
    // Inputs run 1 to 5 and outputs 3 to 11 in steps of two: i = 0 gives 3, i = 4 gives 11.
    EXPECT_EQ(oSalidas.aValores[i], static_cast<float>(2 * i + 3));
  }
}

TEST_F(AjustesTest, DefaultNameIsReadFromTheWorkingDirectory) {
  // Written under the name Leer() uses when it gets no argument; the working directory must be
  // changed before that call, as the name is relative.
  Escribir("iPosW=25;\nsArchResult=r.txt;\n", kArchivoAjustes);
  EntrarAlDirectorio();
  Parametros p{};
  EXPECT_EQ(p.Leer(), Lectura::kCorrecta);
  EXPECT_EQ(p.iPosW, 25u);
  EXPECT_EQ(Texto(p.sArchResult, kTamArchResult), "r.txt");
}

// The settings file is only read, so one that may not be written still works.
// Root opens any file for writing, so the reading is done by nobody then.
TEST_F(AjustesTest, ReadOnlyFileIsRead) {
  const std::string sRuta = Escribir("iPosW=25;\n");
  ASSERT_EQ(chmod(sRuta.c_str(), 0444), 0);
  // mkdtemp makes the folder accessible to its owner only. Another user must be able to pass
  // through it to reach the file.
  ASSERT_EQ(chmod(oDirectorio.c_str(), 0755), 0);
  // fork copies unwritten stdio buffers, so pending output could appear twice if the child flushed
  // its copy.
  std::fflush(nullptr);
  const pid_t iHijo = fork();
  ASSERT_GE(iHijo, 0);
  if (iHijo == 0) {
    // The order is fixed: groups and group id go first, because after setuid the process no longer
    // has the right to change them. When not started as root, the whole step is skipped.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(10);
    // "r+" asks for writing without emptying the file, so this tries the permission and leaves the
    // contents alone.
    if (std::FILE* f = std::fopen(sRuta.c_str(), "r+")) {
      std::fclose(f);
      _exit(11);  // the file would not prove anything
    }
    Parametros p{};
    // The child reports through its exit code; a failed EXPECT here would be recorded in the
    // child's memory and never reach the parent.
    const bool bBien = p.Leer(sRuta.c_str()) == Lectura::kCorrecta && p.iPosW == 25u;
    // _exit ends the child on the spot. Returning instead would run TearDown, delete the folder
    // under the parent and carry on with the remaining tests a second time.
    _exit(bBien ? 0 : 12);
  }
  int iEstado = 0;
  ASSERT_EQ(waitpid(iHijo, &iEstado, 0), iHijo);
  // False if a signal ended the child, in which case there is no exit code to look at.
  ASSERT_TRUE(WIFEXITED(iEstado));
  EXPECT_EQ(WEXITSTATUS(iEstado), 0) << "10: no user to read as, 11: the file is writable, "
                                        "12: the read-only file was not read";
}

TEST_F(AjustesTest, MissingFilePrintsTheMessageAndAssignsNothing) {
  mensaje::Fijar(0);  // the message's bytes as a Latin-1 terminal gets them
  EntrarAlDirectorio();
  Parametros p;
  std::memset(&p, 0x5A, sizeof p);
  Parametros oAntes;
  // Copied byte by byte, so that any padding matches too and memcmp can compare the whole record.
  std::memcpy(&oAntes, &p, sizeof p);
  testing::internal::CaptureStdout();
  const Lectura eLectura = p.Leer();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kMensajeSinArchivo);
  EXPECT_EQ(eLectura, Lectura::kSinArchivo);
  EXPECT_EQ(std::memcmp(&p, &oAntes, sizeof p), 0);

  testing::internal::CaptureStdout();
  // With an explicit path only the presence of a message is required; the exact text is checked
  // above for the default name.
  EXPECT_EQ(p.Leer((oDirectorio / "no_existe.ini").c_str()), Lectura::kSinArchivo);
  EXPECT_NE(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(std::memcmp(&p, &oAntes, sizeof p), 0);
  mensaje::Fijar(-1);
}

// A folder of that name opens for reading on some systems, yet it cannot be
// read as a file.
TEST_F(AjustesTest, FolderInPlaceOfTheFileIsAMissingFile) {
  // The folder takes the default name, so Leer() runs into it and must answer just as if nothing
  // were there.
  std::filesystem::create_directory(oDirectorio / kArchivoAjustes);
  EntrarAlDirectorio();
  Parametros p{};
  mensaje::Fijar(0);
  testing::internal::CaptureStdout();
  const Lectura eLectura = p.Leer();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kMensajeSinArchivo);
  EXPECT_EQ(eLectura, Lectura::kSinArchivo);
  mensaje::Fijar(-1);
}

struct CasoRechazo {
  int iLinea;
  std::string sLinea;   // written as line 14, after comment lines
  // Empty where the message has to give the line number.
  std::string sClave;   // a key the message may name instead of the line
  const char* sLimite;  // the limit the message must state
};

TEST_F(AjustesTest, LimitsAreRefusedWithOneMessage) {
  // One character over the limit of 199, used both as the refused key and as the name to look for
  // in the message.
  const std::string k200(kMaxClaveValor + 1, 'k');
  // Rows for keys and values stay under the line limit, so that the limit meant is the one that
  // trips. The spaced key takes 120 + 140 = 260 characters as written and 200 without spaces, in a
  // line of 263. The last row does the same for sArchResult: 52 + 26 = 78 as written, 52 without
  // spaces, one over 51.
  const CasoRechazo kCasos[] = {
      {__LINE__, LineaDeLargo(kMaxLinea + 1) + "\n", "", "296"},
      {__LINE__, LineaDeLargo(kMaxLinea + 1) + "\r\n", "", "296"},
      {__LINE__, LineaDeLargo(kMaxLinea + 1), "", "296"},
      {__LINE__, LineaDeLargo(5000) + "\niPosX=1;\n", "", "296"},
      // Only lines that have an "=" have a key.
      {__LINE__, k200 + "=5;\n", k200, "199"},
      {__LINE__,
       Espaciado(std::string(60, 'k')) + std::string(kMaxClaveValor + 1 - 60, 'k') + "=5;\n",
       k200, "199"},
      {__LINE__, "iPosW=" + std::string(kMaxClaveValor + 1, '7') + ";\n", "iPosW", "199"},
      {__LINE__, "sEntrada=" + SerieDeLargo(kMaxClaveValor + 1) + ";\n", "sEntrada", "199"},
      {__LINE__, "sSalidas=" + SerieDeLargo(kMaxClaveValor + 1) + ";\n", "sSalidas", "199"},
      {__LINE__, "sEntrada=" + SerieDeLargo(250) + ";\n", "sEntrada", "199"},
      {__LINE__, "iDesconocido=" + std::string(kMaxClaveValor + 1, 'v') + ";\n", "iDesconocido",
       "199"},
      {__LINE__, "sArchResult=" + std::string(kTamArchResult - 4, 'n') + ".txt;\n", "sArchResult",
       "51"},
      {__LINE__, "sArchResult=" + std::string(150, 'n') + ";\n", "sArchResult", "51"},
      {__LINE__, "sArchResult=" + Espaciado(std::string(26, 'n')) + std::string(26, 'm') + ";\n",
       "sArchResult", "51"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    std::string sArchivo;
    for (int i = 1; i < 14; ++i) sArchivo += "; comment\n";
    const std::string sRuta = Escribir(sArchivo + c.sLinea);

    // make_unique zeroes the record first; the guard bytes and the markers below are then set on
    // top of it.
    auto pGuardados = std::make_unique<ParametrosGuardados>();
    Parametros& p = pGuardados->p;
    std::memset(pGuardados->aGuarda, kGuarda, sizeof pGuardados->aGuarda);
    // Known contents in fields the refused line has no business with, so that any change to them
    // is noticed.
    Poner(p.sEntrada, "E");
    Poner(p.sSalidas, "S");
    Poner(p.sArchResult, "R");
    p.iPosX = 77;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Lectura eLectura = p.Leer(sRuta.c_str());
    const std::string sSalida = testing::internal::GetCapturedStdout();
    const std::string sError = testing::internal::GetCapturedStderr();

    EXPECT_EQ(eLectura, Lectura::kFueraDeLimite);
    EXPECT_EQ(sSalida, "");
    // Exactly one line end means exactly one message, even for the line of 5000 characters.
    EXPECT_EQ(std::count(sError.begin(), sError.end(), '\n'), 1) << sError;
    EXPECT_NE(sError.find(c.sLimite), std::string::npos) << sError;
    // Either the line number or the key will do. The check for an empty sClave is needed because
    // find("") succeeds on any text.
    EXPECT_TRUE(sError.find("14") != std::string::npos ||
                (!c.sClave.empty() && sError.find(c.sClave) != std::string::npos))
        << sError;
    EXPECT_TRUE(GuardaIntacta(pGuardados->aGuarda));
    // One row has "iPosX=1;" after the refused line; 77 surviving there shows that reading stops
    // at the refusal.
    EXPECT_EQ(p.iPosX, 77u);
    // The field of the refused key is left out, so its contents after a refusal are not laid down;
    // the other two must be untouched.
    if (c.sClave != "sEntrada") {
      EXPECT_EQ(Texto(p.sEntrada, kTamSerieTexto), "E");
    }
    if (c.sClave != "sSalidas") {
      EXPECT_EQ(Texto(p.sSalidas, kTamSerieTexto), "S");
    }
    if (c.sClave != "sArchResult") {
      EXPECT_EQ(Texto(p.sArchResult, kTamArchResult), "R");
    }
  }
}

// ---------------------------------------------------------------------------
// Sample series.

struct CasoSerie {
  int iLinea;
  const char* sTexto;
  // Compared for exact equality, so each number must be the very float the reader should produce,
  // not one close to it.
  std::vector<float> aEsperados;
};

TEST(SerieLeer, OnlyFieldsFollowedByACommaAreValues) {
  // 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one, 16777216. In the
  // last row a direct conversion from text to float would give the next float after 1, so it tells
  // that route apart from going through double.
  const CasoSerie kCasos[] = {
      {__LINE__, "1,2,3,", {1.0f, 2.0f, 3.0f}},
      {__LINE__, "1,2,3", {1.0f, 2.0f}},
      {__LINE__, "7", {}},
      {__LINE__, "", {}},
      {__LINE__, "1,,2,", {1.0f, 2.0f}},
      {__LINE__, ",1,2,", {1.0f, 2.0f}},
      {__LINE__, ",,,", {}},
      {__LINE__, "a,2,", {0.0f, 2.0f}},
      {__LINE__, "1.5x,", {1.5f}},
      {__LINE__, "0.1,", {0.1f}},
      {__LINE__, "-2.5,1e3,+4,.5,", {-2.5f, 1000.0f, 4.0f, 0.5f}},
      {__LINE__, "3,5,7,9,11,", {3.0f, 5.0f, 7.0f, 9.0f, 11.0f}},
      // The nearest float of the double that atof gives.
      {__LINE__, "3.14159265358979,16777217,", {static_cast<float>(3.14159265358979), 16777216.0f}},
      // Just above the midpoint of 1 and the next float: atof's double lands on
      // the midpoint itself, which rounds to even.
      {__LINE__, "1.00000005960464477539063,", {1.0f}},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Serie s;
    // A false count to begin with: Leer has to set it, even to 0 when the text holds no values,
    // and not add to it.
    s.iNumValores = 99;
    ASSERT_EQ(s.Leer(c.sTexto), LecturaSerie::kCorrecta);
    ASSERT_EQ(s.iNumValores, c.aEsperados.size());
    for (std::size_t i = 0; i < c.aEsperados.size(); ++i)
      EXPECT_EQ(s.aValores[i], c.aEsperados[i]) << i;
  }
}

// The second text is shorter on purpose: a reader that appended would end with five values, and
// one that kept the old count with four.
TEST(SerieLeer, ReadingAgainStartsFromAnEmptySeries) {
  Serie s{};
  ASSERT_EQ(s.Leer("1,2,3,4,"), LecturaSerie::kCorrecta);
  ASSERT_EQ(s.Leer("8,"), LecturaSerie::kCorrecta);
  ASSERT_EQ(s.iNumValores, 1u);
  EXPECT_EQ(s.aValores[0], 8.0f);
}

// Each number gets its comma, the last one too, so all n count as values: Valores(3) is "1,2,3,".
std::string Valores(std::uint32_t n) {
  std::string s;
  for (std::uint32_t i = 1; i <= n; ++i) s += std::to_string(i) + ",";
  return s;
}

TEST(SerieLeer, FiftyValuesAndThirtyOneCharacterFieldsFit) {
  struct Caso {
    int iLinea;
    std::string sTexto;
    std::uint32_t iNumValores;
    float fPrimero;
    float fUltimo;
  };
  // A field of 28 zeros and "1.5" has 31 characters, the longest allowed, and the leading zeros do
  // not change its value.
  const Caso kCasos[] = {
      {__LINE__, Valores(kMaxValores), kMaxValores, 1.0f, 50.0f},
      // Text after the last "," and empty fields are no values.
      {__LINE__, Valores(kMaxValores) + "51", kMaxValores, 1.0f, 50.0f},
      {__LINE__, Valores(kMaxValores) + ",,", kMaxValores, 1.0f, 50.0f},
      // A tail longer than any field is no field either.
      {__LINE__, "1,2," + std::string(kMaxCampo + 9, '9'), 2, 1.0f, 2.0f},
      {__LINE__, std::string(kMaxCampo - 3, '0') + "1.5,", 1, 1.5f, 1.5f},
      {__LINE__, "2," + std::string(kMaxCampo - 1, '0') + "7,", 2, 2.0f, 7.0f},
      // The documented limit in a number of its own, so that a wrong constant fails.
      {__LINE__, std::string(28, '0') + "1.5,", 1, 1.5f, 1.5f},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Serie s{};
    ASSERT_EQ(s.Leer(c.sTexto.c_str()), LecturaSerie::kCorrecta);
    ASSERT_EQ(s.iNumValores, c.iNumValores);
    EXPECT_EQ(s.aValores[0], c.fPrimero);
    // Indexes the last value, so a row in this table must expect at least one.
    EXPECT_EQ(s.aValores[c.iNumValores - 1], c.fUltimo);
  }
}

TEST(SerieLeer, TooManyValuesOrALongFieldAreRefused) {
  struct Caso {
    int iLinea;
    std::string sTexto;
    LecturaSerie eEsperada;
  };
  // Each limit is passed by one: 51 values, and 30 or 29 zeros aside, a field of 29 zeros and
  // "1.5" has 32 characters. The long field of nines ends in a comma, unlike the accepted tail in
  // the test above, and that comma is what makes it a field.
  const Caso kCasos[] = {
      {__LINE__, Valores(kMaxValores + 1), LecturaSerie::kDemasiadosValores},
      {__LINE__, Valores(200), LecturaSerie::kDemasiadosValores},
      {__LINE__, std::string(kMaxCampo - 2, '0') + "1.5,", LecturaSerie::kCampoLargo},
      {__LINE__, std::string(29, '0') + "1.5,", LecturaSerie::kCampoLargo},
      {__LINE__, "1,2," + std::string(1000, '9') + ",", LecturaSerie::kCampoLargo},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    auto pGuardada = std::make_unique<SerieGuardada>();
    std::memset(pGuardada->aGuarda, kGuarda, sizeof pGuardada->aGuarda);
    EXPECT_EQ(pGuardada->s.Leer(c.sTexto.c_str()), c.eEsperada);
    // The values left after a refusal are not laid down, but the count must stay within the array
    // so that a loop over it remains in bounds.
    EXPECT_LE(pGuardada->s.iNumValores, kMaxValores);
    EXPECT_TRUE(GuardaIntacta(pGuardada->aGuarda));
  }
}

}  // namespace
