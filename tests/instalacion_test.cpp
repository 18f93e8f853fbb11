// cmake --install into a prefix of its own: the commands on bin/, the manual
// page where man finds it and renders without warnings, the examples under
// share/. And the README's test command is the one CI runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Ayuda.h"

namespace {

namespace fs = std::filesystem;

using archivos::LeerArchivo;

// A shell command's status, standard output and standard error.
struct Orden {
  int iEstado;
  std::string sSalida, sError;
};

Orden Ejecutar(const fs::path& oCarpeta, const std::string& sOrden) {
  const fs::path oSalida = oCarpeta / "salida.txt", oError = oCarpeta / "error.txt";
  const std::string s = sOrden + " >'" + oSalida.string() + "' 2>'" + oError.string() + "'";
  const int iSistema = std::system(s.c_str());
  return {WIFEXITED(iSistema) ? WEXITSTATUS(iSistema) : -1, LeerArchivo(oSalida), LeerArchivo(oError)};
}

class InstalacionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oRaiz = archivos::CarpetaNueva("instalacion");
    ASSERT_FALSE(oRaiz.empty());
    oPrefijo = oRaiz / "prefijo";
  }
  void TearDown() override { fs::remove_all(oRaiz); }
  fs::path oRaiz, oPrefijo;
};

