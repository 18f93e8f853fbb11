// tazel12-grafico: the last run of a results file read back, its programs run
// again, the SVG picture drawn from them, and the command's refusals.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "candidates/Azar.h"
#include "grafico/Grafico.h"
#include "run/Busqueda.h"
#include "run/Mensaje.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Procesos.h"
#include "tests/apoyo/Texto.h"

namespace {

using corrida::Cambios;
using corrida::kEjemplo;
using archivos::EscribirArchivo;
using archivos::LeerArchivo;

using corrida::g_iReloj;
using corrida::kComienzo;
using corrida::RelojQueAvanza;


// A step over 1..6 that no single expression fits, so the best of the run is
// a program of several genes.
const Cambios kEscalon = {
    {"sEntrada", "1,2,3,4,5,6,"}, {"sSalidas", "1,1,1,4,5,6,"},
    {"iGeneraSimple", "200"}, {"iMutaSimple", "200"}, {"iGeneraAzar", "2000"},
    {"iMutaTodoGen", "1500"}, {"iMutaParcGen", "1500"}, {"iNumInstMax", "8"},
    {"iPosibIf", "40"},       {"iPosW", "0"},          {"iPosX", "50"},
    {"iPosY", "50"},          {"iPosZ", "0"},
};

// Targets no program gets within 999999 of: the run logs no improvement.
const Cambios kInalcanzable = {{"sSalidas", "1e30,1e30,1e30,1e30,1e30,"}, {"iGeneraSimple", "30"},
                               {"iMutaSimple", "30"},   {"iGeneraAzar", "30"}};

std::string Datos(const char* sArchivo) { return LeerArchivo(std::string(TAZEL12_DATOS) + "/" + sArchivo); }

// The last occurrence of sDe in s changed to sA; the text must hold it.
std::string Cambiar(std::string s, const std::string& sDe, const std::string& sA) {
  const std::size_t i = s.rfind(sDe);
  EXPECT_NE(i, std::string::npos) << sDe;
  if (i != std::string::npos) s.replace(i, sDe.size(), sA);
  return s;
}


// ------------------------------------------------ the test's own reading

struct Entrada {
  std::uint32_t iFase;
  std::uint32_t iIntento;
  std::string sAprox;
  std::vector<std::string> aGenes;  // gene lines of its listing
};

// The improvements of the last run, each with the phase of the banner
// before it, found by plain text matching.
std::vector<Entrada> EntradasDeLaUltima(const std::string& s) {
  const std::vector<std::string> kBanderas = {
      "================ SIMPLE EXPRESION ================", "================ MUTA SIMPLE ================",
      "================ ALEATORIO ================", "================ MUTANDO GENES ================",
      "================ SUTIL ================"};
  const auto aTodas = texto::Lineas(s, true);
  std::size_t iInicio = 0;
  for (std::size_t i = 0; i < aTodas.size(); ++i)
    if (aTodas[i] == "TAZEL12. Mejoras. ") iInicio = i;
  std::vector<Entrada> v;
  std::uint32_t iFase = 0;
  const std::string kPrefijo = "Intento: [", kMedio = "]  Aproximaci\xF3n: [";
  for (std::size_t i = iInicio; i < aTodas.size(); ++i) {
    const std::string& l = aTodas[i];
    for (std::size_t f = 0; f < kBanderas.size(); ++f)
      if (l == kBanderas[f]) iFase = static_cast<std::uint32_t>(f + 1);
    if (l.rfind(kPrefijo, 0) != 0) continue;
    const std::size_t iMedio = l.find(kMedio);
    Entrada e;
    e.iFase = iFase;
    e.iIntento = static_cast<std::uint32_t>(std::stoul(l.substr(kPrefijo.size(), iMedio - kPrefijo.size())));
    e.sAprox = l.substr(iMedio + kMedio.size(), l.size() - iMedio - kMedio.size() - 1);
    for (std::size_t j = i + 4; j < aTodas.size() && aTodas[j] != "return Y;"; ++j)
      e.aGenes.push_back(aTodas[j]);
    v.push_back(e);
  }
  return v;
}

std::string ConSeisDecimales(float f) {
  char s[64];
  std::snprintf(s, sizeof s, "%f", static_cast<double>(f));
  return s;
}

// ------------------------------------------------ reading the picture

std::size_t Contar(const std::string& s, const std::string& sQue) {
  std::size_t n = 0;
  for (std::size_t i = s.find(sQue); i != std::string::npos; i = s.find(sQue, i + 1)) ++n;
  return n;
}

struct Punto {
  double x, y;
};

// Where the marks of one class are drawn: <g class="C" transform="translate(x y)">.
std::vector<Punto> Marcas(const std::string& s, const std::string& sClase) {
  std::vector<Punto> v;
  const std::string sQue = "<g class=\"" + sClase + "\" transform=\"translate(";
  for (std::size_t i = s.find(sQue); i != std::string::npos; i = s.find(sQue, i + 1)) {
    Punto p{};
    EXPECT_EQ(std::sscanf(s.c_str() + i + sQue.size(), "%lf %lf", &p.x, &p.y), 2);
    v.push_back(p);
  }
  return v;
}

// The value of an attribute in the first tag that starts with sEtiqueta.
std::string Atributo(const std::string& s, const std::string& sEtiqueta, const std::string& sNombre,
                     std::size_t iDesde = 0) {
  const std::size_t i = s.find(sEtiqueta, iDesde);
  if (i == std::string::npos) return "";
  const std::size_t iFin = s.find('>', i);
  const std::size_t a = s.find(" " + sNombre + "=\"", i);
  if (a == std::string::npos || a > iFin) return "";
  const std::size_t b = a + sNombre.size() + 3;
  return s.substr(b, s.find('"', b) - b);
}

// The y axis labels of the upper panel, as numbers.
std::vector<double> MarcasEjeY(const std::string& s) {
  std::vector<double> v;
  const std::string sArea = "<rect class=\"area\"";
  const double dFondo = std::stod(Atributo(s, sArea, "y")) + std::stod(Atributo(s, sArea, "height"));
  const std::string sQue = "text-anchor=\"end\" font-size=\"12\">";
  for (std::size_t i = s.find(sQue); i != std::string::npos; i = s.find(sQue, i + 1)) {
    const std::size_t iTag = s.rfind("<text ", i);
    const double y = std::stod(Atributo(s, "<text ", "y", iTag));
    if (y < dFondo + 10) v.push_back(std::stod(s.substr(i + sQue.size())));
  }
  return v;
}

struct Orden {
  char cLetra;
  std::vector<double> aNumeros;
};

// The commands of a path's d text.
std::vector<Orden> Ordenes(const std::string& d) {
  std::vector<Orden> v;
  std::stringstream ss(d);
  for (std::string t; ss >> t;) {
    if (std::isalpha(static_cast<unsigned char>(t[0]))) {
      v.push_back({t[0], {}});
      t.erase(0, 1);
      if (t.empty()) continue;
    }
    if (v.empty()) {
      ADD_FAILURE() << "the path starts with a number: " << d;
      return v;
    }
    v.back().aNumeros.push_back(std::stod(t));
  }
  return v;
}

struct Rect {
  double x0, y0, x1, y1;
  bool Contiene(double x, double y, double dHolgura = 0) const {
    return x >= x0 - dHolgura && x <= x1 + dHolgura && y >= y0 - dHolgura && y <= y1 + dHolgura;
  }
};

// The first rectangle at or after each place where sDonde stands, in the
// order of the picture.
std::vector<Rect> Rectangulos(const std::string& s, const std::string& sDonde) {
  std::vector<Rect> v;
  for (std::size_t i = s.find(sDonde); i != std::string::npos; i = s.find(sDonde, i + 1)) {
    const std::size_t r = s.find("<rect ", i);
    const double x = std::stod(Atributo(s, "<rect ", "x", r)), y = std::stod(Atributo(s, "<rect ", "y", r));
    v.push_back({x, y, x + std::stod(Atributo(s, "<rect ", "width", r)),
                 y + std::stod(Atributo(s, "<rect ", "height", r))});
  }
  return v;
}

// The plot areas: the samples' panel, then the improvements' one.
std::vector<Rect> Areas(const std::string& s) { return Rectangulos(s, "<rect class=\"area\""); }

// The picture's own coordinates, from its viewBox.
Rect Lienzo(const std::string& s) {
  Rect r{};
  EXPECT_EQ(std::sscanf(Atributo(s, "<svg ", "viewBox").c_str(), "%lf %lf %lf %lf", &r.x0, &r.y0, &r.x1, &r.y1), 4);
  return r;
}

bool HayXmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

// ------------------------------------------------ results files of real runs

struct Origen {
  int iLinea;
  const char* sQue;
  std::vector<Cambios> aCorridas;       // runs made here, one after another, into one file
  std::vector<const char*> aGuardados;  // stored results files appended after them
  std::string (*pfRetocar)(std::string);  // a change to the whole text, or nullptr
  // What the last run in the file holds.
  const char* sEntrada;
  const char* sSalidas;
  std::uint32_t iMuestras;
  std::uint32_t iNumCiclos;
  std::uint32_t aLongitudes[6];
  std::uint32_t iUltimaFase;
  bool bTerminada;
  std::uint32_t iGenesMin, iGenesMax;  // genes of the best program
  bool bGoto;                          // the best program holds a jump
};

const Origen kOrigenes[] = {
    {__LINE__, "example run: one expression", {{}}, {}, nullptr,
     "1,2,3,4,5,", "3,5,7,9,11,", 5, 100, {0, 500, 500, 500, 500, 500}, 3, true, 1, 1, false},
    {__LINE__, "stored reference run: genes with jumps", {}, {"corrida_referencia.txt"}, nullptr,
     "-10,-9,-8,-7,-6,-5,-4,-3,-2,-1,0,1,2,3,4,5,6,7,8,9,",
     "9090,5904,3640,2100,1110,520,204,60,10,0,0,4,30,120,340,780,1554,2800,4680,7380,", 20, 100,
     {0, 3000, 3000, 5000, 5000, 5000}, 5, true, 2, 20, true},
    {__LINE__, "two runs in one file: the step is the last", {{}, kEscalon}, {}, nullptr,
     "1,2,3,4,5,6,", "1,1,1,4,5,6,", 6, 100, {0, 200, 200, 2000, 1500, 1500}, 5, true, 2, 7, false},
    {__LINE__, "two stored runs appended: the example is the last", {},
     {"corrida_escalon.txt", "corrida_ejemplo.txt"}, nullptr, "1,2,3,4,5,", "3,5,7,9,11,", 5, 100,
     {0, 50, 50, 3000, 3000, 3000}, 5, true, 2, 9, false},
    {__LINE__, "empty series", {{{"sEntrada", ""}, {"sSalidas", ""}, {"iGeneraSimple", "20"},
                                 {"iMutaSimple", "20"}, {"iGeneraAzar", "20"}}},
     {}, nullptr, "", "", 0, 100, {0, 20, 20, 20, 500, 500}, 3, true, 1, 1, false},
    {__LINE__, "more targets than inputs", {{{"sSalidas", "3,5,7,9,11,1e30,"}, {"iGeneraSimple", "300"}}},
     {}, nullptr, "1,2,3,4,5,", "3,5,7,9,11,1e30,", 5, 100, {0, 300, 500, 500, 500, 500}, 3, true, 1, 1,
     false},
    {__LINE__, "run still going: no TERMINO yet", {}, {"corrida_ejemplo.txt"},
     [](std::string s) { return s.substr(0, s.find("Fecha: Sun Mar 05 14:05:24 2000")); },
     "1,2,3,4,5,", "3,5,7,9,11,", 5, 100, {0, 50, 50, 3000, 3000, 3000}, 4, false, 2, 9, false},
    {__LINE__, "CRLF line ends", {}, {"corrida_referencia.txt"},
     [](std::string s) {
       std::string r;
       for (const char c : s) r += c == '\n' ? std::string("\r\n") : std::string(1, c);
       return r;
     },
     "-10,-9,-8,-7,-6,-5,-4,-3,-2,-1,0,1,2,3,4,5,6,7,8,9,",
     "9090,5904,3640,2100,1110,520,204,60,10,0,0,4,30,120,340,780,1554,2800,4680,7380,", 20, 100,
     {0, 3000, 3000, 5000, 5000, 5000}, 5, true, 2, 20, true},
};

class GraficoTest : public corrida::CorridaTest {
 protected:
  GraficoTest() : CorridaTest("grafico", RelojQueAvanza) {}

