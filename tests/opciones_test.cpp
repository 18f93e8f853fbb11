// The command line: what ends before any search, and what reaches it.
#include "run/Opciones.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run/Mensaje.h"

namespace {

std::string Leer(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char a[4096];
  std::size_t n;
  while ((n = std::fread(a, 1, sizeof a, f)) > 0) s.append(a, n);
  return s;
}

struct Salida {
  int iEstado;
  Opciones oOpciones;
  std::string sSalida, sError;
};

Salida Analizar(std::vector<const char*> aArgs) {
  aArgs.insert(aArgs.begin(), "tazel12");
  Salida o{};
  std::FILE* pSalida = std::tmpfile();
  std::FILE* pError = std::tmpfile();
  o.iEstado = LeerOpciones(static_cast<int>(aArgs.size()), aArgs.data(), o.oOpciones, pSalida, pError);
  o.sSalida = Leer(pSalida);
  o.sError = Leer(pError);
  std::fclose(pSalida);
  std::fclose(pError);
  return o;
}

TEST(OpcionesTest, CommandLinesThatEndBeforeTheSearch) {
  mensaje::Fijar(0);
  struct Caso {
    int iLinea;
    std::vector<const char*> aArgs;
    int iEstado;
    const char* sEnSalida;  // found in standard output, or nullptr for none
    const char* sEnError;
  };
  const Caso kCasos[] = {
      {__LINE__, {"--help"}, 0, "uso: tazel12", nullptr},
      {__LINE__, {"--ayuda"}, 0, "uso: tazel12", nullptr},
      {__LINE__, {"--version"}, 0, kVersion, nullptr},
      {__LINE__, {"--estricto", "--ayuda"}, 0, "uso: tazel12", nullptr},
      {__LINE__, {"--no-existe"}, 2, nullptr, "opci\xF3n desconocida \xAB--no-existe\xBB"},
      {__LINE__, {"Tazel12.ini"}, 2, nullptr, "\xABTazel12.ini\xBB"},
      {__LINE__, {"-h"}, 2, nullptr, "\xAB-h\xBB"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Salida o = Analizar(c.aArgs);
    EXPECT_EQ(o.iEstado, c.iEstado);
    if (c.sEnSalida) EXPECT_NE(o.sSalida.find(c.sEnSalida), std::string::npos) << o.sSalida;
    else EXPECT_EQ(o.sSalida, "");
    if (c.sEnError) {
      EXPECT_NE(o.sError.find(c.sEnError), std::string::npos) << o.sError;
      EXPECT_EQ(o.sError.find('\n'), o.sError.size() - 1) << "one line";
    } else {
      EXPECT_EQ(o.sError, "");
    }
  }
  mensaje::Fijar(-1);
}

TEST(OpcionesTest, NoArgumentsAndGoodOptionsReachTheSearch) {
  Salida o = Analizar({});
  EXPECT_EQ(o.iEstado, -1);
  EXPECT_FALSE(o.oOpciones.bEstricto);
  o = Analizar({"--estricto"});
  EXPECT_EQ(o.iEstado, -1);
  EXPECT_TRUE(o.oOpciones.bEstricto);
  EXPECT_EQ(o.sSalida + o.sError, "");
}

TEST(OpcionesTest, TheUsageTextFollowsTheTerminal) {
  mensaje::Fijar(1);
  const Salida o = Analizar({"--ayuda"});
  EXPECT_NE(o.sSalida.find("versi\xC3\xB3n"), std::string::npos);
  EXPECT_EQ(o.sSalida.find("versi\xF3n"), std::string::npos);
  mensaje::Fijar(-1);
}

}  // namespace
