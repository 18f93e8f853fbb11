// Warnings about the settings before a run, --estricto, and the results
// files that are refused because a run would spoil them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

using corrida::RelojFijo;

// The example settings with short phases, one line per key (lines 1 to 26).
std::vector<std::string> LineasBase() {
  std::vector<std::string> v;
  for (const auto& [k, v2] : corrida::kEjemplo) {
    const bool bFase = k == "iGeneraSimple" || k == "iMutaSimple" || k == "iGeneraAzar" ||
                       k == "iMutaTodoGen" || k == "iMutaParcGen";
    v.push_back(k + "=" + (bFase ? "40" : v2) + ";");
  }
  return v;
}

// The base lines, without the line of sQuitar, then sExtra as it stands.
std::string Ajustes(const std::string& sQuitar, const std::string& sExtra) {
  std::string s;
  for (const auto& l : LineasBase())
    if (sQuitar.empty() || l.rfind(sQuitar + "=", 0) != 0) s += l + "\n";
  return s + sExtra;
}

class AdvertenciasTest : public corrida::CorridaTest {
 protected:
  AdvertenciasTest() : CorridaTest("advertencias", RelojFijo) {}
  void SetUp() override {
    CorridaTest::SetUp();
    mensaje::Fijar(0);  // the bytes of a Latin-1 terminal
  }
  void TearDown() override {
    mensaje::Fijar(-1);
    CorridaTest::TearDown();
  }

  struct Corrida {
    int iEstado;
    std::string sError, sSalida, sResultados;
    bool bResultados;
  };

  // One whole run on the settings text, in a fresh results file.
  static Corrida Correr(const std::string& sAjustes, bool bEstricto = false) {
    {
      std::ofstream f(kArchivoAjustes, std::ios::binary | std::ios::trunc);
      f << sAjustes;
    }
    fs::remove("resultados.txt");
    Opciones o;
    o.bEstricto = bEstricto;
    Corrida c;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    c.iEstado = Tazel12(o);
    c.sSalida = testing::internal::GetCapturedStdout();
    c.sError = testing::internal::GetCapturedStderr();
    c.bResultados = fs::exists("resultados.txt");
    c.sResultados = archivos::LeerArchivo("resultados.txt");
    return c;
  }
};

const std::string kPre = "tazel12: Tazel12.ini, l\xEDnea ";
const std::string kSinLinea = "tazel12: Tazel12.ini: aviso: ";

struct Caso {
  int iLinea;
  const char* sQuitar;  // a key whose base line is left out
  std::string sExtra;   // lines after the base ones (line 27 on, 26 on with sQuitar)
  const char* sLimpio;  // the same settings without the mistake, when it changes
                        // nothing: the results must be the same bytes; nullptr: it does
  int iEstado;
  std::string sAvisos;  // standard error, whole
};