  // The example settings with some keys changed (the last line of a key wins).
  static void EscribirAjustes(const Cambios& oCambios) {
    corrida::EscribirAjustes("Tazel12.ini", kEjemplo, oCambios);
  }

  // One whole run of the search, appended to resultados.txt in the working folder.
  static void Correr(const Cambios& oCambios) {
    EscribirAjustes(oCambios);
    g_iReloj = kComienzo;
    ASSERT_EQ(Tazel12(), kSalidaTermino);
  }

  // The results file of one origin. Runs repeat exactly, so each is made
  // once in the test binary.
  static std::string Resultados(const Origen& o) {
    static std::map<int, std::string> oHechos;
    auto it = oHechos.find(o.iLinea);
    if (it != oHechos.end()) return it->second;
    const auto oAqui = std::filesystem::current_path();
    const auto oCarpeta = oAqui / ("origen-" + std::to_string(o.iLinea));
    std::filesystem::create_directory(oCarpeta);
    std::filesystem::current_path(oCarpeta);
    for (const auto& c : o.aCorridas) Correr(c);
    std::string s = LeerArchivo("resultados.txt");
    std::filesystem::current_path(oAqui);
    std::filesystem::remove_all(oCarpeta);
    for (const char* g : o.aGuardados) s += Datos(g);
    if (o.pfRetocar) s = o.pfRetocar(s);
    if (::testing::Test::HasFatalFailure()) return s;
    return oHechos[o.iLinea] = s;
  }

  // The command, in this process; its error stream comes back in sError.
  static int Principal(const std::vector<std::string>& aArgumentos, std::string& sError) {
    std::vector<const char*> v = {"tazel12-grafico"};
    for (const auto& a : aArgumentos) v.push_back(a.c_str());
    std::FILE* pSalida = std::tmpfile();
    std::FILE* pError = std::tmpfile();
    const int i = grafico::Principal(static_cast<int>(v.size()), v.data(), pSalida, pError);
    sError = archivos::LeerFlujo(pError);
    std::fclose(pSalida);
    std::fclose(pError);
    return i;
  }

