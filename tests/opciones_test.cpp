// The command line: what ends before any search, and what reaches it.
#include "run/Opciones.h"
#include "run/Parametros.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "run/Mensaje.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Procesos.h"
#include "tests/apoyo/Texto.h"

namespace {

// Outcome of one LeerOpciones call: its status, the options it filled in, and the text it sent to
// each stream. The tests below take -1 as "go on to the search"; 0 and 2 end the program there.
struct Salida {
  int iEstado;
  Opciones oOpciones;
  std::string sSalida, sError;
};

// Runs the parser in this process with temporary files standing in for standard output and
// standard error, so that both texts can be compared byte by byte. aArgs is a copy, which lets the
// program name be put in front without touching the caller's row.
Salida Analizar(std::vector<const char*> aArgs) {
  // A real command line has the program name at index 0, so {"--semilla", "3"} is passed with a
  // count of 3. The insertion must come before size() and data() are taken, as it may move the
  // array. No null pointer follows the last argument, so the parser has to stop by the count.
  aArgs.insert(aArgs.begin(), "tazel12");
  Salida o{};
  std::FILE* pSalida = std::tmpfile();
  std::FILE* pError = std::tmpfile();
  o.iEstado = LeerOpciones(static_cast<int>(aArgs.size()), aArgs.data(), o.oOpciones, pSalida, pError);
  // Both streams are read before they are closed, because closing a tmpfile() stream deletes its
  // contents.
  o.sSalida = archivos::LeerFlujo(pSalida);
  o.sError = archivos::LeerFlujo(pError);
  std::fclose(pSalida);
  std::fclose(pError);
  return o;
}

TEST(OpcionesTest, CommandLinesThatEndBeforeTheSearch) {
  // 0 selects Latin-1, the encoding of the expected texts below: \xF3 and \xAB are single bytes
  // there whatever the terminal uses. The setting outlives the call, hence the -1 at the end of
  // the test.
  mensaje::Fijar(0);
  struct Caso {
    int iLinea;
    std::vector<const char*> aArgs;
    int iEstado;
    const char* sEnSalida;  // found in standard output, or nullptr for none
    // Same rule for standard error: nullptr demands an empty text, and a given part must stand in
    // a message of one line.
    const char* sEnError;
  };
  // A literal is split after \xAB where a hex digit follows, since the escape would otherwise
  // swallow it: "\xAB" "12x" is the mark and then 12x. Rows sit just past the limits: 4294967296
  // is 2^32, one above the largest seed, and 0 and 1000 flank the range 1 to 999. The last two
  // rows show that a help option ends the reading with 0 whether a good value precedes it or a bad
  // one follows.
  const Caso kCasos[] = {
      {__LINE__, {"--help"}, 0, "uso: tazel12", nullptr},
      {__LINE__, {"--ayuda"}, 0, "uso: tazel12", nullptr},
      {__LINE__, {"--version"}, 0, kVersion, nullptr},
      {__LINE__, {"--estricto", "--ayuda"}, 0, "uso: tazel12", nullptr},
      {__LINE__, {"--no-existe"}, 2, nullptr, "opci\xF3n desconocida \xAB--no-existe\xBB"},
      {__LINE__, {"Tazel12.ini"}, 2, nullptr,
       "\xABTazel12.ini\xBB: tazel12 no toma archivos; lee Tazel12.ini de la carpeta actual"},
      {__LINE__, {"-h"}, 2, nullptr, "\xAB-h\xBB"},
      {__LINE__, {"--semillas", "3"}, 2, nullptr, "desconocida \xAB--semillas\xBB"},
      {__LINE__, {"--semilla"}, 2, nullptr, "a --semilla le falta su valor, un entero de 0 a 4294967295"},
      // The next option is no value.
      {__LINE__, {"--semilla", "--tiempo", "5"}, 2, nullptr, "a --semilla le falta su valor"},
      {__LINE__, {"--tiempo", "--", "5"}, 2, nullptr, "a --tiempo le falta su valor"},
      {__LINE__, {"--semilla", "-1"}, 2, nullptr, "--semilla \xAB-1\xBB: el valor debe ser un entero"},
      {__LINE__, {"--semilla", "4294967296"}, 2, nullptr, "\xAB" "4294967296\xBB"},
      {__LINE__, {"--semilla", "99999999999999999999999"}, 2, nullptr, "\xAB" "99999999999999999999999\xBB"},
      {__LINE__, {"--semilla", "12x"}, 2, nullptr, "\xAB" "12x\xBB"},
      {__LINE__, {"--semilla", " 12"}, 2, nullptr, "\xAB 12\xBB"},
      {__LINE__, {"--semilla="}, 2, nullptr, "--semilla \xAB\xBB"},
      {__LINE__, {"--semilla", "+5"}, 2, nullptr, "\xAB+5\xBB"},
      {__LINE__, {"--corridas", "0"}, 2, nullptr, "--corridas \xAB" "0\xBB: el valor debe ser un entero de 1 a 999"},
      {__LINE__, {"--corridas", "1000"}, 2, nullptr, "\xAB" "1000\xBB"},
      {__LINE__, {"--corridas"}, 2, nullptr, "a --corridas le falta su valor"},
      {__LINE__, {"--corridas", "2", "--hilos", "0"}, 2, nullptr, "--hilos \xAB" "0\xBB"},
      {__LINE__, {"--corridas", "2", "--hilos", "1000"}, 2, nullptr, "--hilos \xAB" "1000\xBB"},
      {__LINE__, {"--hilos", "4"}, 2, nullptr, "--hilos va con --corridas"},
      {__LINE__, {"--hasta", "-1"}, 2, nullptr, "--hasta \xAB-1\xBB: el valor debe ser una aproximaci\xF3n de 0 en adelante"},
      {__LINE__, {"--hasta", "abc"}, 2, nullptr, "\xAB" "abc\xBB"},
      {__LINE__, {"--hasta", "nan"}, 2, nullptr, "\xABnan\xBB"},
      {__LINE__, {"--hasta", "inf"}, 2, nullptr, "\xABinf\xBB"},
      {__LINE__, {"--hasta", "1e999"}, 2, nullptr, "\xAB" "1e999\xBB"},
      {__LINE__, {"--hasta", "0.5s"}, 2, nullptr, "\xAB" "0.5s\xBB"},
      {__LINE__, {"--hasta"}, 2, nullptr, "a --hasta le falta su valor"},
      {__LINE__, {"--tiempo", "0"}, 2, nullptr, "--tiempo \xAB" "0\xBB: el valor debe ser un n\xFAmero de segundos mayor que 0"},
      {__LINE__, {"--tiempo", "-3"}, 2, nullptr, "\xAB-3\xBB"},
      {__LINE__, {"--tiempo", "10m"}, 2, nullptr, "\xAB" "10m\xBB"},
      {__LINE__, {"--tiempo", "inf"}, 2, nullptr, "\xABinf\xBB"},
      {__LINE__, {"--tiempo", ""}, 2, nullptr, "--tiempo \xAB\xBB"},
      {__LINE__, {"--semilla", "3", "--ayuda"}, 0, "uso: tazel12", nullptr},
      {__LINE__, {"--ayuda", "--semilla", "x"}, 0, "uso: tazel12", nullptr},
  };
  for (const Caso& c : kCasos) {
    // The expectations don't stop the loop, so a failure needs the row's own source line to be
    // traced to its case.
    SCOPED_TRACE(c.iLinea);
    const Salida o = Analizar(c.aArgs);
    EXPECT_EQ(o.iEstado, c.iEstado);
    if (c.sEnSalida) EXPECT_NE(o.sSalida.find(c.sEnSalida), std::string::npos) << o.sSalida;
    else EXPECT_EQ(o.sSalida, "");
    if (c.sEnError) {
      EXPECT_NE(o.sError.find(c.sEnError), std::string::npos) << o.sError;
      // The first newline must be the last character: in "ab\n" it is found at 2, which is 3 - 1.
      // An empty text would pass as well, since npos equals size() - 1 wrapped around; the search
      // for sEnError just above rules that out.
      EXPECT_EQ(o.sError.find('\n'), o.sError.size() - 1) << "one line";
    } else {
      EXPECT_EQ(o.sError, "");
    }
  }
  mensaje::Fijar(-1);
}

// A usage text or version that never reached its reader is no success.
TEST(OpcionesTest, AnOutputThatCannotBeWrittenIsAFailure) {
  mensaje::Fijar(0);
  for (const char* sOpcion : {"--ayuda", "--version"}) {
    SCOPED_TRACE(sOpcion);
    // /dev/full opens normally and fails each write with "no space". A short text such as the
    // version can wait in the stream's buffer, so the failure shows only on a flush, and
    // LeerOpciones has to meet it before returning: its status is checked before fclose.
    std::FILE* pLlena = std::fopen("/dev/full", "w");
    ASSERT_NE(pLlena, nullptr);
    std::FILE* pError = std::tmpfile();
    const char* aArgs[] = {"tazel12", sOpcion};
    Opciones o;
    EXPECT_EQ(LeerOpciones(2, aArgs, o, pLlena, pError), kSalidaResultados);
    EXPECT_EQ(archivos::LeerFlujo(pError), "tazel12: no se puede escribir la salida: no queda espacio en el disco\n");
    std::fclose(pLlena);
    std::fclose(pError);
  }
  mensaje::Fijar(-1);
}

// Covers the two simplest lines that yield -1; the second call also has to leave both streams
// empty.
TEST(OpcionesTest, NoArgumentsAndGoodOptionsReachTheSearch) {
  Salida o = Analizar({});
  EXPECT_EQ(o.iEstado, -1);
  EXPECT_FALSE(o.oOpciones.bEstricto);
  o = Analizar({"--estricto"});
  EXPECT_EQ(o.iEstado, -1);
  EXPECT_TRUE(o.oOpciones.bEstricto);
  EXPECT_EQ(o.sSalida + o.sError, "");
}

TEST(OpcionesTest, GoodValuesReachTheSearch) {
  struct Caso {
    int iLinea;
    std::vector<const char*> aArgs;
    // The defaults of Opciones plus what the row's options change.
    Opciones oEsperadas;
  };
  // Builds an expected value by applying f to a default Opciones, so a row names only the fields
  // it changes. The rows for a seed of 0 and for --hasta 0 set just the flag, and so rely on those
  // numbers defaulting to 0.
  const auto Con = [](auto f) {
    Opciones o;
    f(o);
    return o;
  };
  // "0012" is decimal 12, not octal 10. --hilos may come before --corridas, so whether the pair is
  // complete can only be judged once the whole line is read. 1e300 fits a double but not a float
  // and is held to the largest float, whereas 1e999 is refused in the table further up.
  const Caso kCasos[] = {
      {__LINE__, {"--semilla", "0"}, Con([](Opciones& o) { o.bSemilla = true; })},
      {__LINE__, {"--semilla", "4294967295"},
       Con([](Opciones& o) { o.bSemilla = true; o.iSemilla = 4294967295u; })},
      {__LINE__, {"--semilla=0012"}, Con([](Opciones& o) { o.bSemilla = true; o.iSemilla = 12; })},
      // The last one of an option holds.
      {__LINE__, {"--semilla", "1", "--semilla", "2"},
       Con([](Opciones& o) { o.bSemilla = true; o.iSemilla = 2; })},
      {__LINE__, {"--corridas", "1"}, Con([](Opciones& o) { o.iCorridas = 1; })},
      {__LINE__, {"--hilos", "999", "--corridas=999"},
       Con([](Opciones& o) { o.iCorridas = 999; o.iHilos = 999; })},
      {__LINE__, {"--hasta", "0"}, Con([](Opciones& o) { o.bHasta = true; })},
      {__LINE__, {"--hasta=0.1"}, Con([](Opciones& o) { o.bHasta = true; o.fHasta = 0.1f; })},
      {__LINE__, {"--hasta", "1e300"},
       Con([](Opciones& o) { o.bHasta = true; o.fHasta = std::numeric_limits<float>::max(); })},
      {__LINE__, {"--tiempo", "0.5"}, Con([](Opciones& o) { o.dTiempo = 0.5; })},
      {__LINE__, {"--tiempo", "3600", "--estricto"},
       Con([](Opciones& o) { o.dTiempo = 3600; o.bEstricto = true; })},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Salida o = Analizar(c.aArgs);
    // Stops the test here, because the fields of a refused line say nothing; the refusal is
    // printed instead.
    ASSERT_EQ(o.iEstado, -1) << o.sError;
    EXPECT_EQ(o.sSalida + o.sError, "");
    // All the fields are compared, not just those the row sets, so an option that also alters
    // another one is caught.
    const Opciones& e = c.oEsperadas;
    EXPECT_EQ(o.oOpciones.bEstricto, e.bEstricto);
    EXPECT_EQ(o.oOpciones.bSemilla, e.bSemilla);
    EXPECT_EQ(o.oOpciones.iSemilla, e.iSemilla);
    EXPECT_EQ(o.oOpciones.iCorridas, e.iCorridas);
    EXPECT_EQ(o.oOpciones.iHilos, e.iHilos);
    EXPECT_EQ(o.oOpciones.bHasta, e.bHasta);
    // Exact equality is meant: "0.1" has to end as the same float as the literal 0.1f.
    EXPECT_EQ(o.oOpciones.fHasta, e.fHasta);
    EXPECT_EQ(o.oOpciones.dTiempo, e.dTiempo);
  }
}

// Every word of the program in the terminal's character set, those of a
// refusal's value too; the value given goes as it came.
TEST(OpcionesTest, TheUsageTextAndTheRefusalsFollowTheTerminal) {
  // 1 selects UTF-8, where the accented o is the two bytes C3 B3. The usage text is searched for
  // that form and for the lone Latin-1 byte F3, so a word left unconverted fails.
  mensaje::Fijar(1);
  const Salida oUso = Analizar({"--ayuda"});
  EXPECT_NE(oUso.sSalida.find("versi\xC3\xB3n"), std::string::npos);
  EXPECT_EQ(oUso.sSalida.find("versi\xF3n"), std::string::npos);
  struct Caso {
    int iLinea;
    std::vector<const char*> aArgs;
    // Three parts, because only the outer two are converted. For the value \xF1 the marks become
    // C2 AB and C2 BB while the value stays the single byte F1; converting the joined message
    // would turn it into C3 B1. A message that quotes no value goes whole into sAntes.
    std::string sAntes, sValor, sDespues;  // the message, Latin-1 around the value given
  };
  const Caso kCasos[] = {
      {__LINE__, {"--hasta", "-1"}, "tazel12: --hasta \xAB", "-1",
       "\xBB: el valor debe ser una aproximaci\xF3n de 0 en adelante\n"},
      {__LINE__, {"--hasta"}, "tazel12: a --hasta le falta su valor, una aproximaci\xF3n de 0 en adelante\n", "", ""},
      {__LINE__, {"--tiempo", "0"}, "tazel12: --tiempo \xAB", "0",
       "\xBB: el valor debe ser un n\xFAmero de segundos mayor que 0\n"},
      {__LINE__, {"--semilla", "\xF1"}, "tazel12: --semilla \xAB", "\xF1",
       "\xBB: el valor debe ser un entero de 0 a 4294967295\n"},
      {__LINE__, {"--hilos", "2"}, "tazel12: --hilos va con --corridas: diga cu\xE1ntas corridas\n", "", ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Salida o = Analizar(c.aArgs);
    EXPECT_EQ(o.iEstado, 2);
    EXPECT_EQ(o.sError, texto::Utf8(c.sAntes) + c.sValor + texto::Utf8(c.sDespues));
  }
  mensaje::Fijar(-1);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Every file under a folder with its bytes and its time of change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Foto(const fs::path& oCarpeta) {
  // Keyed by relative path, so two snapshots compare equal whatever order the folder is walked in.
  // The time reveals a file rewritten with the same bytes, and a subfolder's own time reveals a
  // file made and deleted inside it.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> m;
  for (const auto& e : fs::recursive_directory_iterator(oCarpeta))
    m[e.path().lexically_relative(oCarpeta).string()] = {
        e.is_regular_file() ? archivos::LeerArchivo(e.path()) : "(folder)", e.last_write_time()};
  return m;
}

// The program itself refuses them before it writes anything: no results file,
// no run folder, nothing changed.
TEST(OpcionesTest, RefusedCommandLinesLeaveTheFolderAsItWas) {
  // The settings file a row starts from: a valid one, one whose results name includes a folder, or
  // none at all.
  enum Ajustes { kBuenos, kConCarpeta, kNinguno };
  struct Caso {
    int iLinea;
    std::vector<std::string> aArgs;
    Ajustes eAjustes;
    // nullptr marks the row without settings, whose message is expected on standard output
    // instead.
    const char* sEnError;
  };
  const Caso kCasos[] = {
      {__LINE__, {"--semilla", "x"}, kBuenos, "--semilla"},
      {__LINE__, {"--semilla", "1", "--corridas", "0"}, kBuenos, "--corridas"},
      {__LINE__, {"--corridas", "3", "--hilos", "-2"}, kBuenos, "--hilos"},
      {__LINE__, {"--hilos", "3"}, kBuenos, "--hilos va con --corridas"},
      {__LINE__, {"--hasta", "-0.5", "--corridas", "2"}, kBuenos, "--hasta"},
      {__LINE__, {"--corridas", "2", "--tiempo"}, kBuenos, "a --tiempo le falta su valor"},
      {__LINE__, {"--semilla", "3", "resultados.txt"}, kBuenos, "resultados.txt"},
      {__LINE__, {"--corridas", "2"}, kConCarpeta, "sArchResult debe ser un nombre sin carpeta"},
      {__LINE__, {"--corridas", "2", "--semilla", "4"}, kNinguno, nullptr},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    // A fresh folder for each row keeps one run's files out of the next row's snapshot.
    const fs::path oCarpeta = archivos::CarpetaNueva("opciones");
    ASSERT_FALSE(oCarpeta.empty());
    if (c.eAjustes != kNinguno) {
      corrida::Cambios oCambios;
      if (c.eAjustes == kConCarpeta) oCambios = {{"sArchResult", "sub/resultados.txt"}};
      corrida::EscribirAjustes(oCarpeta / "Tazel12.ini", corrida::kEjemplo, oCambios);
      // sub exists in advance, so the name with a folder is refused for its form and not for a
      // missing folder. The results files already hold text, so that truncating or appending to
      // either would change the snapshot.
      fs::create_directory(oCarpeta / "sub");
      std::ofstream(oCarpeta / "resultados.txt") << "de otra corrida\n";
      std::ofstream(oCarpeta / "sub" / "resultados.txt") << "de otra corrida\n";
    }
    // Taken after the set-up, whose temporary streams have closed and written their text by now,
    // and just before the program starts.
    const auto oAntes = Foto(oCarpeta);
    const procesos::Salida o = procesos::Ejecutar(oCarpeta, c.aArgs);
    EXPECT_EQ(o.iEstado, 2);
    if (c.sEnError) {
      EXPECT_EQ(o.sSalida, "");
      // rfind with position 0 can match only at the start, so this checks the prefix.
      EXPECT_EQ(o.sError.rfind("tazel12: ", 0), 0u) << o.sError;
      EXPECT_NE(o.sError.find(c.sEnError), std::string::npos) << o.sError;
      EXPECT_EQ(o.sError.find('\n'), o.sError.size() - 1) << "one line: " << o.sError;
    } else {
      // The message of a missing settings file, as a run alone gives it.
      EXPECT_NE(o.sSalida.find("Tazel12.ini"), std::string::npos) << o.sSalida;
    }
    EXPECT_TRUE(Foto(oCarpeta) == oAntes);
    fs::remove_all(oCarpeta);
  }
}

}  // namespace
