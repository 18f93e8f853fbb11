/*
 * Checks how message text held as Latin-1 bytes is turned into UTF-8 or passed through unchanged,
 * and how the locale variables choose between the two. The mode set through Fijar outlasts a call,
 * so each conversion test sets it first and the fixture resets it afterwards. The locale test
 * instead changes the process environment and restores it itself.
 */
#include "run/Mensaje.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/apoyo/Archivos.h"

namespace {

class MensajeTest : public ::testing::Test {
 protected:
  void TearDown() override { mensaje::Fijar(-1); }
};

TEST_F(MensajeTest, LatinOneWordsFollowTheTerminalsCharacterSet) {
  struct Caso {
    int iLinea;
    int iUtf8;
    const char* sEntrada;
    const char* sEsperado;
  };
  const Caso kCasos[] = {
      {__LINE__, 1, "inicializaci\xF3n", "inicializaci\xC3\xB3n"},
      {__LINE__, 0, "inicializaci\xF3n", "inicializaci\xF3n"},
      {__LINE__, 1, "\xBF" "quiso decir?", "\xC2\xBF" "quiso decir?"},
      {__LINE__, 1, "\xE1\xE9\xED\xF3\xFA\xF1", "\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1"},
      {__LINE__, 1, "plain ASCII", "plain ASCII"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    mensaje::Fijar(c.iUtf8);
    char s[64];
    // The count returned excludes the terminator and is in output bytes: "inicializaci\xF3n" goes
    // in as 14 bytes and comes out as 15 in UTF-8.
    const std::size_t n = mensaje::Convertir(c.sEntrada, s, sizeof s);
    EXPECT_EQ(std::string(s), c.sEsperado);
    EXPECT_EQ(n, std::string(c.sEsperado).size());
  }
}

TEST_F(MensajeTest, TheFirstLocaleVariableSetDecides) {
  struct Caso {
    int iLinea;
    const char* sLcAll;
    const char* sLcCtype;
    const char* sLang;
    bool bUtf8;
  };
  // An empty variable counts as unset, so LC_CTYPE decides when LC_ALL is "", while a plain "C" in
  // LC_ALL overrides a UTF-8 LANG.
  const Caso kCasos[] = {
      {__LINE__, nullptr, nullptr, "es_ES.UTF-8", true},
      {__LINE__, nullptr, nullptr, "C.utf8", true},
      {__LINE__, nullptr, nullptr, "es_ES.ISO-8859-1", false},
      {__LINE__, nullptr, nullptr, nullptr, false},
      {__LINE__, "C", nullptr, "es_ES.UTF-8", false},
      {__LINE__, "", "es_ES.UTF-8@euro", "C", true},
      {__LINE__, nullptr, "POSIX", "es_ES.UTF-8", false},
      {__LINE__, nullptr, nullptr, "es_ES.utf-16", false},
  };
  const char* aNombres[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  // Values are copied because setenv may invalidate the pointer from getenv; aHabia tells an unset
  // variable from an empty one.
  std::string aAntes[3];
  bool aHabia[3];
  for (int i = 0; i < 3; ++i) {
    const char* s = std::getenv(aNombres[i]);
    aHabia[i] = s != nullptr;
    if (s) aAntes[i] = s;
  }
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const char* aValores[] = {c.sLcAll, c.sLcCtype, c.sLang};
    for (int i = 0; i < 3; ++i) {
      if (aValores[i]) setenv(aNombres[i], aValores[i], 1);
      else unsetenv(aNombres[i]);
    }
    EXPECT_EQ(mensaje::LocaleUtf8(), c.bUtf8);
  }
  for (int i = 0; i < 3; ++i) {
    if (aHabia[i]) setenv(aNombres[i], aAntes[i].c_str(), 1);
    else unsetenv(aNombres[i]);
  }
}

TEST_F(MensajeTest, AConversionThatDoesNotFitNeverCutsACharacter) {
  mensaje::Fijar(1);
  char s[4];
  // "a", the two bytes of the first \xF3 and the terminator fill all 4 bytes, so the second \xF3
  // is dropped whole.
  EXPECT_EQ(mensaje::Convertir("a\xF3\xF3", s, sizeof s), 3u);
  EXPECT_EQ(std::string(s), "a\xC3\xB3");
  // After "ab" only one byte is left beside the terminator, too few for a two-byte character, so
  // it stays unused.
  EXPECT_EQ(mensaje::Convertir("ab\xF3", s, sizeof s), 2u);
  EXPECT_EQ(std::string(s), "ab");
  EXPECT_EQ(mensaje::Convertir("x", s, 0), 0u);
}

TEST_F(MensajeTest, OnlyTheFormatIsConvertedNotTheArguments) {
  mensaje::Fijar(1);
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // A file name is bytes of the system: a UTF-8 name must not be encoded twice.
  mensaje::Escribir(f, "no se pudo leer \xAB%s\xBB (%d)\n", "a\xC3\xB1o.txt", 3);
  const std::string s = archivos::LeerFlujo(f);
  std::fclose(f);
  // The literal is split after \xAB because the "a" that follows would be read as another hex
  // digit.
  EXPECT_EQ(s, "no se pudo leer \xC2\xAB" "a\xC3\xB1o.txt\xC2\xBB (3)\n");
}

}  // namespace