  // The picture of a results text, written by the command as sArchivo.svg.
  static std::string Dibujar(const std::string& sTexto, const std::string& sArchivo = "corrida.txt") {
    EscribirArchivo(sArchivo, sTexto);
    std::string sError;
    EXPECT_EQ(Principal({sArchivo, sArchivo + ".svg"}, sError), grafico::kBien) << sError;
    EXPECT_EQ(sError, "");
    return LeerArchivo(sArchivo + ".svg");
  }
};

TEST_F(GraficoTest, ReadsTheLastRunOfRealResultsFiles) {
  for (const auto& o : kOrigenes) {
    SCOPED_TRACE(std::to_string(o.iLinea) + ": " + o.sQue);
    const std::string s = Resultados(o);
    grafico::Corrida c;
    std::string sMotivo;
    ASSERT_EQ(grafico::LeerCorrida(s, c, sMotivo), grafico::kBien) << sMotivo;
    EXPECT_EQ(c.sEntrada, o.sEntrada);
    EXPECT_EQ(c.sSalidas, o.sSalidas);
    EXPECT_EQ(c.oEntrada.iNumValores, o.iMuestras);
    EXPECT_EQ(c.iNumCiclos, o.iNumCiclos);
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(c.aLongitudes[f], o.aLongitudes[f]) << "phase " << f;
    EXPECT_EQ(c.iUltimaFase, o.iUltimaFase);
    EXPECT_EQ(c.bTerminada, o.bTerminada);

    const auto aEsperadas = EntradasDeLaUltima(s);
    ASSERT_FALSE(aEsperadas.empty());
    ASSERT_EQ(c.aMejoras.size(), aEsperadas.size());
    for (std::size_t i = 0; i < aEsperadas.size(); ++i) {
      SCOPED_TRACE("improvement " + std::to_string(i + 1));
      const auto& m = c.aMejoras[i];
      EXPECT_EQ(m.iFase, aEsperadas[i].iFase);
      EXPECT_EQ(m.iIntento, aEsperadas[i].iIntento);
      EXPECT_EQ(m.sAprox, aEsperadas[i].sAprox);
      EXPECT_EQ(ConSeisDecimales(static_cast<float>(m.dAprox)), m.sAprox);
      EXPECT_EQ(m.iPasada, grafico::Pasada(c.aLongitudes, m.iFase, m.iIntento));
      if (i > 0) {
        EXPECT_GT(m.iPasada, c.aMejoras[i - 1].iPasada);
        EXPECT_LT(m.dAprox, c.aMejoras[i - 1].dAprox);
      }
    }
    const auto& aListado = c.aMejoras.back().aListado;
    EXPECT_EQ(aListado, aEsperadas.back().aGenes);
    for (std::size_t i = 0; i < aEsperadas.size(); ++i) {
      EXPECT_EQ(c.aMejoras[i].aListado, aEsperadas[i].aGenes) << "improvement " << i + 1;
      EXPECT_EQ(c.aMejoras[i].sFalla, "") << "improvement " << i + 1;
    }
    EXPECT_GE(aListado.size(), o.iGenesMin);
    EXPECT_LE(aListado.size(), o.iGenesMax);
    EXPECT_EQ(std::any_of(aListado.begin(), aListado.end(),
                          [](const std::string& l) { return l.find(") goto ") != std::string::npos; }),
              o.bGoto);
  }
}

// Two runs that append to one file at once mix their entries; the reader
// says so rather than give one run's program as the other's.
TEST_F(GraficoTest, EntriesOfTwoRunsAtOnceAreRefused) {
  const std::string s = Resultados(kOrigenes[0]);
  const std::size_t iEntradas = s.find("Fecha: ");
  ASSERT_NE(iEntradas, std::string::npos);
  const std::string sCabecera = s.substr(0, iEntradas), sEntradas = s.substr(iEntradas);
  // The entries up to the first improvement (a date and a banner), and the
  // first two improvements, each with its listing.
  const std::size_t iPrimera = sEntradas.find("Intento: ");
  const std::size_t iSegunda = sEntradas.find("Intento: ", iPrimera + 1);
  const std::size_t iTercera = sEntradas.find("Intento: ", iSegunda + 1);
  ASSERT_NE(iTercera, std::string::npos) << "the run needs three improvements";
  const std::string sInicio = sEntradas.substr(0, iPrimera);
  const std::string sMejora1 = sEntradas.substr(iPrimera, iSegunda - iPrimera);
  const std::string sMejora2 = sEntradas.substr(iSegunda, iTercera - iSegunda);
  struct Caso {
    int iLinea;
    std::string sTexto;
    const char* sQue;  // nullptr: it reads
  };
  const Caso kCasos[] = {
      // Both headers first, then the entries of both.
      {__LINE__, sCabecera + sCabecera + sEntradas + sEntradas, "sigue al fin de la corrida"},
      {__LINE__, sCabecera + sCabecera + sInicio + sMejora1 + sInicio + sMejora1,
       "vuelve a una fase ya empezada"},
      {__LINE__, sCabecera + sInicio + sMejora1 + sMejora2 + sMejora1,
       "es peor que la mejora anterior"},
      // An improvement whose fitness prints as the one before it is no rise.
      {__LINE__, sCabecera + sInicio + sMejora1 + sMejora1, nullptr},
      // One run after the other is no mix.
      {__LINE__, s + s, nullptr},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    grafico::Corrida o;
    std::string sMotivo;
    const int iLeida = grafico::LeerCorrida(c.sTexto, o, sMotivo);
    if (!c.sQue) {
      EXPECT_EQ(iLeida, grafico::kBien) << sMotivo;
      continue;
    }
    EXPECT_EQ(iLeida, grafico::kNoEsResultados);
    EXPECT_EQ(sMotivo.rfind("mezcla en su \xFAltima corrida las entradas de dos corridas", 0), 0u)
        << sMotivo;
    EXPECT_NE(sMotivo.find(c.sQue), std::string::npos) << sMotivo;
  }
}

// A run killed in the middle of a line leaves it cut, and the next run's
// header follows on that line: each run still reads as itself.
TEST_F(GraficoTest, ARunAppendedAfterACutLineIsARunOfItsOwn) {
  const std::string s = Resultados(kOrigenes[0]);
  const std::size_t iGen = s.rfind("\n1: ");
  ASSERT_NE(iGen, std::string::npos);
  const std::string sTexto = s.substr(0, iGen + 5) + s;
  grafico::Corrida oSola, oUltima, oCortada;
  std::string sMotivo;
  ASSERT_EQ(grafico::LeerCorrida(s, oSola, sMotivo), grafico::kBien) << sMotivo;
  ASSERT_EQ(grafico::LeerCorrida(sTexto, oUltima, sMotivo), grafico::kBien) << sMotivo;
  EXPECT_EQ(oUltima.iCorridas, 2u);
  ASSERT_EQ(oUltima.aMejoras.size(), oSola.aMejoras.size());
  EXPECT_EQ(oUltima.aMejoras.back().aListado, oSola.aMejoras.back().aListado);
  ASSERT_EQ(grafico::LeerCorrida(sTexto, oCortada, sMotivo, 1), grafico::kBien) << sMotivo;
  ASSERT_FALSE(oCortada.aMejoras.empty());
  EXPECT_NE(oCortada.aMejoras.back().sFalla, "");
  EXPECT_FALSE(oCortada.bTerminada);
}

TEST_F(GraficoTest, EveryLoggedProgramGivesItsLoggedFitnessAgain) {
  for (const auto& o : kOrigenes) {
    SCOPED_TRACE(std::to_string(o.iLinea) + ": " + o.sQue);
    const std::string s = Resultados(o);
    grafico::Corrida c;
    std::string sMotivo;
    ASSERT_EQ(grafico::LeerCorrida(s, c, sMotivo), grafico::kBien) << sMotivo;
    std::vector<Gen> aGenes;
    ASSERT_EQ(grafico::GenesDe(c, c.aMejoras.size() - 1, aGenes, sMotivo), grafico::kBien) << sMotivo;
    ASSERT_EQ(aGenes.size(), c.aMejoras.back().aListado.size());
    const auto e = grafico::Ejecutar(aGenes, c.iNumCiclos, c.oEntrada, c.oSalidas);
    EXPECT_EQ(e.aResultados.size(), o.iMuestras);
    EXPECT_EQ(ConSeisDecimales(e.fAprox), c.aMejoras.back().sAprox);
    // Not only the last: every program the run logged.
    for (const auto& m : EntradasDeLaUltima(s)) {
      SCOPED_TRACE("attempt " + std::to_string(m.iIntento) + " of phase " + std::to_string(m.iFase));
      ASSERT_TRUE(grafico::LeerGenes(m.aGenes, aGenes, sMotivo)) << sMotivo;
      EXPECT_EQ(ConSeisDecimales(grafico::Ejecutar(aGenes, c.iNumCiclos, c.oEntrada, c.oSalidas).fAprox),
                m.sAprox);
    }
  }
}

TEST_F(GraficoTest, PictureHoldsAPointPerSampleAndPerImprovement) {
  for (const auto& o : kOrigenes) {
    SCOPED_TRACE(std::to_string(o.iLinea) + ": " + o.sQue);
    const std::string s = Resultados(o);
    const std::string sSvg = Dibujar(s);
    const auto aObjetivo = Marcas(sSvg, "objetivo");
    const auto aPrograma = Marcas(sSvg, "programa");
    const auto aMejora = Marcas(sSvg, "mejora");
    EXPECT_EQ(aObjetivo.size(), o.iMuestras);
    // The best program of a real run never fails on a sample: its fitness
    // would be above the 999999 that any improvement has to beat.
    EXPECT_EQ(aPrograma.size(), o.iMuestras);
    EXPECT_EQ(Contar(sSvg, "<g class=\"fallo\""), 0u);
    EXPECT_EQ(aMejora.size(), EntradasDeLaUltima(s).size());
    ASSERT_EQ(Contar(sSvg, "<g class=\"programa\""), aPrograma.size());
    ASSERT_EQ(Contar(sSvg, "<g class=\"mejora\""), aMejora.size());

    const auto aAreas = Areas(sSvg);
    ASSERT_EQ(aAreas.size(), 2u);
    for (std::size_t i = 0; i < aPrograma.size() && i < aObjetivo.size(); ++i) {
      EXPECT_EQ(aPrograma[i].x, aObjetivo[i].x) << "sample " << i;
      for (const Punto& p : {aPrograma[i], aObjetivo[i]}) EXPECT_TRUE(aAreas[0].Contiene(p.x, p.y)) << i;
    }
    // Each improvement point is the corner where its step begins.
    const auto aOrdenes = Ordenes(Atributo(sSvg, "<path class=\"escalera\"", "d"));
    std::vector<Punto> aEsquinas;
    double xActual = 0;
    for (const auto& c : aOrdenes) {
      if (c.cLetra == 'M' && c.aNumeros.size() == 2) aEsquinas.push_back({c.aNumeros[0], c.aNumeros[1]});
      if (c.cLetra == 'V' && !c.aNumeros.empty()) aEsquinas.push_back({xActual, c.aNumeros[0]});
      if (c.cLetra == 'H' && !c.aNumeros.empty()) xActual = c.aNumeros[0];
    }
    ASSERT_EQ(aEsquinas.size(), aMejora.size());
    for (std::size_t i = 0; i < aMejora.size(); ++i) {
      EXPECT_EQ(aMejora[i].x, aEsquinas[i].x) << "improvement " << i + 1;
      EXPECT_EQ(aMejora[i].y, aEsquinas[i].y) << "improvement " << i + 1;
    }
    EXPECT_EQ(sSvg.find("sin TERMINO") != std::string::npos, !o.bTerminada);
  }
}

// The step path once drew its drops as "V x y", which SVG reads as two drops,
// the second one to the x value: far below the panel.
TEST_F(GraficoTest, FitnessStepsAndLegendsStayInsideThePicture) {
  for (const auto& o : kOrigenes) {
    SCOPED_TRACE(std::to_string(o.iLinea) + ": " + o.sQue);
    const std::string sSvg = Dibujar(Resultados(o));
    const auto aAreas = Areas(sSvg);
    ASSERT_EQ(aAreas.size(), 2u);
    ASSERT_EQ(Contar(sSvg, "<path class=\"escalera\""), 1u);
    const auto aOrdenes = Ordenes(Atributo(sSvg, "<path class=\"escalera\"", "d"));
    ASSERT_FALSE(aOrdenes.empty());
    EXPECT_EQ(aOrdenes[0].cLetra, 'M');
    std::size_t iBajadas = 0;
    for (const auto& c : aOrdenes) {
      SCOPED_TRACE(std::string(1, c.cLetra));
      std::vector<double> aX, aY;
      switch (c.cLetra) {
        case 'M':
          ASSERT_EQ(c.aNumeros.size(), 2u);
          aX = {c.aNumeros[0]};
          aY = {c.aNumeros[1]};
          break;
        case 'V':
          ASSERT_EQ(c.aNumeros.size(), 1u);
          aY = c.aNumeros;
          ++iBajadas;
          break;
        case 'H':
          ASSERT_EQ(c.aNumeros.size(), 1u);
          aX = c.aNumeros;
          break;
        default:
          ADD_FAILURE() << "unexpected command";
      }
      for (double x : aX) EXPECT_TRUE(aAreas[1].Contiene(x, aAreas[1].y0)) << x;
      for (double y : aY) EXPECT_TRUE(aAreas[1].Contiene(aAreas[1].x0, y)) << y;
    }
    EXPECT_EQ(iBajadas + 1, EntradasDeLaUltima(Resultados(o)).size());
    for (const Punto& p : Marcas(sSvg, "mejora")) EXPECT_TRUE(aAreas[1].Contiene(p.x, p.y));

    // No samples, nothing to explain in the upper panel.
    const std::string kLeyenda = "<g class=\"leyenda\">\n<rect ";
    EXPECT_EQ(Contar(sSvg, kLeyenda), o.iMuestras ? 2u : 1u);
    const Rect oLienzo = Lienzo(sSvg);
    for (std::size_t i = sSvg.find(kLeyenda); i != std::string::npos; i = sSvg.find(kLeyenda, i + 1)) {
      const double x = std::stod(Atributo(sSvg, "<rect ", "x", i));
      const double w = std::stod(Atributo(sSvg, "<rect ", "width", i));
      EXPECT_GE(x, 0);
      EXPECT_LE(x + w, oLienzo.x1);
    }
  }
}

// ------------------------------------------------ the layout rules

// A text of the picture as the layout rules see it: its box from its anchor,
// its font and the same width estimate the picture is laid out with.
struct Rotulo {
  std::string sTexto;
  Rect oCaja;
  double dTam;
  bool bGirado;  // an axis title turned upright
  std::string sClase;
};

std::string DesEscapar(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      r += s[i];
      continue;
    }
    const std::size_t j = s.find(';', i);
    const std::string e = s.substr(i + 1, j - i - 1);
    if (e == "amp") r += '&';
    else if (e == "lt") r += '<';
    else if (e == "gt") r += '>';
    else if (e == "quot") r += '"';
    else if (e[0] == '#') r += static_cast<char>(std::stoi(e.substr(1)));
    i = j;
  }
  return r;
}

std::vector<Rotulo> Rotulos(const std::string& s) {
  std::vector<Rotulo> v;
  for (std::size_t i = s.find("<text "); i != std::string::npos; i = s.find("<text ", i + 1)) {
    const std::size_t iFin = s.find('>', i);
    const std::string sEtiqueta = s.substr(i, iFin - i + 1);
    Rotulo r;
    r.sTexto = DesEscapar(s.substr(iFin + 1, s.find("</text>", iFin) - iFin - 1));
    r.dTam = std::stod(Atributo(sEtiqueta, "<text ", "font-size"));
    r.bGirado = sEtiqueta.find("rotate(") != std::string::npos;
    r.sClase = Atributo(sEtiqueta, "<text ", "class");
    const double w = grafico::AnchoTexto(r.sTexto, r.dTam, sEtiqueta.find("monospace") != std::string::npos,
                                         sEtiqueta.find("bold") != std::string::npos);
    const double x = std::stod(Atributo(sEtiqueta, "<text ", "x")), y = std::stod(Atributo(sEtiqueta, "<text ", "y"));
    const std::string sAncla = Atributo(sEtiqueta, "<text ", "text-anchor");
    const double x0 = sAncla == "start" ? x : sAncla == "middle" ? x - w / 2 : x - w;
    r.oCaja = {x0, y - 0.8 * r.dTam, x0 + w, y + 0.25 * r.dTam};
    if (r.bGirado) r.oCaja = {x - 0.8 * r.dTam, y - w / 2, x + 0.25 * r.dTam, y + w / 2};
    v.push_back(r);
  }
  return v;
}