TEST_F(InstalacionTest, InstallPutsCommandsManualAndExamplesInThePrefix) {
  // Installing copies each command whole.
  std::uintmax_t iMayor = 0;
  for (const fs::path& o : {fs::path(TAZEL12_CONSTRUCCION) / "tazel12",
                            fs::path(TAZEL12_CONSTRUCCION) / "grafico/tazel12-grafico",
                            fs::path(TAZEL12_CONSTRUCCION) / "programa/tazel12-programa"})
    if (fs::exists(o)) iMayor = std::max(iMayor, fs::file_size(o));
  if (ayuda::LimiteDeArchivo() < iMayor)
    GTEST_SKIP() << "the file-size limit is below the " << iMayor / 1024 << " KiB of the largest command";
  const Orden oInstalar =
      Ejecutar(oRaiz, std::string("'") + TAZEL12_CMAKE + "' --install '" + TAZEL12_CONSTRUCCION +
                          "' --prefix '" + oPrefijo.string() + "'");
  ASSERT_EQ(oInstalar.iEstado, 0) << oInstalar.sSalida << oInstalar.sError;

  // Every command this build made, and nothing else, on bin/.
  const fs::path oConstruccion = TAZEL12_CONSTRUCCION;
  std::set<std::string> aEsperadas;
  for (const fs::path& o : {oConstruccion / "tazel12", oConstruccion / "grafico/tazel12-grafico",
                            oConstruccion / "programa/tazel12-programa"})
    if (fs::exists(o)) aEsperadas.insert(o.filename().string());
  ASSERT_TRUE(aEsperadas.count("tazel12") && aEsperadas.count("tazel12-grafico"));
  std::set<std::string> aInstaladas;
  for (const auto& e : fs::directory_iterator(oPrefijo / "bin")) {
    aInstaladas.insert(e.path().filename().string());
    EXPECT_EQ(::access(e.path().c_str(), X_OK), 0) << e.path();
  }
  EXPECT_EQ(aInstaladas, aEsperadas);
  const Orden oVersion = Ejecutar(oRaiz, "'" + (oPrefijo / "bin/tazel12").string() + "' --version");
  EXPECT_EQ(oVersion.iEstado, 0);
  EXPECT_EQ(oVersion.sSalida, "tazel12 1.0\n");

  // The examples, byte for byte.
  const fs::path oEjemplos = fs::path(TAZEL12_FUENTES) / "examples";
  int iEjemplos = 0;
  for (const auto& e : fs::recursive_directory_iterator(oEjemplos)) {
    if (!e.is_regular_file()) continue;
    const fs::path oInstalado =
        oPrefijo / "share/tazel12/examples" / fs::relative(e.path(), oEjemplos);
    SCOPED_TRACE(oInstalado.string());
    ASSERT_TRUE(fs::exists(oInstalado));
    EXPECT_TRUE(LeerArchivo(oInstalado) == LeerArchivo(e.path()));
    ++iEjemplos;
  }
  EXPECT_GE(iEjemplos, 4);

  // man finds the page from the command's prefix, as it does for a command on PATH.
  const fs::path oPagina = oPrefijo / "share/man/man1/tazel12.1";
  ASSERT_TRUE(fs::exists(oPagina));
  const Orden oDonde = Ejecutar(oRaiz, "env -u MANPATH PATH='" + (oPrefijo / "bin").string() +
                                           ":/usr/bin:/bin' man -w tazel12");
  EXPECT_EQ(oDonde.iEstado, 0) << oDonde.sError;
  EXPECT_EQ(oDonde.sSalida, oPagina.string() + "\n");

  // Rendered without a warning, under a UTF-8 locale and under C.
  for (const char* sLocale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(sLocale);
    const Orden oPaginaUtf8 =
        Ejecutar(oRaiz, std::string("LC_ALL=") + sLocale + " MANWIDTH=80 man --warnings -l '" +
                            oPagina.string() + "'");
    EXPECT_EQ(oPaginaUtf8.iEstado, 0);
    EXPECT_EQ(oPaginaUtf8.sError, "");
    EXPECT_GT(oPaginaUtf8.sSalida.size(), 4000u);
  }

  // What the page must cover: its sections, every option of the usage text,
  // every key of the settings.
  const Orden oTexto =
      Ejecutar(oRaiz, "LC_ALL=C.UTF-8 MANWIDTH=200 man -l '" + oPagina.string() + "'");
  const std::string& sPagina = oTexto.sSalida;
  // Rendered in UTF-8, as the locale asks.
  for (const char* sSeccion : {"NOMBRE", "SINOPSIS", "DESCRIPCI\xC3\x93N", "OPCIONES", "AJUSTES", "AVISOS",
                               "ESTADO DE SALIDA", "ARCHIVOS", "ENTORNO"})
    EXPECT_NE(sPagina.find(std::string("\n") + sSeccion + "\n"), std::string::npos) << sSeccion;
  const std::string sAyuda =
      Ejecutar(oRaiz, "'" + (oPrefijo / "bin/tazel12").string() + "' --ayuda").sSalida;
  int iOpciones = 0;
  for (std::size_t i = sAyuda.find("--"); i != std::string::npos; i = sAyuda.find("--", i)) {
    std::size_t j = i + 2;
    while (j < sAyuda.size() && sAyuda[j] >= 'a' && sAyuda[j] <= 'z') ++j;
    const std::string sOpcion = sAyuda.substr(i, j - i);
    i = j;
    if (sOpcion.size() == 2) continue;
    ++iOpciones;
    EXPECT_NE(sPagina.find(sOpcion), std::string::npos) << sOpcion << " is not in the manual";
  }
  EXPECT_GE(iOpciones, 4);
  // Every key of the example settings: a line that starts with i or s and
  // letters, then "=" after any spaces.
  const std::string sAjustes = LeerArchivo(oEjemplos / "Tazel12.ini");
  int iClaves = 0;
  for (std::size_t i = sAjustes.find('\n'); i != std::string::npos; i = sAjustes.find('\n', i + 1)) {
    std::size_t j = i + 1;
    if (j >= sAjustes.size() || (sAjustes[j] != 'i' && sAjustes[j] != 's')) continue;
    while (j < sAjustes.size() && std::isalpha(static_cast<unsigned char>(sAjustes[j]))) ++j;
    const std::string sClave = sAjustes.substr(i + 1, j - i - 1);
    while (j < sAjustes.size() && sAjustes[j] == ' ') ++j;
    if (sClave.size() < 2 || j >= sAjustes.size() || sAjustes[j] != '=') continue;
    ++iClaves;
    EXPECT_NE(sPagina.find(sClave), std::string::npos) << sClave;
  }
  EXPECT_EQ(iClaves, 26);
}

// CI runs the README's test command as it is written there.
TEST(InstalacionReadme, CiRunsTheReadmesTestCommand) {
  const std::string sReadme = LeerArchivo(fs::path(TAZEL12_FUENTES) / "README.md");
  const std::string sCi = LeerArchivo(fs::path(TAZEL12_FUENTES) / ".ci/run");
  // The one command of the README that runs ctest, on a line of its own.
  const std::size_t i = sReadme.find("\n    bash .ci/dependencias pruebas ");
  ASSERT_NE(i, std::string::npos);
  const std::size_t iInicio = i + 5;
  const std::string sOrden = sReadme.substr(iInicio, sReadme.find('\n', iInicio) - iInicio);
  EXPECT_NE(sOrden.find("ctest --test-dir build"), std::string::npos) << sOrden;
  // As it stands, or followed only by what stops the script when it fails.
  EXPECT_TRUE(sCi.find("\n" + sOrden + "\n") != std::string::npos ||
              sCi.find("\n" + sOrden + " || exit 1\n") != std::string::npos)
      << sOrden;
}

}  // namespace