TEST_F(AdvertenciasTest, EachMistakeGivesItsWarningAndTheRunStaysTheSame) {
  const Caso kCasos[] = {
      // Good files say nothing.
      {__LINE__, "", "", "", kSalidaTermino, ""},
      {__LINE__, "", "; a remark\n;iPosW=5;\n   \t\r\n\n;\n", "", kSalidaTermino, ""},
      {__LINE__, "", "\t; an indented remark\r\n \t;iPosW=5;\n\t;\n", "", kSalidaTermino, ""},
      {__LINE__, "", "iPosW = 25 ; remark ; more\niNumInstMin=+2;\niPosX=\t25;\n", "",
       kSalidaTermino, ""},
      {__LINE__, "", "iGeneraSimple=-1;\niGeneraSimple=40;\n", "", kSalidaTermino, ""},
      // Keys the program does not know, with the nearest known key.
      {__LINE__, "", "iNumCiclo=100;\n", "", kSalidaTermino,
       kPre + "27: aviso: clave desconocida \xABiNumCiclo\xBB; \xBFquiso decir iNumCiclos?\n"},
      {__LINE__, "", "iposw=25;\n", "", kSalidaTermino,
       kPre + "27: aviso: clave desconocida \xABiposw\xBB; \xBFquiso decir iPosW?\n"},
      {__LINE__, "", "iPsoW=25;\n", "", kSalidaTermino,
       kPre + "27: aviso: clave desconocida \xABiPsoW\xBB; \xBFquiso decir iPosW?\n"},
      {__LINE__, "", "iPosW\t=1;\n", "", kSalidaTermino,
       kPre + "27: aviso: clave desconocida \xABiPosW?\xBB; \xBFquiso decir iPosW?\n"},
      {__LINE__, "", "iGeneraSimpel=1;\n", "", kSalidaTermino,
       kPre +
           "27: aviso: clave desconocida \xABiGeneraSimpel\xBB; \xBFquiso decir iGeneraSimple?\n"},
      {__LINE__, "", "iColor=5;\n", "", kSalidaTermino,
       kPre + "27: aviso: clave desconocida \xABiColor\xBB: la l\xEDnea no se lee\n"},
      {__LINE__, "", "=5;\n", "", kSalidaTermino,
       kPre + "27: aviso: falta la clave antes de \xAB=\xBB: la l\xEDnea no se lee\n"},
      // Lines without "=" or without ";".
      {__LINE__, "", "iNumCiclos: 100;\n", "", kSalidaTermino,
       kPre + "27: aviso: \xABiNumCiclos:100;\xBB no tiene \xAB=\xBB: la l\xEDnea no se lee; "
              "\xBFquiso decir iNumCiclos=...?\n"},
      {__LINE__, "", "nada;\n", "", kSalidaTermino,
       kPre + "27: aviso: \xABnada;\xBB no tiene \xAB=\xBB: la l\xEDnea no se lee\n"},
      {__LINE__, "", "iPosW=30\n", "", kSalidaTermino,
       kPre + "27: aviso: \xABiPosW=30\xBB no tiene \xAB;\xBB: la l\xEDnea no se lee\n"},
      // The "\r" of a Windows line end is not shown as if the line held it.
      {__LINE__, "", "# comentario\r\n", "", kSalidaTermino,
       kPre + "27: aviso: \xAB# comentario\xBB no tiene \xAB;\xBB: la l\xEDnea no se lee\n"},
      {__LINE__, "", std::string(80, 'x') + "\n", "", kSalidaTermino,
       kPre + "27: aviso: \xAB" + std::string(56, 'x') +
           "...\xBB no tiene \xAB;\xBB: la l\xEDnea no se lee\n"},
      // Numbers with text after their digits, with none, or beyond 32 bits.
      {__LINE__, "", "iNumCiclos=100abc;\n", "iNumCiclos=100;\n", kSalidaTermino,
       kPre + "27: aviso: iNumCiclos=100abc: solo cuentan las cifras del principio, vale 100\n"},
      {__LINE__, "", "iPosW=25.0;\n", "iPosW=25;\n", kSalidaTermino,
       kPre + "27: aviso: iPosW=25.0: solo cuentan las cifras del principio, vale 25\n"},
      {__LINE__, "", "iNumIntentos=abc;\n", "iNumIntentos=0;\n", kSalidaTermino,
       kPre + "27: aviso: iNumIntentos=abc no es un n\xFAmero: vale 0\n"},
      {__LINE__, "", "iNumIntentos=;\n", "iNumIntentos=0;\n", kSalidaTermino,
       kPre + "27: aviso: iNumIntentos no tiene valor: vale 0\n"},
      {__LINE__, "", "iNumIntentos=99999999999;\n", "iNumIntentos=1215752191;\n", kSalidaTermino,
       kPre + "27: aviso: iNumIntentos=99999999999 no cabe en 32 bits: vale 1215752191\n"},
      {__LINE__, "", "iNumIntentos=-2147483649;\n", "iNumIntentos=2147483647;\n", kSalidaTermino,
       kPre + "27: aviso: iNumIntentos=-2147483649 no cabe en 32 bits: vale 2147483647\n"},
      // Keys the file does not name take 0 or nothing.
      {__LINE__, "iNumIntentos", "", "iNumIntentos=0;\n", kSalidaTermino,
       kSinLinea + "falta iNumIntentos: vale 0\n"},
      {__LINE__, "iPosibSet", "", "iPosibSet=0;\n", kSalidaTermino,
       kSinLinea + "falta iPosibSet: vale 0\n"},
      {__LINE__, "iNumCiclos", "", nullptr, kSalidaTermino,
       kSinLinea + "falta iNumCiclos: vale 0\n" + kSinLinea +
           "iNumCiclos es 0: todo programa falla (no puede visitar ning\xFAn gen)\n"},
      {__LINE__, "sSalidas", "", nullptr, kSalidaAjustes,
       kSinLinea + "falta sSalidas: queda vac\xEDo\n"
                   "tazel12: Tazel12.ini: sSalidas tiene 0 valores, menos que los 5 de sEntrada\n"},
      // Series: a value after the last comma, a field that is no number, a
      // tab, no input at all.
      // A tail longer than any field is no field either, and says so.
      {__LINE__, "", "sEntrada=1,2,3,4,5," + std::string(40, '9') + ";\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sEntrada: el texto tras la \xFAltima coma no se lee; termine cada "
              "valor con \xAB,\xBB\n"},
      {__LINE__, "", "sEntrada=1,2,3,4,5;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sEntrada: \xAB"
              "5\xBB va tras la \xFAltima coma y no se lee; termine cada "
              "valor con \xAB,\xBB\n"},
      {__LINE__, "", "sSalidas=3,5,x,9,11,1.5z,;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sSalidas: \xABx\xBB no es un n\xFAmero: vale 0\n" + kPre +
           "27: aviso: sSalidas: \xAB"
           "1.5z\xBB no es solo un n\xFAmero: vale 1.5\n"},
      {__LINE__, "", "sSalidas=3,,5,7,9,11,13,;\n", nullptr, kSalidaTermino, ""},
      {__LINE__, "", "sEntrada=1\t2\t3\t4\t5,;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sEntrada tiene un tabulador: separe los valores con \xAB,\xBB\n"},
      // Spaces are removed: around the commas that is layout, inside a value
      // it joins two numbers.
      {__LINE__, "", "sEntrada= 1 , 2 ,3 ,4, 5 ,;\n", "", kSalidaTermino, ""},
      {__LINE__, "", "sEntrada=1 2 3 4 5,;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sEntrada: \xAB"
              "1 2 3 4 5\xBB se lee como 12345: los espacios se quitan; separe los valores "
              "con \xAB,\xBB\n"},
      {__LINE__, "", "sSalidas=3,5,7, 9 ,1 1,;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sSalidas: \xAB"
              "1 1\xBB se lee como 11: los espacios se quitan; separe los valores con \xAB,\xBB\n"},
      {__LINE__, "", "sEntrada=1,2,3,4,5, 6 7;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sEntrada: \xAB"
              "67\xBB va tras la \xFAltima coma y no se lee; termine cada valor con \xAB,\xBB\n"},
      {__LINE__, "", "sArchResult=resul tados.txt;\n", "sArchResult=resultados.txt;\n",
       kSalidaTermino,
       kPre + "27: aviso: sArchResult: los espacios se quitan: los resultados van a "
              "\xABresultados.txt\xBB\n"},
      {__LINE__, "", "sArchResult = resultados.txt ; remark\n", "", kSalidaTermino, ""},
      {__LINE__, "", "sEntrada=;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: sEntrada no tiene valores: no hay muestras que aproximar\n"},
      // A cycle limit of 0 and percentages beyond 100.
      {__LINE__, "", "iNumCiclos=0;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: iNumCiclos es 0: todo programa falla (no puede visitar ning\xFAn gen)\n"},
      {__LINE__, "", "iPosibIf=150;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: iPosibIf=150 pasa de 100: todo gen nuevo de variables distintas ser\xE1 "
              "un salto\n"},
      {__LINE__, "", "iPosibSet=150;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: iPosibSet=150 pasa de 100 (es un porcentaje; solo se imprime)\n"},
      {__LINE__, "", "iPosX=80;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: iPosW + iPosX + iPosY suman 130, m\xE1s de 100: Y y Z nunca salen "
              "(W 25 %, X 75 %)\n"},
      // The line named is the one that takes the sum past 100: here iPosX.
      {__LINE__, "", "iPosW=80;\n", nullptr, kSalidaTermino,
       kPre + "4: aviso: iPosW + iPosX + iPosY suman 130, m\xE1s de 100: Y y Z nunca salen "
              "(W 80 %, X 20 %)\n"},
      {__LINE__, "", "iPosY=60;\n", nullptr, kSalidaTermino,
       kPre + "27: aviso: iPosW + iPosX + iPosY suman 110, m\xE1s de 100: Z nunca sale "
              "(W 25 %, X 25 %, Y 50 %)\n"},
      {__LINE__, "iPosW", "iPosW=150;\n", nullptr, kSalidaTermino,
       kPre + "26: aviso: iPosW + iPosX + iPosY suman 200, m\xE1s de 100: X, Y y Z nunca salen "
              "(W 100 %)\n"},
      // -1 is 4294967295, and the generator's sums wrap in 32 bits.
      {__LINE__, "", "iPosW=2;\niPosX=-1;\n", nullptr, kSalidaTermino,
       kPre + "28: aviso: iPosW + iPosX + iPosY suman 4294967322, m\xE1s de 100: X nunca sale "
              "(W 2 %, Y 24 %, Z 74 %)\n"},
      {__LINE__, "", "iPosIg=90;\n", nullptr, kSalidaTermino,
       kPre +
           "8: aviso: iPosIg + iPosMay + iPosMen suman 140, m\xE1s de 100: \xAB<\xBB y \xAB!\xBB "
           "nunca salen (\xAB=\xBB 90 %, \xAB>\xBB 10 %)\n"},
      {__LINE__, "", "iPosZ=150;\niPosDif=101;\n", nullptr, kSalidaTermino,
       kPre +
           "27: aviso: iPosZ=150 pasa de 100 (solo se imprime: Z sale lo que dejan las otras)\n" +
           kPre +
           "28: aviso: iPosDif=101 pasa de 100 (solo se imprime: \xAB!\xBB sale lo que dejan "
           "los otros)\n"},
      // Warnings come before a refusal, which they may explain.
      {__LINE__, "", "iPosibN=4O;\n", nullptr, kSalidaAjustes,
       kPre + "27: aviso: iPosibN=4O: solo cuentan las cifras del principio, vale 4\n"
              "tazel12: Tazel12.ini: iPosibX + iPosibP + iPosibN deben sumar 100 (suman 64)\n"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const std::string sAjustes = Ajustes(c.sQuitar, c.sExtra);
    const Corrida o = Correr(sAjustes);
    EXPECT_EQ(o.sError, c.sAvisos);
    EXPECT_EQ(o.sSalida, "");
    EXPECT_EQ(o.iEstado, c.iEstado);
    EXPECT_EQ(o.bResultados, o.iEstado == kSalidaTermino);
    if (c.sLimpio) {
      const Corrida oLimpia = Correr(Ajustes(c.sQuitar, c.sLimpio));
      EXPECT_EQ(oLimpia.sError, "");
      EXPECT_EQ(oLimpia.iEstado, o.iEstado);
      EXPECT_TRUE(o.sResultados == oLimpia.sResultados) << "the results differ";
      EXPECT_NE(o.sResultados.find("TERMINO"), std::string::npos);
    }

    // --estricto: the same lines, then the refusal, and nothing written; a
    // file without warnings runs as before.
    const Corrida oEstricta = Correr(sAjustes, true);
    const auto iAvisos = std::count(c.sAvisos.begin(), c.sAvisos.end(), '\n');
    if (c.sAvisos.empty()) {
      EXPECT_EQ(oEstricta.iEstado, o.iEstado);
      EXPECT_EQ(oEstricta.sResultados, o.sResultados);
    } else if (o.iEstado == kSalidaAjustes) {
      EXPECT_EQ(oEstricta.sError, c.sAvisos);
      EXPECT_EQ(oEstricta.iEstado, kSalidaAjustes);
    } else {
      EXPECT_EQ(oEstricta.sError, c.sAvisos + "tazel12: --estricto: " + std::to_string(iAvisos) +
                                      (iAvisos == 1 ? " aviso" : " avisos") +
                                      " sobre Tazel12.ini; no se busca nada\n");
      EXPECT_EQ(oEstricta.iEstado, kSalidaAjustes);
      EXPECT_FALSE(oEstricta.bResultados);
    }
  }
}

// A results file name that is not the one the line seems to give: a remark
// that holds a ";" stays in the value, and quotes are part of the name. The
// run goes on, and its results go where the name says.
TEST_F(AdvertenciasTest, AResultsFileNameNotAsItLooksIsWarnedAbout) {
  struct Nombre {
    int iLinea;
    const char* sLinea;
    const char* sArchivo;  // where the results go
    std::string sAviso;
  };
  const Nombre kCasos[] = {
      {__LINE__, "sArchResult=resultados.txt ; old ; note\n", "resultados.txt;old",
       "sArchResult=resultados.txt;old lleva un \xAB;\xBB: un comentario con \xAB;\xBB queda en "
       "el nombre"},
      {__LINE__, "sArchResult=\"resultados.txt\";\n", "\"resultados.txt\"",
       "sArchResult=\"resultados.txt\": las comillas son parte del nombre; escr\xED"
       "balo sin ellas"},
      {__LINE__, "sArchResult='resultados.txt';\n", "'resultados.txt'",
       "sArchResult='resultados.txt': las comillas son parte del nombre; escr\xED"
       "balo sin ellas"},
  };
  const Corrida oBase = Correr(Ajustes("", ""));
  for (const Nombre& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Corrida o = Correr(Ajustes("sArchResult", c.sLinea));
    EXPECT_EQ(o.iEstado, kSalidaTermino);
    EXPECT_EQ(o.sError, kPre + "26: aviso: " + c.sAviso + "\n");
    EXPECT_TRUE(archivos::LeerArchivo(c.sArchivo) == oBase.sResultados);
  }
}

// The mark that some editors put before the first line is never skipped: a
// setting on that line is not read, and the warning names the mark rather
// than a key that looks right. Before a remark it changes nothing.
TEST_F(AdvertenciasTest, AnEncodingMarkBeforeTheFirstLineIsNamed) {
  const std::string kBom = "\xEF\xBB\xBF";
  const std::string sBase = Ajustes("", "");
  std::string sUtf16 = "\xFF\xFE";
  for (char c : sBase) sUtf16 += std::string(1, c) + '\0';
  struct Marca {
    int iLinea;
    std::string sAjustes;
    int iEstado;
    std::string sPrincipio;  // the start of standard error
    bool bIgual;             // the results are those of the base settings
  };
  const Marca kCasos[] = {
      {__LINE__, kBom + "; a remark\r\n" + sBase, kSalidaTermino, "", true},
      {__LINE__, kBom + "\r\n" + sBase, kSalidaTermino, "", true},
      {__LINE__, kBom + "  ;iPosW=5;\n" + sBase, kSalidaTermino, "", true},
      {__LINE__, kBom + "iPosibIf = 30 ;\r\n" + Ajustes("iPosibIf", ""), kSalidaTermino,
       kPre + "1: aviso: el archivo empieza con la marca BOM de UTF-8: \xABiPosibIf = 30 ;\xBB no "
              "se lee; gu\xE1rdelo sin BOM\n" +
           kSinLinea + "falta iPosibIf: vale 0\n",
       false},
      {__LINE__, kBom + "iPosibIf=30\n" + sBase, kSalidaTermino,
       kPre + "1: aviso: el archivo empieza con la marca BOM de UTF-8: \xABiPosibIf=30\xBB no se "
              "lee; gu\xE1rdelo sin BOM\n",
       true},
      {__LINE__, sUtf16, kSalidaAjustes,
       kPre + "1: aviso: el archivo est\xE1 en UTF-16: no se lee ninguna l\xEDnea; gu\xE1rdelo en "
              "UTF-8 o Latin-1\n" +
           kSinLinea + "falta iPosibIf: vale 0\n",
       false},
  };
  const Corrida oBase = Correr(sBase);
  ASSERT_EQ(oBase.sError, "");
  for (const Marca& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Corrida o = Correr(c.sAjustes);
    EXPECT_EQ(o.iEstado, c.iEstado);
    EXPECT_EQ(o.sError.substr(0, c.sPrincipio.size()), c.sPrincipio);
    if (c.sPrincipio.empty()) {
      EXPECT_EQ(o.sError, "");
    }
    // No line is warned about but the first.
    EXPECT_EQ(o.sError.find(kPre, 1), std::string::npos) << o.sError;
    if (c.bIgual) {
      EXPECT_TRUE(o.sResultados == oBase.sResultados) << "the results differ";
    }
  }
}

// Every settings file that comes with the program is free of warnings.
TEST_F(AdvertenciasTest, ShippedSettingsGiveNoWarning) {
  std::vector<fs::path> aArchivos;
  for (const char* sCarpeta : {TAZEL12_DATOS, TAZEL12_DATOS "/../../examples"})
    for (const auto& e : fs::recursive_directory_iterator(sCarpeta))
      if (e.path().extension() == ".ini") aArchivos.push_back(e.path());
  ASSERT_GE(aArchivos.size(), 8u);
  for (const auto& oArchivo : aArchivos) {
    SCOPED_TRACE(oArchivo.string());
    Parametros p{};
    Avisos oAvisos{nullptr, 0, {}};
    ASSERT_EQ(p.Leer(oArchivo.c_str(), &oAvisos), Lectura::kCorrecta);
    p.Advertir(oAvisos);
    EXPECT_EQ(oAvisos.iNumAvisos, 0u);
    for (std::uint32_t l : oAvisos.aLineaClave) EXPECT_GT(l, 0u);
  }
}

// A results file that is the settings file, however it is named, or a
// folder: refused before anything is written, the settings file untouched.
TEST_F(AdvertenciasTest, ResultsFileThatIsTheSettingsFileOrAFolderIsRefused) {
  const std::string sCarpeta = oDirectorio.filename().string();
  fs::create_directory("carpeta");
  fs::create_directory("sub");
  const std::string kPropio =
      " es el propio Tazel12.ini: los resultados lo estropear\xED"
      "an; nombre otro archivo\n";
  const std::string kCarpeta = " es una carpeta: nombre un archivo\n";
  struct Rechazo {
    int iLinea;
    std::string sArchResult;
    const std::string& sQue;  // what the message says after the name
  };
  const Rechazo kCasos[] = {
      {__LINE__, "Tazel12.ini", kPropio},
      {__LINE__, "./Tazel12.ini", kPropio},
      {__LINE__, "sub/../Tazel12.ini", kPropio},
      {__LINE__, "../" + sCarpeta + "/Tazel12.ini", kPropio},
      {__LINE__, "duro.txt", kPropio},    // a hard link
      {__LINE__, "enlace.txt", kPropio},  // a symbolic link
      {__LINE__, "sub/enlace.txt", kPropio},
      {__LINE__, "carpeta", kCarpeta},
      {__LINE__, "carpeta/", kCarpeta},
      {__LINE__, ".", kCarpeta},
      {__LINE__, "enlace_carpeta", kCarpeta},
  };
  for (const Rechazo& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const std::string sAjustes = Ajustes("sArchResult", "sArchResult=" + c.sArchResult + ";\n");
    {
      std::ofstream f(kArchivoAjustes, std::ios::binary | std::ios::trunc);
      f << sAjustes;
    }
    fs::remove("duro.txt");
    fs::remove("enlace.txt");
    fs::remove("sub/enlace.txt");
    fs::remove("enlace_carpeta");
    ASSERT_EQ(::link(kArchivoAjustes, "duro.txt"), 0);
    fs::create_symlink(kArchivoAjustes, "enlace.txt");
    fs::create_symlink("../Tazel12.ini", "sub/enlace.txt");
    fs::create_directory_symlink("carpeta", "enlace_carpeta");
    testing::internal::CaptureStderr();
    const int iSalida = Tazel12();
    const std::string sError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(iSalida, kSalidaAjustes);
    EXPECT_EQ(sError, kPre + "26: sArchResult=" + c.sArchResult + c.sQue);
    EXPECT_EQ(archivos::LeerArchivo(kArchivoAjustes), sAjustes);
    EXPECT_TRUE(fs::is_empty("carpeta"));
  }

  // A link to another file is that file: the run appends to it.
  { std::ofstream("otro.txt", std::ios::binary) << "previo\n"; }
  fs::create_symlink("otro.txt", "a_otro.txt");
  const Corrida o = Correr(Ajustes("sArchResult", "sArchResult=a_otro.txt;\n"));
  EXPECT_EQ(o.iEstado, kSalidaTermino);
  EXPECT_EQ(o.sError, "");
  EXPECT_EQ(archivos::LeerArchivo("otro.txt").rfind("previo\nTAZEL12. Mejoras. \n", 0), 0u);
}

}  // namespace