bool Cruzan(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// A results text of one run: the example header with these phase lengths and
// series, and improvements of one program each.
struct MejoraHecha {
  std::uint32_t iFase, iIntento;
  const char* sAprox;
  std::vector<std::string> aGenes;
};
std::string CorridaHecha(const std::uint32_t (&aL)[6], const std::string& sEntrada, const std::string& sSalidas,
                         const std::vector<MejoraHecha>& aMejoras, bool bTermino = true) {
  std::string s = Datos("encabezado_ejemplo.txt");
  s = Cambiar(s, "Serie Entrada: 1,2,3,4,5,", "Serie Entrada: " + sEntrada);
  s = Cambiar(s, "Serie Salida: 3,5,7,9,11,", "Serie Salida: " + sSalidas);
  for (int f = 1; f <= 5; ++f) s = Cambiar(s, std::string(kLineasLongitud[f]) + "500", kLineasLongitud[f] + std::to_string(aL[f]));
  std::uint32_t iFase = 0;
  for (const auto& m : aMejoras) {
    for (; iFase < m.iFase; ++iFase) s += "Fecha: Sun Mar 05 14:05:10 2000\n" + std::string(kBanderas[iFase + 1]) + "\n";
    s += "Intento: [" + std::to_string(m.iIntento) + "]  Aproximaci\xF3n: [" + m.sAprox +
         "]\nfloat fSerVivo(float X)\n{\nfloat W=0, Y=0, Z=0;\n";
    for (const auto& g : m.aGenes) s += g + "\n";
    s += "return Y;\n}\n\n";
  }
  if (bTermino) s += "Fecha: Sun Mar 05 14:05:11 2000\n" + std::string(kTermino) + "\n";
  return s;
}

// The attempts of a run: to its end when it ended by itself; only as far as
// its entries go when it was stopped on request (--hasta, --tiempo) or is
// still going, so that a phase of -1 does not stretch the axis to billions.
TEST(CorridaTest, AttemptsEndWhereTheRunDid) {
  const std::vector<std::string> kUno = {"1: Y = X*2+1;"};
  const std::vector<std::string> kDos = {"1: Y = X*2+1;", "2: Y = Y-1;"};
  const std::uint32_t kSinFin = 4294967295u;
  struct Caso {
    int iLinea;
    std::string sTexto;
    bool bSola;
    std::uint64_t iIntentos;
  };
  const Caso kCasos[] = {
      {__LINE__, CorridaHecha({0, 10, 10, 10, 10, 10}, "1,", "3,", {{5, 4, "0.000000", kDos}}), true, 54},
      {__LINE__, CorridaHecha({0, 10, 10, 10, 10, 10}, "1,", "3,", {{3, 4, "0.000000", kUno}}), true, 32},
      // After phase 3 with a program of two genes the run goes on by itself.
      {__LINE__, CorridaHecha({0, 10, 10, 10, 10, 10}, "1,", "3,", {{3, 4, "0.000000", kDos}}), false, 26},
      {__LINE__, CorridaHecha({0, 10, 10, 10, 10, 10}, "1,", "3,", {{1, 7, "0.000000", kUno}}), false, 7},
      {__LINE__, CorridaHecha({0, 10, kSinFin, 10, 10, 10}, "1,", "3,", {{2, 9, "0.000000", kUno}}), false, 20},
      {__LINE__, CorridaHecha({0, 10, 10, 10, 10, kSinFin}, "1,", "3,", {{5, 3, "0.000000", kDos}}), false, 47},
      {__LINE__, CorridaHecha({0, 10, 10, 10, 10, 10}, "1,", "3,", {{4, 2, "1.000000", kDos}}, false), false, 35},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    grafico::Corrida o;
    std::string sMotivo;
    ASSERT_EQ(grafico::LeerCorrida(c.sTexto, o, sMotivo), grafico::kBien) << sMotivo;
    EXPECT_EQ(o.AcaboSola(), c.bSola);
    EXPECT_EQ(o.Intentos(), c.iIntentos);
  }
}

// Pictures made to strain the layout: phases from one attempt to billions,
// crowded at either end; wide tick labels; many samples; a long listing.
std::vector<std::pair<std::string, std::string>> CorridasDificiles() {
  const std::vector<std::string> kUno = {"1: Y = X*2+1;"};
  std::vector<std::string> aLargo;
  for (int g = 1; g <= 66; ++g)
    aLargo.push_back(std::to_string(g) + ": if( W < " + std::string(60, '9') + "*X+" + std::string(64, '8') +
                     " ) goto " + std::to_string((g * 7) % 66 + 1) + ";");
  std::string sCincuenta, sObjetivos;
  for (int i = 0; i < 50; ++i) {
    sCincuenta += std::to_string(i * 1000 - 25000) + ",";
    sObjetivos += std::to_string(2 * (i * 1000 - 25000) + 1) + ",";
  }
  return {
      {"phases of one attempt", CorridaHecha({0, 1, 1, 1, 1, 1}, "1,2,3,4,5,", "3,5,7,9,11,",
                                             {{1, 1, "6.000000", kUno}, {2, 1, "5.000000", kUno},
                                              {3, 1, "4.000000", kUno}, {4, 1, "3.000000", kUno},
                                              {5, 1, "0.000000", kUno}})},
      {"phases 2 to 4 crowded in the middle",
       CorridaHecha({0, 1000000, 1, 1, 1, 1000000}, "1,2,3,4,5,", "3,5,7,9,11,",
                    {{1, 10, "6.000000", kUno}, {5, 999999, "0.000000", kUno}})},
      {"phases 2 to 5 crowded at the right end",
       CorridaHecha({0, 100000000, 1, 1, 1, 1}, "1,2,3,4,5,", "3,5,7,9,11,",
                    {{1, 10, "6.000000", kUno}, {5, 1, "0.000000", kUno}})},
      {"phases that never end, still going",
       CorridaHecha({0, 4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u}, "1,2,3,4,5,",
                    "3,5,7,9,11,", {{1, 4000000000u, "0.000000", kUno}}, false)},
      {"wide values and fifty samples",
       CorridaHecha({0, 5, 5, 5, 5, 5}, sCincuenta, sObjetivos, {{1, 3, "0.000000", kUno}})},
      {"targets far from the program", CorridaHecha({0, 5, 5, 5, 5, 5}, "-0.001,0,0.001,", "-1e6,1e6,-123456.789,",
                                                    {{1, 3, "2123457.750000", kUno}})},
      {"a listing of 66 long genes", CorridaHecha({0, 5, 5, 5, 5, 5}, "1,2,3,4,5,", "3,5,7,9,11,",
                                                  {{1, 3, "49999960.000000", aLargo}})},
  };
}

// What breaks the layout rules: every text inside the picture, clear of every
// other, of the plot areas and of the legends; no phase line crosses a name.
std::vector<std::string> Incumplidas(const std::string& sSvg) {
  std::vector<std::string> v;
  const Rect oLienzo = Lienzo(sSvg);
  const auto aAreas = Areas(sSvg);
  if (aAreas.size() != 2) v.push_back("not two plot areas");
  const auto aLeyendas = Rectangulos(sSvg, "<g class=\"leyenda\">");
  const auto aRotulos = Rotulos(sSvg);
  const bool bVacia = sSvg.find("La Serie Entrada no tiene valores") != std::string::npos;
  for (std::size_t i = 0; i < aRotulos.size(); ++i) {
    const Rotulo& r = aRotulos[i];
    const Rect& c = r.oCaja;
    if (c.x0 < oLienzo.x0 || c.x1 > oLienzo.x1 || c.y0 < oLienzo.y0 || c.y1 > oLienzo.y1)
      v.push_back("\"" + r.sTexto + "\" is cut at the edge");
    for (std::size_t k = i + 1; k < aRotulos.size(); ++k)
      if (Cruzan(c, aRotulos[k].oCaja)) v.push_back("\"" + r.sTexto + "\" covers \"" + aRotulos[k].sTexto + "\"");
    if (!(bVacia && r.sTexto == "La Serie Entrada no tiene valores")) {
      for (const Rect& a : aAreas)
        if (Cruzan(c, a)) v.push_back("\"" + r.sTexto + "\" lies in a plot area");
    }
    // A legend's own texts lie in its box; no other text enters it.
    for (const Rect& l : aLeyendas) {
      const bool bDentro = c.x0 >= l.x0 && c.x1 <= l.x1 && c.y0 >= l.y0 && c.y1 <= l.y1;
      if (!bDentro && Cruzan(c, l)) v.push_back("\"" + r.sTexto + "\" is half in a legend");
    }
  }
  for (const Rect& l : aLeyendas) {
    if (l.x0 < oLienzo.x0 || l.x1 > oLienzo.x1) v.push_back("a legend is cut at the edge");
    for (const Rect& a : aAreas)
      if (Cruzan(l, a)) v.push_back("a legend lies in a plot area");
  }
  // Phase lines: from the plot area's bottom up to their name's row.
  const std::string sFase = "<line class=\"fase\"";
  for (std::size_t i = sSvg.find(sFase); i != std::string::npos; i = sSvg.find(sFase, i + 1)) {
    const double x = std::stod(Atributo(sSvg, sFase, "x1", i));
    const double y0 = std::stod(Atributo(sSvg, sFase, "y1", i)), y1 = std::stod(Atributo(sSvg, sFase, "y2", i));
    for (const Rotulo& r : aRotulos)
      if (x > r.oCaja.x0 && x < r.oCaja.x1 && std::max(y0, y1) > r.oCaja.y0 && std::min(y0, y1) < r.oCaja.y1)
        v.push_back("a phase line crosses \"" + r.sTexto + "\"");
  }
  return v;
}

std::string Juntas(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

TEST_F(GraficoTest, TextsStayInsideThePictureAndClearOfDataAndOfEachOther) {
  for (const auto& o : kOrigenes) {
    SCOPED_TRACE(std::to_string(o.iLinea) + ": " + o.sQue);
    EXPECT_EQ(Juntas(Incumplidas(Dibujar(Resultados(o)))), "");
  }
  for (const auto& [sQue, sTexto] : CorridasDificiles()) {
    SCOPED_TRACE(sQue);
    const std::string sSvg = Dibujar(sTexto);
    EXPECT_EQ(Juntas(Incumplidas(sSvg)), "");
    // Each phase that began has its name.
    EXPECT_GE(Contar(sSvg, "class=\"nombre-fase\""), 1u);
    EXPECT_EQ(Contar(sSvg, "class=\"nombre-fase\""), Contar(sSvg, "<line class=\"fase\""));
  }
  // A title too long for the picture keeps the end of the file name.
  const std::string sLargo = std::string(200, 'a') + "/" + std::string(200, 'a');
  std::filesystem::create_directories(sLargo);
  const std::string sSvg = Dibujar(Datos("corrida_ejemplo.txt"), sLargo + "/resultados.txt");
  EXPECT_EQ(Juntas(Incumplidas(sSvg)), "");
  EXPECT_NE(sSvg.find("font-size=\"18\" font-weight=\"bold\">tazel12: ..."), std::string::npos);
  EXPECT_NE(sSvg.find("aaa/resultados.txt</text>"), std::string::npos);
}

// The layout must be able to fail: a label placed on a plot area, or two on
// one another, is found.
TEST(TrazadoTest, TheRulesSeeACoveredPlotAndCoveredLabels) {
  const std::string sBase =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 500 400\">\n"
      "<rect class=\"area\" x=\"50.0\" y=\"50.0\" width=\"200.0\" height=\"100.0\"/>\n"
      "<rect class=\"area\" x=\"50.0\" y=\"250.0\" width=\"200.0\" height=\"100.0\"/>\n";
  struct Caso {
    int iLinea;
    std::string sTexto;
    bool bBien;
  };
  const Caso kCasos[] = {
      {__LINE__, "<text x=\"300.0\" y=\"60.0\" text-anchor=\"start\" font-size=\"12\">fuera</text>\n", true},
      {__LINE__, "<text x=\"100.0\" y=\"100.0\" text-anchor=\"start\" font-size=\"12\">dentro</text>\n", false},
      {__LINE__, "<text x=\"490.0\" y=\"60.0\" text-anchor=\"start\" font-size=\"12\">cortado</text>\n", false},
      {__LINE__,
       "<text x=\"300.0\" y=\"60.0\" text-anchor=\"start\" font-size=\"12\">uno</text>\n"
       "<text x=\"310.0\" y=\"62.0\" text-anchor=\"start\" font-size=\"12\">dos</text>\n",
       false},
      {__LINE__,
       "<text x=\"300.0\" y=\"200.0\" text-anchor=\"start\" font-size=\"12\" class=\"nombre-fase\">SUTIL</text>\n"
       "<line class=\"fase\" x1=\"310.0\" y1=\"190.0\" x2=\"310.0\" y2=\"350.0\"/>\n",
       false},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const auto v = Incumplidas(sBase + c.sTexto + "</svg>\n");
    EXPECT_EQ(v.empty(), c.bBien) << Juntas(v);
  }
}

TEST_F(GraficoTest, PictureScalesWithTheWindowAndStaysReadable) {
  std::vector<std::pair<std::string, std::string>> aCorridas;
  for (const auto& o : kOrigenes) aCorridas.push_back({o.sQue, Resultados(o)});
  for (const auto& c : CorridasDificiles()) aCorridas.push_back(c);
  for (const auto& [sQue, sTexto] : aCorridas) {
    SCOPED_TRACE(sQue);
    const std::string sSvg = Dibujar(sTexto);
    const std::string sRaiz = sSvg.substr(sSvg.find("<svg "), sSvg.find('>', sSvg.find("<svg ")) - sSvg.find("<svg "));
    EXPECT_EQ(sRaiz.find(" width="), std::string::npos);
    EXPECT_EQ(sRaiz.find(" height="), std::string::npos);
    const Rect oLienzo = Lienzo(sSvg);
    // In the window the picture is scaled to fit whole; its smallest text.
    double dMenor = 1e9;
    for (const Rotulo& r : Rotulos(sSvg)) dMenor = std::min(dMenor, r.dTam);
    for (const auto& [dAncho, dAlto] : {std::pair{1200.0, 900.0}, std::pair{800.0, 600.0}}) {
      const double dEscala = std::min(dAncho / (oLienzo.x1 - oLienzo.x0), dAlto / (oLienzo.y1 - oLienzo.y0));
      EXPECT_GE(dMenor * dEscala, 9.0) << dAncho << "x" << dAlto;
    }
  }
}

// A listing taller than the plots ends beside them and says how many of its
// lines are left out, instead of stretching the picture.
TEST_F(GraficoTest, ALongListingEndsBesideThePlots) {
  const auto aCorridas = CorridasDificiles();
  const std::string sSvg = Dibujar(aCorridas.back().second);
  ASSERT_EQ(aCorridas.back().first, "a listing of 66 long genes");
  const std::string sNota = "... y ";
  const std::size_t i = sSvg.find(sNota);
  ASSERT_NE(i, std::string::npos);
  EXPECT_NE(sSvg.find(" l&#237;neas m&#225;s</text>", i), std::string::npos) << sSvg.substr(i, 60);
  const Rect oLienzo = Lienzo(sSvg);
  double yAreas = 0;
  for (const Rect& a : Areas(sSvg)) yAreas = std::max(yAreas, a.y1);
  EXPECT_LT(oLienzo.y1 - yAreas, 100.0) << "the picture goes on below its plots";
  // What is shown is the head of the listing, in its order.
  EXPECT_NE(sSvg.find(">1: if( W &lt; 99"), std::string::npos);
  EXPECT_EQ(sSvg.find(">66: if( W"), std::string::npos);
}

TEST_F(GraficoTest, PicturesAreWellFormedXml) {
  if (!HayXmllint()) GTEST_SKIP() << "xmllint is not installed";
  std::vector<std::pair<std::string, std::string>> aPinturas;  // what, file
  for (const auto& o : kOrigenes) {
    const std::string sArchivo = "corrida-" + std::to_string(o.iLinea) + ".txt";
    Dibujar(Resultados(o), sArchivo);
    aPinturas.push_back({o.sQue, sArchivo + ".svg"});
  }
  // A results file deep in folders of accented names: the title grows to
  // more than a thousand characters of references.
  std::string sLargo;
  for (int i = 0; i < 120; ++i) sLargo += "\xC3\xB1";  // UTF-8 of a Latin-1 byte
  std::filesystem::create_directories(sLargo + "/" + sLargo);
  const std::string sHondo = sLargo + "/" + sLargo + "/<r&s>.txt";
  const std::string sSvg = Dibujar(Datos("corrida_ejemplo.txt"), sHondo);
  EXPECT_NE(sSvg.find("&lt;r&amp;s&gt;.txt</title>"), std::string::npos);
  aPinturas.push_back({"long file name", sHondo + ".svg"});
  int iDificil = 0;
  for (const auto& [sQue, sTexto] : CorridasDificiles()) {
    const std::string sArchivo = "dificil-" + std::to_string(++iDificil) + ".txt";
    Dibujar(sTexto, sArchivo);
    aPinturas.push_back({sQue, sArchivo + ".svg"});
  }
  for (const auto& [sQue, sArchivo] : aPinturas) {
    SCOPED_TRACE(sQue);
    const std::string sOrden = "xmllint --noout '" + sArchivo + "' 2>xmllint.txt";
    EXPECT_EQ(std::system(sOrden.c_str()), 0) << LeerArchivo("xmllint.txt");
  }
}

TEST_F(GraficoTest, FailedSamplesAreMarkedAndLeaveTheAxisAlone) {
  // The example header, and a program that loops until the cycle limit
  // when X is 3, and is exact elsewhere.
  const std::string sCabecera =
      Datos("encabezado_ejemplo.txt") + "Fecha: Sun Mar 05 14:05:10 2000\n"
                                        "================ SIMPLE EXPRESION ================\n";
  auto Corrida = [&](const char* sAprox, const std::string& sGenes) {
    return sCabecera + "Intento: [1]  Aproximaci\xF3n: [" + sAprox +
           "]\nfloat fSerVivo(float X)\n{\nfloat W=0, Y=0, Z=0;\n" + sGenes + "return Y;\n}\n\n";
  };
  const std::string sExacto = Dibujar(Corrida("0.000000", "1: Y = X*2+1;\n"), "exacto.txt");
  const std::string sFalla =
      Dibujar(Corrida("9999992.000000", "1: Y = X*2+1;\n2: if( X = 3 ) goto 2;\n"), "falla.txt");

  EXPECT_EQ(Contar(sFalla, "<g class=\"objetivo\""), 5u);
  EXPECT_EQ(Contar(sFalla, "<g class=\"programa\""), 4u);
  const auto aFallos = Marcas(sFalla, "fallo");
  ASSERT_EQ(aFallos.size(), 1u);
  const auto aObjetivo = Marcas(sFalla, "objetivo");
  ASSERT_EQ(aObjetivo.size(), 5u);
  EXPECT_EQ(aFallos[0].x, aObjetivo[2].x);  // X = 3
  const auto aAreas = Areas(sFalla);
  ASSERT_EQ(aAreas.size(), 2u);
  EXPECT_TRUE(aAreas[0].Contiene(aFallos[0].x, aFallos[0].y));
  EXPECT_NE(sFalla.find("Fallo en una muestra (9999999)"), std::string::npos);
  EXPECT_EQ(sExacto.find("Fallo en una muestra"), std::string::npos);
  EXPECT_EQ(Contar(sExacto, "<g class=\"fallo\""), 0u);

  // The axis and every other mark are where the exact program has them.
  const auto aMarcasY = MarcasEjeY(sFalla);
  ASSERT_FALSE(aMarcasY.empty());
  EXPECT_EQ(aMarcasY, MarcasEjeY(sExacto));
  EXPECT_LT(*std::max_element(aMarcasY.begin(), aMarcasY.end()), 20);
  const auto aObjetivoExacto = Marcas(sExacto, "objetivo");
  const auto aProgramaExacto = Marcas(sExacto, "programa");
  const auto aPrograma = Marcas(sFalla, "programa");
  ASSERT_EQ(aObjetivoExacto.size(), 5u);
  ASSERT_EQ(aProgramaExacto.size(), 5u);
  ASSERT_EQ(aPrograma.size(), 4u);
  // The legend of the failing one is longer, and so are the fitness labels:
  // positions count within the plot area.
  const Rect oArea = aAreas[0], oAreaExacta = Areas(sExacto).at(0);
  auto EnArea = [](const Rect& r, const Punto& p) {
    return Punto{(p.x - r.x0) / (r.x1 - r.x0), (p.y - r.y0) / (r.y1 - r.y0)};
  };
  for (std::size_t i = 0, j = 0; i < 5; ++i) {
    EXPECT_NEAR(EnArea(oArea, aObjetivo[i]).y, EnArea(oAreaExacta, aObjetivoExacto[i]).y, 1e-3) << i;
    EXPECT_NEAR(EnArea(oArea, aObjetivo[i]).x, EnArea(oAreaExacta, aObjetivoExacto[i]).x, 1e-3) << i;
    if (i == 2) continue;
    EXPECT_EQ(aPrograma[j].x, aObjetivo[i].x) << i;
    EXPECT_NEAR(EnArea(oArea, aPrograma[j]).y, EnArea(oAreaExacta, aProgramaExacto[i]).y, 1e-3) << i;
    ++j;
  }
  // The curve of the program breaks at the failed sample, and only there.
  const auto aCurvaFalla = Ordenes(Atributo(sFalla, "<path class=\"curva-programa\"", "d"));
  const auto aCurvaExacta = Ordenes(Atributo(sExacto, "<path class=\"curva-programa\"", "d"));
  auto Tramos = [](const std::vector<Orden>& v) {
    return std::count_if(v.begin(), v.end(), [](const Orden& o) { return o.cLetra == 'M'; });
  };
  EXPECT_EQ(Tramos(aCurvaExacta), 1);
  EXPECT_EQ(Tramos(aCurvaFalla), 2);
  EXPECT_EQ(aCurvaFalla.size(), aCurvaExacta.size() + 1 - 2);  // two segments fewer, one M more
}

TEST_F(GraficoTest, ResultsFileConvertedToUtf8ReadsAsTheLatin1One) {
  for (const char* sGuardado : {"corrida_ejemplo.txt", "corrida_referencia.txt"}) {
    SCOPED_TRACE(sGuardado);
    const std::string sLatin1 = Datos(sGuardado);
    const std::string sUtf8 = texto::Utf8(sLatin1);
    ASSERT_NE(sUtf8, sLatin1);
    EXPECT_EQ(grafico::ALatin1(sUtf8), sLatin1);
    grafico::Corrida a, b;
    std::string sMotivo;
    ASSERT_EQ(grafico::LeerCorrida(sLatin1, a, sMotivo), grafico::kBien) << sMotivo;
    ASSERT_EQ(grafico::LeerCorrida(sUtf8, b, sMotivo), grafico::kBien) << sMotivo;
    EXPECT_EQ(b.sEntrada, a.sEntrada);
    EXPECT_EQ(b.sSalidas, a.sSalidas);
    EXPECT_EQ(b.iNumCiclos, a.iNumCiclos);
    EXPECT_TRUE(std::equal(std::begin(a.aLongitudes), std::end(a.aLongitudes), std::begin(b.aLongitudes)));
    ASSERT_EQ(b.aMejoras.size(), a.aMejoras.size());
    for (std::size_t i = 0; i < a.aMejoras.size(); ++i) {
      EXPECT_EQ(b.aMejoras[i].iPasada, a.aMejoras[i].iPasada);
      EXPECT_EQ(b.aMejoras[i].sAprox, a.aMejoras[i].sAprox);
    }
    for (std::size_t i = 0; i < a.aMejoras.size(); ++i) EXPECT_EQ(b.aMejoras[i].aListado, a.aMejoras[i].aListado);
    EXPECT_EQ(b.iUltimaFase, a.iUltimaFase);
    EXPECT_EQ(b.bTerminada, a.bTerminada);
    EXPECT_EQ(Dibujar(sUtf8), Dibujar(sLatin1));
  }
}

TEST(ALatin1Test, OnlyValidUtf8WithHighBytesIsConverted) {
  struct Caso {
    int iLinea;
    std::string sTexto, sEsperado;
  };
  const Caso kCasos[] = {
      {__LINE__, "", ""},
      {__LINE__, "Serie Entrada: 1,2,", "Serie Entrada: 1,2,"},
      {__LINE__, "N\xC3\xBAmero de ciclos", "N\xFAmero de ciclos"},
      {__LINE__, "\xC2\x80\xC3\xBF", "\x80\xFF"},            // both ends of Latin-1
      {__LINE__, "N\xFAmero", "N\xFAmero"},                  // already Latin-1
      {__LINE__, "\xC3\xBA y \xFA", "\xC3\xBA y \xFA"},      // one byte is no UTF-8: all stays
      {__LINE__, "fin \xC3", "fin \xC3"},                    // cut short
      {__LINE__, "\xC3\x41", "\xC3\x41"},                    // no continuation byte
      {__LINE__, "\xC1\xBA", "\xC1\xBA"},                    // overlong
      {__LINE__, "\xE0\x83\xBA", "\xE0\x83\xBA"},            // overlong in three bytes
      {__LINE__, "\xE2\x82\xAC 5", "? 5"},                   // beyond Latin-1
      {__LINE__, "a\xF0\x9F\x98\x80z", "a?z"},
      {__LINE__, "\x80", "\x80"},                            // a lone continuation byte
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EXPECT_EQ(grafico::ALatin1(c.sTexto), c.sEsperado);
  }
}

// ------------------------------------------------ the attempt count

TEST_F(GraficoTest, PasadaCountsThePassesOfTheSearch) {
  struct Caso {
    int iLinea;
    Cambios oCambios;
  };
  const Caso kCasos[] = {
      {__LINE__, {{"iGeneraSimple", "3"}, {"iMutaSimple", "2"}, {"iGeneraAzar", "4"}}},
      {__LINE__, {{"iGeneraSimple", "0"}, {"iMutaSimple", "1"}, {"iGeneraAzar", "0"}}},
      {__LINE__, {{"iGeneraSimple", "1"}, {"iMutaSimple", "0"}, {"iGeneraAzar", "0"}}},
  };
  auto Comprobar = [](const Cambios& oCambios, bool bHastaFase5) {
    EscribirAjustes(oCambios);
    g_iReloj = kComienzo;
    auto p = std::make_unique<Busqueda>();
    ASSERT_EQ(p->Iniciar(), 0);
    const std::uint32_t aL[6] = {0, p->oParametros.iGeneraSimple, p->oParametros.iMutaSimple,
                                 p->oParametros.iGeneraAzar, p->oParametros.iMutaTodoGen,
                                 p->oParametros.iMutaParcGen};
    std::uint64_t iPasadas = 0;
    std::uint32_t iFase = 0, iIntento = 0;
    while (p->Pasada()) {
      ++iPasadas;
      iFase = p->iFase;
      iIntento = p->iIntento;
      ASSERT_EQ(grafico::Pasada(aL, iFase, iIntento), iPasadas) << "phase " << iFase << " attempt " << iIntento;
    }
    // The picture takes the last attempt of the last phase as the end of the run.
    EXPECT_EQ(iIntento, aL[iFase]);
    EXPECT_EQ(iFase == 5, bHastaFase5);
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Cambios o = c.oCambios;
    o.push_back({"sSalidas", "1e30,1e30,1e30,1e30,1e30,"});
    Comprobar(o, false);
  }
  SCOPED_TRACE("every phase");
  Cambios o = kEscalon;
  o.insert(o.end(), {{"iGeneraSimple", "30"}, {"iMutaSimple", "30"}, {"iGeneraAzar", "400"},
                     {"iMutaTodoGen", "20"}, {"iMutaParcGen", "20"}});
  Comprobar(o, true);
}

// ------------------------------------------------ gene lines

// The fields a listing shows: an assignment shows no comparator and no target.
bool MismoGen(const Gen& a, const Gen& b) {
  if (a.cTipo != b.cTipo || a.cVariable != b.cVariable || a.cVarExpr != b.cVarExpr ||
      std::strcmp(a.sExpresion, b.sExpresion) != 0)
    return false;
  return a.cTipo != 'I' || (a.cComparador == b.cComparador && a.iSalto == b.iSalto);
}

TEST(LeerGenTest, GeneLinesOfEveryShape) {
  struct Caso {
    int iLinea;
    std::uint32_t iNumero;
    std::string sLinea;
    char cTipo, cVariable, cComparador, cVarExpr;
    std::string sExpresion;
    std::uint32_t iSalto;
  };
  const Caso kCasos[] = {
      {__LINE__, 1, "1: Y = X*2+1;", 'S', 'Y', '=', 'X', "x*2+1", 0},
      {__LINE__, 3, "3: Z = (Y-2)/4;", 'S', 'Z', '=', 'Y', "(x-2)/4", 0},
      {__LINE__, 2, "2: if( W > Y+3 ) goto 4;", 'I', 'W', '>', 'Y', "x+3", 4},
      {__LINE__, 12, "12: if( Z ! X*5 ) goto 0;", 'I', 'Z', '!', 'X', "x*5", 0},
      {__LINE__, 4, "4: if( X = 1+3-6*4-W+6 ) goto 5;", 'I', 'X', '=', 'W', "1+3-6*4-x+6", 5},
      {__LINE__, 5, "5: if( Y < 6*2+(9-9+(9/2)) ) goto 0;", 'I', 'Y', '<', 'X', "6*2+(9-9+(9/2))", 0},
      {__LINE__, 1, "1: W = 7;", 'S', 'W', '=', 'X', "7", 0},
      {__LINE__, 66, "66: if( Y < X ) goto 4294967295;", 'I', 'Y', '<', 'X', "x", 4294967295u},
      {__LINE__, 1, "1: Y = " + std::string(kTamExpresionGen - 3, '1') + "+X;", 'S', 'Y', '=', 'X',
       std::string(kTamExpresionGen - 3, '1') + "+x", 0},  // the longest text a gene holds
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Gen g;
    std::string sMotivo;
    ASSERT_TRUE(grafico::LeerGen(c.sLinea, c.iNumero, g, sMotivo)) << sMotivo;
    EXPECT_EQ(g.cTipo, c.cTipo);
    EXPECT_EQ(g.cVariable, c.cVariable);
    EXPECT_EQ(g.cComparador, c.cComparador);
    EXPECT_EQ(g.cVarExpr, c.cVarExpr);
    EXPECT_EQ(g.sExpresion, c.sExpresion);
    EXPECT_EQ(g.iSalto, c.iSalto);
  }
}

TEST(LeerGenTest, LinesThatAreNoGeneSayWhy) {
  struct Caso {
    int iLinea;
    std::uint32_t iNumero;
    std::string sLinea;
    const char* sMotivo;  // part of the reason
  };
  const Caso kCasos[] = {
      {__LINE__, 1, "1 Y = X;", "no empieza con su n\xFAmero"},
      {__LINE__, 1, "2: Y = X;", "no empieza con su n\xFAmero"},
      {__LINE__, 1, "1: Y = X", "no termina con \xAB;\xBB"},
      {__LINE__, 1, "1: Y == X;", "no es \xABV = E\xBB"},
      {__LINE__, 1, "1: Q = X;", "no nombra una variable"},
      {__LINE__, 1, "1: Y = X%2;", "tiene el car\xE1" "cter \xAB%\xBB"},
      {__LINE__, 1, "1: Y = X+W;", "mezcla dos variables"},
      {__LINE__, 1, "1: Y = " + std::string(kTamExpresionGen, '1') + ";", "demasiado larga"},
      {__LINE__, 1, "1: if( Y ? X ) goto 2;", "no tiene comparaci\xF3n"},
      {__LINE__, 1, "1: if( Y < X ) goto ;", "no tiene destino de salto"},
      {__LINE__, 1, "1: if( Y < X ) goto 2a;", "no tiene destino de salto"},
      {__LINE__, 1, "1: if( Y < X ) goto 4294967296;", "mayor que 4294967295"},
      {__LINE__, 1, "1: if( Y < X ) 2;", "no es \xABif( V K E ) goto T\xBB"},
      {__LINE__, 1, "1: if( Q < X ) goto 2;", "no nombra una variable"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Gen g;
    std::string sMotivo;
    EXPECT_FALSE(grafico::LeerGen(c.sLinea, c.iNumero, g, sMotivo));
    EXPECT_NE(sMotivo.find(c.sMotivo), std::string::npos) << sMotivo;
    EXPECT_NE(sMotivo.find(c.sLinea), std::string::npos) << sMotivo;
  }
}

TEST(LeerGenTest, ListingsOfGeneratedProgramsReadBackToTheSamePrograms) {
  const std::uint32_t iEstado = azar::g_iEstado;
  auto pOriginal = std::make_unique<SerVivo>();
  auto pLeido = std::make_unique<SerVivo>();
  ASSERT_EQ(pOriginal->oGenerador.CrearTabla(40, 40, 20), 1);
  std::vector<char> aListado(kTamListado), aOtro(kTamListado);
  for (std::uint32_t iSemilla = 1; iSemilla <= 300; ++iSemilla) {
    SCOPED_TRACE(iSemilla);
    azar::g_iEstado = iSemilla * 7919u;
    const std::uint32_t n = 1 + iSemilla % kMaxGenes;
    pOriginal->GenerarPrograma(0, n, 40, 60, 25, 25, 25, 25, 25, 25, 25, 25, 1 + iSemilla % 87, 40, 20, 40);
    pOriginal->iNumCiclos = 100;
    pOriginal->Compilar();
    pOriginal->Listar(aListado.data());
    auto aLineas = texto::Lineas(aListado.data(), true);
    ASSERT_EQ(aLineas.size(), n + 5);
    const std::vector<std::string> aGenesTexto(aLineas.begin() + 3, aLineas.end() - 2);
    std::vector<Gen> aGenes;
    std::string sMotivo;
    ASSERT_TRUE(grafico::LeerGenes(aGenesTexto, aGenes, sMotivo)) << sMotivo;
    ASSERT_EQ(aGenes.size(), n);
    pLeido->iNumGenes = n;
    for (std::uint32_t g = 1; g <= n; ++g) pLeido->aGenes[g] = aGenes[g - 1];
    pLeido->Listar(aOtro.data());
    ASSERT_STREQ(aOtro.data(), aListado.data());
    for (std::uint32_t g = 1; g <= n; ++g) {
      const Gen& a = pOriginal->aGenes[g];
      if (std::strpbrk(a.sExpresion, "xX")) {
        EXPECT_TRUE(MismoGen(aGenes[g - 1], a)) << "gene " << g;
      }
    }
    // The same results, failures included, on a spread of inputs.
    Serie oEntrada{}, oSalidas{};
    ASSERT_EQ(oEntrada.Leer("-7,-2.5,-1,0,0.5,1,2,3,9,40,"), LecturaSerie::kCorrecta);
    ASSERT_EQ(oSalidas.Leer("0,0,0,0,0,0,0,0,0,0,"), LecturaSerie::kCorrecta);
    const auto e = grafico::Ejecutar(aGenes, 100, oEntrada, oSalidas);
    ASSERT_EQ(e.aResultados.size(), oEntrada.iNumValores);
    for (std::uint32_t i = 0; i < oEntrada.iNumValores; ++i) {
      const float r = pOriginal->Ejecutar(oEntrada.aValores[i]);
      EXPECT_EQ(std::memcmp(&r, &e.aResultados[i], sizeof r), 0) << "X=" << oEntrada.aValores[i];
    }
  }
  azar::g_iEstado = iEstado;
}

TEST(LeerGenTest, ListingOfMoreGenesThanAProgramHoldsIsRefused) {
  std::vector<std::string> aLineas;
  for (std::uint32_t g = 1; g <= kMaxGenes; ++g) aLineas.push_back(std::to_string(g) + ": Y = X+1;");
  std::vector<Gen> aGenes;
  std::string sMotivo;
  ASSERT_TRUE(grafico::LeerGenes(aLineas, aGenes, sMotivo)) << sMotivo;
  EXPECT_EQ(aGenes.size(), kMaxGenes);
  aLineas.push_back(std::to_string(kMaxGenes + 1) + ": Y = X+1;");
  EXPECT_FALSE(grafico::LeerGenes(aLineas, aGenes, sMotivo));
  EXPECT_NE(sMotivo.find("como mucho " + std::to_string(kMaxGenes)), std::string::npos) << sMotivo;
}

// ------------------------------------------------ the command itself

TEST_F(GraficoTest, CommandRefusesWithItsStatusAndNamesTheFile) {
  const std::string sEjemplo = Datos("corrida_ejemplo.txt");
  // A run with improvements, then one without in the same file.
  std::filesystem::create_directory("sin-mejoras");
  std::filesystem::current_path("sin-mejoras");
  Correr({});
  Correr(kInalcanzable);
  const std::string sSinMejoras = LeerArchivo("resultados.txt");
  std::filesystem::current_path("..");
  std::filesystem::remove_all("sin-mejoras");
  ASSERT_NE(sSinMejoras.find("Intento: ["), std::string::npos);

  std::string sAzar;
  std::uint32_t u = 12345;
  for (int i = 0; i < 4096; ++i) {
    u = u * 1103515245u + 12345u;
    sAzar += static_cast<char>(u >> 24);
  }
  std::filesystem::create_directory("carpeta");

  struct Caso {
    int iLinea;
    std::string sEntrada;                  // written to entrada.txt
    std::vector<std::string> aArgumentos;
    int iEstado;
    std::string sError;                    // part of the error stream
    std::string sSalida;                   // part of the output stream
  };
  const std::vector<std::string> kNormal = {"entrada.txt", "salida.svg"};
  const Caso kCasos[] = {
      {__LINE__, sEjemplo, {"falta.txt", "salida.svg"}, 2, "no se puede leer el archivo de resultados \xAB" "falta.txt\xBB: no existe", ""},
      {__LINE__, sEjemplo, {"carpeta", "salida.svg"}, 2, "no se puede leer el archivo de resultados \xAB" "carpeta\xBB: es una carpeta", ""},
      {__LINE__, Datos("corrida_ejemplo.ini"), kNormal, 3, "\xAB" "entrada.txt\xBB no es un archivo de resultados de tazel12", ""},
      {__LINE__, sAzar, kNormal, 3, "\xAB" "entrada.txt\xBB no es un archivo de resultados de tazel12", ""},
      {__LINE__, "", kNormal, 3, "\xAB" "entrada.txt\xBB no es un archivo de resultados de tazel12", ""},
      {__LINE__, Cambiar(sEjemplo, "N\xFAmero de ciclos CPU: 100\n", ""), kNormal, 3,
       "\xAB" "entrada.txt\xBB tiene un encabezado da\xF1" "ado", ""},
      {__LINE__, Cambiar(sEjemplo, "[0.284427]", "[0.28x427]"), kNormal, 3,
       "\xAB" "entrada.txt\xBB tiene una l\xEDnea de mejora da\xF1" "ada", ""},
      {__LINE__, Cambiar(sEjemplo, "5: W = 5*Z*(Z*Z);", "5: W = 5*Z*(Z*Z)"), kNormal, 3,
       "\xAB" "entrada.txt\xBB tiene un listado da\xF1" "ado", ""},
      {__LINE__, Cambiar(sEjemplo, "4: Y = Y-3/Y/Y;", "4: Q = Y-3/Y/Y;"), kNormal, 3,
       "\xAB" "entrada.txt\xBB tiene un listado da\xF1" "ado", ""},
      {__LINE__, sEjemplo.substr(0, sEjemplo.rfind("4: Y = Y-3/Y/Y;")), kNormal, 3,
       "\xAB" "entrada.txt\xBB tiene un listado da\xF1" "ado", ""},
      {__LINE__, Datos("encabezado_ejemplo.txt"), kNormal, 4, "\xAB" "entrada.txt\xBB no tiene ninguna mejora", ""},
      {__LINE__, sSinMejoras, kNormal, 4, "\xAB" "entrada.txt\xBB no tiene ninguna mejora", ""},
      {__LINE__, sEjemplo, {}, 1, "tazel12-grafico: hacen falta dos nombres de archivo", ""},
      {__LINE__, sEjemplo, {"entrada.txt"}, 1, "tazel12-grafico: hacen falta dos nombres de archivo", ""},
      {__LINE__, sEjemplo, {"entrada.txt", "salida.svg", "otra.svg"}, 1, "tazel12-grafico: hacen falta dos nombres de archivo", ""},
      {__LINE__, sEjemplo, {"entrada.txt", ""}, 1, "tazel12-grafico: hacen falta dos nombres de archivo", ""},
      {__LINE__, sEjemplo, {"entrada.txt", "entrada.txt"}, 1, "\xAB" "entrada.txt\xBB es el propio archivo de resultados", ""},
      {__LINE__, sEjemplo, {"entrada.txt", "./carpeta/../entrada.txt"}, 1, "es el propio archivo de resultados", ""},
      {__LINE__, sEjemplo, {"entrada.txt", "no/existe/salida.svg"}, 5, "no se puede escribir \xABno/existe/salida.svg\xBB: no existe", ""},
      {__LINE__, sEjemplo, {"entrada.txt", "carpeta"}, 5, "\xAB" "carpeta\xBB no es un archivo normal", ""},
      {__LINE__, sEjemplo, {"entrada.txt", "/dev/null"}, 5, "\xAB/dev/null\xBB no es un archivo normal", ""},
      {__LINE__, sEjemplo, {"-h"}, 0, "", "uso: tazel12-grafico ARCHIVO_DE_RESULTADOS SALIDA.svg"},
      {__LINE__, sEjemplo, {"--ayuda"}, 0, "", "uso: tazel12-grafico ARCHIVO_DE_RESULTADOS SALIDA.svg"},
      {__LINE__, sEjemplo, {"-x", "entrada.txt", "salida.svg"}, 1, "opci\xF3n desconocida \xAB-x\xBB", ""},
      // After "--" a name may start with "-".
      {__LINE__, sEjemplo, {"--", "entrada.txt", "-salida.svg"}, 0, "", ""},
      // A listing edited by hand still draws, with a warning.
      {__LINE__, Cambiar(sEjemplo, "4: Y = Y-3/Y/Y;", "4: Y = Y-4/Y/Y;"), kNormal, 0,
       "aviso: el \xFAltimo programa de \xAB" "entrada.txt\xBB da la aproximaci\xF3n 0.235086; el archivo dice 0.284427", ""},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EscribirArchivo("entrada.txt", c.sEntrada);
    std::string sOrden = std::string("'") + TAZEL12_GRAFICO + "'";
    for (const auto& a : c.aArgumentos) sOrden += " '" + a + "'";
    sOrden += " >salida.txt 2>error.txt";
    sOrden = "LC_ALL=C " + sOrden;  // messages in Latin-1, as the sources write them
    const int iSistema = std::system(sOrden.c_str());
    ASSERT_TRUE(WIFEXITED(iSistema));
    EXPECT_EQ(WEXITSTATUS(iSistema), c.iEstado);
    const std::string sError = LeerArchivo("error.txt");
    const std::string sSalida = LeerArchivo("salida.txt");
    if (c.sError.empty()) {
      EXPECT_EQ(sError, "");
    } else {
      EXPECT_NE(sError.find(c.sError), std::string::npos) << sError;
    }
    if (!sError.empty()) {
      EXPECT_EQ(sError.rfind("tazel12-grafico: ", 0), 0u) << sError;
      EXPECT_EQ(std::count(sError.begin(), sError.end(), '\n'), 1) << sError;
    }
    if (c.sSalida.empty()) {
      EXPECT_EQ(sSalida, "");
    } else {
      EXPECT_NE(sSalida.find(c.sSalida), std::string::npos) << sSalida;
    }
    // The input is never touched, and a refusal leaves no picture anywhere.
    EXPECT_EQ(LeerArchivo("entrada.txt"), c.sEntrada);
    const bool bPintura = c.iEstado == grafico::kBien && c.aArgumentos.size() == 2;
    EXPECT_EQ(std::filesystem::exists("salida.svg"), bPintura);
    if (bPintura) {
      EXPECT_NE(LeerArchivo("salida.svg").find("(el programa da "), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists("no"));
    EXPECT_FALSE(std::filesystem::exists("otra.svg"));
    EXPECT_TRUE(std::filesystem::is_empty("carpeta"));
    std::filesystem::remove("salida.svg");
    if (c.aArgumentos.size() == 3 && c.aArgumentos[0] == "--") {
      EXPECT_TRUE(std::filesystem::exists(c.aArgumentos[2]));
      std::filesystem::remove(c.aArgumentos[2]);
    }
  }
}

// The files of the folder whose names start with sPrefijo.
std::vector<std::string> Empiezan(const std::string& sPrefijo) {
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename().string().rfind(sPrefijo, 0) == 0) v.push_back(e.path().filename().string());
  return v;
}

// A picture whose writing fails (here at the file size limit, whether the
// caller ignores SIGXFSZ or leaves it at the action that ends the process)
// gets its message and status, leaves the older picture of that name as it
// was, and no half-written file beside it.
TEST_F(GraficoTest, AFailedWriteKeepsTheOlderPicture) {
  EscribirArchivo("entrada.txt", Datos("corrida_ejemplo.txt"));
  constexpr rlim_t kLimite = 10240;
  for (const bool bIgnorada : {true, false}) {
    SCOPED_TRACE(bIgnorada ? "SIGXFSZ ignored" : "SIGXFSZ at its default action");
    EscribirArchivo("vieja.svg", "<svg/>");
    const int iFin = procesos::ConLimite(TAZEL12_GRAFICO, {"entrada.txt", "vieja.svg"}, kLimite, bIgnorada, nullptr, "salida.txt",
                               "error.txt");
    ASSERT_TRUE(WIFEXITED(iFin)) << procesos::Fin(iFin);
    EXPECT_EQ(WEXITSTATUS(iFin), grafico::kSinEscritura);
    EXPECT_EQ(LeerArchivo("error.txt"),
              std::string("tazel12-grafico: no se puede escribir \xABvieja.svg\xBB: ") + mensaje::Causa(EFBIG) + "\n");
    EXPECT_EQ(LeerArchivo("salida.txt"), "");
    EXPECT_EQ(LeerArchivo("vieja.svg"), "<svg/>");
    EXPECT_EQ(Empiezan("vieja.svg."), std::vector<std::string>{});
  }
  // Without the limit the same command replaces it.
  ASSERT_EQ(std::system((std::string("'") + TAZEL12_GRAFICO + "' entrada.txt vieja.svg").c_str()), 0);
  EXPECT_NE(LeerArchivo("vieja.svg").find("<svg xmlns="), std::string::npos);
  EXPECT_GT(std::filesystem::file_size("vieja.svg"), kLimite);
}

int g_iSenal = 0;

// Writes half of what it is given, then takes the signal g_iSenal, as from a
// Ctrl-C or a kill while the picture is written.
ssize_t EscribirConSenal(int fd, const void* pDatos, std::size_t iTam) {
  const ssize_t n = ::write(fd, pDatos, iTam / 2 + 1);
  ::raise(g_iSenal);
  return n;
}

// A signal that ends the command while it writes the picture takes the
// temporary file with it; the older picture stays. A signal the caller
// ignores leaves the command to finish.
TEST_F(GraficoTest, ASignalDuringTheWriteLeavesNoTemporaryFile) {
  EscribirArchivo("entrada.txt", Datos("corrida_ejemplo.txt"));
  struct Caso {
    int iLinea;
    int iSenal;
    bool bIgnorada;
  };
  const Caso kCasos[] = {
      {__LINE__, SIGINT, false},
      {__LINE__, SIGTERM, false},
      {__LINE__, SIGHUP, false},
      {__LINE__, SIGINT, true},
      {__LINE__, SIGTERM, true},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EscribirArchivo("vieja.svg", "<svg/>");
    const pid_t iPid = ::fork();
    if (iPid == 0) {
      ::signal(c.iSenal, c.bIgnorada ? SIG_IGN : SIG_DFL);
      g_iSenal = c.iSenal;
      grafico::FijarEscribir(EscribirConSenal);
      std::string sError;
      ::_exit(Principal({"entrada.txt", "vieja.svg"}, sError));
    }
    int iFin = 0;
    ASSERT_EQ(::waitpid(iPid, &iFin, 0), iPid);
    if (c.bIgnorada) {
      ASSERT_TRUE(WIFEXITED(iFin)) << procesos::Fin(iFin);
      EXPECT_EQ(WEXITSTATUS(iFin), grafico::kBien);
      EXPECT_NE(LeerArchivo("vieja.svg").find("</svg>"), std::string::npos);
    } else {
      ASSERT_TRUE(WIFSIGNALED(iFin)) << procesos::Fin(iFin);
      EXPECT_EQ(WTERMSIG(iFin), c.iSenal);
      EXPECT_EQ(LeerArchivo("vieja.svg"), "<svg/>");
    }
    EXPECT_EQ(Empiezan("vieja.svg."), std::vector<std::string>{});
  }
  // In this process the command leaves the signals as they were.
  grafico::FijarEscribir(nullptr);
  struct sigaction oAntes {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &oAntes), 0);
  std::string sError;
  EXPECT_EQ(Principal({"entrada.txt", "vieja.svg"}, sError), grafico::kBien) << sError;
  struct sigaction oDespues {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &oDespues), 0);
  EXPECT_EQ(oDespues.sa_handler, oAntes.sa_handler);
}

// Messages in Latin-1 while it lives, then as the locale says.
struct EnLatin1 {
  EnLatin1() { mensaje::Fijar(0); }
  ~EnLatin1() { mensaje::Fijar(-1); }
};

// The usage text that cannot be written is a failed write, said and given
// its status, in this process and as a program.
TEST_F(GraficoTest, AUsageTextThatCannotBeWrittenIsAFailure) {
  const EnLatin1 oLatin1;
  std::FILE* pLleno = std::fopen("/dev/full", "w");
  if (!pLleno) GTEST_SKIP() << "no /dev/full";
  std::FILE* pError = std::tmpfile();
  const char* const v[] = {"tazel12-grafico", "--ayuda"};
  EXPECT_EQ(grafico::Principal(2, v, pLleno, pError), grafico::kSinEscritura);
  std::fclose(pLleno);
  std::rewind(pError);
  char a[512] = {};
  EXPECT_EQ(std::string(a, std::fread(a, 1, sizeof a, pError)),
            std::string("tazel12-grafico: no se puede escribir la salida: ") + mensaje::Causa(ENOSPC) + "\n");
  std::fclose(pError);
  const int iSistema =
      std::system((std::string("LC_ALL=C '") + TAZEL12_GRAFICO + "' --ayuda >/dev/full 2>error.txt").c_str());
  ASSERT_TRUE(WIFEXITED(iSistema));
  EXPECT_EQ(WEXITSTATUS(iSistema), grafico::kSinEscritura);
  EXPECT_EQ(LeerArchivo("error.txt"),
            std::string("tazel12-grafico: no se puede escribir la salida: ") + mensaje::Causa(ENOSPC) + "\n");
}

// Why a file cannot be read or written, in the words tazel12 itself uses.
TEST_F(GraficoTest, CausesAreInTheWordsOfTazel12) {
  const EnLatin1 oLatin1;
  EscribirArchivo("entrada.txt", Datos("corrida_ejemplo.txt"));
  std::filesystem::create_symlink("bucle", "bucle");
  // Opening a socket fails with ENXIO.
  const int iEnchufe = archivos::Enchufe("enchufe");
  ASSERT_GE(iEnchufe, 0);
  const std::string sLargo(300, 'n');
  struct Caso {
    int iLinea;
    std::vector<std::string> aArgumentos;
    const char* sQue;
    int iErrno;
  };
  const char kLeer[] = "no se puede leer el archivo de resultados";
  const char kEscribir[] = "no se puede escribir";
  const Caso kCasos[] = {
      {__LINE__, {"falta.txt", "salida.svg"}, kLeer, ENOENT},
      {__LINE__, {"entrada.txt/falta.txt", "salida.svg"}, kLeer, ENOTDIR},
      {__LINE__, {"bucle", "salida.svg"}, kLeer, ELOOP},
      {__LINE__, {"enchufe", "salida.svg"}, kLeer, ENXIO},
      {__LINE__, {sLargo, "salida.svg"}, kLeer, ENAMETOOLONG},
      {__LINE__, {"entrada.txt", "falta/salida.svg"}, kEscribir, ENOENT},
      {__LINE__, {"entrada.txt", "entrada.txt/salida.svg"}, kEscribir, ENOTDIR},
      {__LINE__, {"entrada.txt", sLargo + ".svg"}, kEscribir, ENAMETOOLONG},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const std::string& sArchivo = c.sQue == kLeer ? c.aArgumentos[0] : c.aArgumentos[1];
    std::string sError;
    EXPECT_EQ(Principal(c.aArgumentos, sError), c.sQue == kLeer ? grafico::kSinLectura : grafico::kSinEscritura);
    EXPECT_EQ(sError, std::string("tazel12-grafico: ") + c.sQue + " \xAB" + sArchivo + "\xBB: " +
                          mensaje::Causa(c.iErrno) + "\n");
  }
  ::close(iEnchufe);
}

}  // namespace
