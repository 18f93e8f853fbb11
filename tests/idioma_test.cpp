// Every message of tazel12 is Spanish, and reaches the terminal in its
// character set: UTF-8 under a UTF-8 locale, Latin-1 under any other. File
// names are bytes of the system and go as they are under both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/Parametros.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Procesos.h"
#include "tests/apoyo/Texto.h"

namespace {

namespace fs = std::filesystem;

using texto::Utf8;

// The program in oCarpeta with LC_ALL set to sLocale.
procesos::Salida Correr(const fs::path& oCarpeta, const char* sLocale,
                        const std::vector<std::string>& aArgs) {
  return procesos::Ejecutar(oCarpeta, aArgs, {{"LC_ALL", sLocale}});
}

class IdiomaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oRaiz = archivos::CarpetaNueva("idioma");
    ASSERT_FALSE(oRaiz.empty());
  }
  void TearDown() override { fs::remove_all(oRaiz); }
  fs::path oRaiz;
};

const char kBase[] =
    "iPosibIf=30;\niPosibSet=70;\niPosW=25;\niPosX=25;\niPosY=25;\niPosZ=25;\niPosIg=25;\n"
    "iPosMay=25;\niPosMen=25;\niPosDif=25;\niLongExpr=5;\niPosibX=40;\niPosibP=20;\n"
    "iPosibN=40;\niNumCiclos=100;\niNumIntentos=0;\nsEntrada=1,2,3,4,5,;\n"
    "sSalidas=3,5,7,9,11,;\niGeneraSimple=20;\niMutaSimple=20;\niGeneraAzar=20;\n"
    "iMutaTodoGen=20;\niMutaParcGen=20;\niNumInstMin=2;\niNumInstMax=10;\n";

// "{}" in a message stands for a name of the system, given as bytes.
struct Caso {
  int iLinea;
  std::string sAjustes;  // lines 26 on follow kBase; empty: no settings file at all
  std::vector<std::string> aArgs;
  int iEstado;
  std::string sSalida;   // standard output, Latin-1
  std::string sError;    // standard error, Latin-1
  std::string sNombre;   // what "{}" stands for
  const char* sCarpeta;  // a folder to make first, or nullptr
};

std::string Poner(const std::string& sMensaje, const std::string& sNombre, bool bUtf8) {
  const std::size_t i = sMensaje.find("{}");
  if (i == std::string::npos) return bUtf8 ? Utf8(sMensaje) : sMensaje;
  const std::string sAntes = sMensaje.substr(0, i), sDespues = sMensaje.substr(i + 2);
  return bUtf8 ? Utf8(sAntes) + sNombre + Utf8(sDespues) : sAntes + sNombre + sDespues;
}

TEST_F(IdiomaTest, EachMessageInUtf8AndInLatin1) {
  const std::string kLinea = "tazel12: Tazel12.ini, l\xEDnea ";
  const Caso kCasos[] = {
      {__LINE__,
       "",
       {},
       kSalidaAjustes,
       "Error al tratar de abrir archivo de inicializaci\xF3n Tazel12.ini\n",
       "",
       "",
       nullptr},
      {__LINE__,
       "sArchResult=r.txt;\niNumCiclo=9;\n",
       {},
       kSalidaTermino,
       "",
       kLinea + "27: aviso: clave desconocida \xABiNumCiclo\xBB; \xBFquiso decir iNumCiclos?\n",
       "",
       nullptr},
      {__LINE__,
       "sArchResult=r.txt;\niNumCiclo=9;\n",
       {"--estricto"},
       kSalidaAjustes,
       "",
       kLinea + "27: aviso: clave desconocida \xABiNumCiclo\xBB; \xBFquiso decir iNumCiclos?\n"
                "tazel12: --estricto: 1 aviso sobre Tazel12.ini; no se busca nada\n",
       "",
       nullptr},
      {__LINE__,
       "sArchResult=r.txt;\niPosibN=41;\n",
       {},
       kSalidaAjustes,
       "",
       "tazel12: Tazel12.ini: iPosibX + iPosibP + iPosibN deben sumar 100 (suman 101)\n",
       "",
       nullptr},
      {__LINE__,
       "sArchResult=r.txt;\niPosW=5;" + std::string(300, 'r') + "\n",
       {},
       kSalidaAjustes,
       "",
       kLinea + "27: la l\xEDnea tiene m\xE1s de 296 caracteres antes de su fin\n",
       "",
       nullptr},
      {__LINE__,
       "sArchResult=r.txt;\nsEntrada=1,2,3,4,5,6,;\n",
       {},
       kSalidaAjustes,
       "",
       kLinea + "18: sSalidas tiene 5 valores, menos que los 6 de sEntrada\n",
       "",
       nullptr},
      // Names of the file in UTF-8 and in Latin-1 are never converted.
      {__LINE__,
       "sArchResult=r\xC3\xA9s/x.txt;\n",
       {},
       kSalidaResultados,
       "",
       "tazel12: no se pudo abrir el archivo de resultados \xAB{}\xBB: no existe ese archivo o "
       "carpeta\n",
       "r\xC3\xA9s/x.txt",
       nullptr},
      {__LINE__,
       "sArchResult=d\xE9;\n",
       {},
       kSalidaAjustes,
       "",
       kLinea + "26: sArchResult={} es una carpeta: nombre un archivo\n",
       "d\xE9",
       "d\xE9"},
      {__LINE__,
       "sArchResult=Tazel12.ini;\n",
       {},
       kSalidaAjustes,
       "",
       kLinea + "26: sArchResult=Tazel12.ini es el propio Tazel12.ini: los resultados lo "
                "estropear\xED"
                "an; nombre otro archivo\n",
       "",
       nullptr},
  };
  int iCarpeta = 0;
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    for (const char* sLocale : {"C", "C.UTF-8"}) {
      SCOPED_TRACE(sLocale);
      const bool bUtf8 = std::string(sLocale) == "C.UTF-8";
      const fs::path oCarpeta = oRaiz / ("c" + std::to_string(iCarpeta++));
      fs::create_directory(oCarpeta);
      if (!c.sAjustes.empty())
        std::ofstream(oCarpeta / kArchivoAjustes, std::ios::binary) << kBase << c.sAjustes;
      if (c.sCarpeta) fs::create_directory(oCarpeta / c.sCarpeta);
      const procesos::Salida o = Correr(oCarpeta, sLocale, c.aArgs);
      EXPECT_EQ(o.iEstado, c.iEstado);
      EXPECT_EQ(o.sSalida, Poner(c.sSalida, c.sNombre, bUtf8));
      EXPECT_EQ(o.sError, Poner(c.sError, c.sNombre, bUtf8));
    }
  }
}

}  // namespace
