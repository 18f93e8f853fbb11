// tazel12-programa: the found program shown, evaluated and written as C. The
// C is compiled with the system's compilers and must give, for every input,
// the bits that the search's interpreter gives.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "candidates/Azar.h"
#include "candidates/SerVivo.h"
#include "grafico/Grafico.h"
#include "programa/Programa.h"
#include "run/Busqueda.h"
#include "run/Mensaje.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Corrida.h"
#include "tests/apoyo/Procesos.h"
#include "tests/apoyo/Leeme.h"
#include "tests/apoyo/Texto.h"
#include "tests/apoyo/Ayuda.h"

namespace {

using archivos::EscribirArchivo;
using archivos::LeerArchivo;
using texto::Lineas;

using corrida::g_iReloj;
using corrida::kComienzo;
using corrida::RelojQueAvanza;

std::string Datos(const char* sArchivo) { return std::string(TAZEL12_DATOS) + "/" + sArchivo; }

std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::string Mostrar(float f) {
  char s[64];
  std::snprintf(s, sizeof s, "%.9g (0x%08" PRIx32 ")", static_cast<double>(f), Bits(f));
  return s;
}

Gen Asignacion(char cVariable, char cVarExpr, const char* sExpresion) {
  Gen g{};
  g.cTipo = 'S';
  g.cVariable = cVariable;
  g.cComparador = '=';
  g.cVarExpr = cVarExpr;
  std::snprintf(g.sExpresion, sizeof g.sExpresion, "%s", sExpresion);
  return g;
}

Gen Salto(char cVariable, char cComparador, char cVarExpr, const char* sExpresion, std::uint32_t iSalto) {
  Gen g = Asignacion(cVariable, cVarExpr, sExpresion);
  g.cTipo = 'I';
  g.cComparador = cComparador;
  g.iSalto = iSalto;
  return g;
}

// The gene lines of the search's own listing of these genes.
std::vector<std::string> Listado(const std::vector<Gen>& aGenes) {
  auto p = std::make_unique<SerVivo>();
  for (std::size_t g = 0; g < aGenes.size(); ++g) p->aGenes[g + 1] = aGenes[g];
  p->iNumGenes = static_cast<std::uint32_t>(aGenes.size());
  std::vector<char> s(kTamListado);
  p->Listar(s.data());
  auto v = Lineas(s.data());
  return std::vector<std::string>(v.begin() + 3, v.end() - 2);
}

// ------------------------------------------------ the compared programs

struct Comparado {
  std::string sQue;                  // where it comes from, for the messages
  std::vector<Gen> aGenes;
  std::vector<std::string> aListado;
  std::uint32_t iNumCiclos = 100;
  std::vector<float> aMuestras;      // the inputs of its run
  Serie oSalidas{};                  // and their targets
  std::string sAprox;                // the fitness its run logged; empty when none
};

// The inputs every program is run on, besides its samples: the special
// values of floats, small and whole numbers, and spreads over every bit
// pattern, over the usual ranges and over the tiny ones.
std::vector<float> EntradasComunes() {
  const float kInf = std::numeric_limits<float>::infinity();
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  const float kMin = std::numeric_limits<float>::denorm_min();
  std::vector<float> v = {0.0f,     -0.0f,     kInf,       -kInf,      kNan,       -kNan,
                          kMin,     -kMin,     FLT_MIN,    -FLT_MIN,   FLT_MAX,    -FLT_MAX,
                          9999999,  -9999999,  9999998,    -9999998,   1e7f,       -1e7f,
                          0.1f,     -0.1f,     1e-3f,      1e30f,      -1e30f,     0.6666667f};
  for (int i = -64; i <= 64; ++i) {
    v.push_back(static_cast<float>(i));
    v.push_back(static_cast<float>(i) / 4.0f);
    v.push_back(static_cast<float>(i) / 3.0f);
  }
  std::uint32_t u = 12345;
  auto Siguiente = [&u] { return u = u * 1664525u + 1013904223u; };
  for (int i = 0; i < 6000; ++i) {
    const std::uint32_t b = Siguiente();
    float f;
    std::memcpy(&f, &b, sizeof f);
    v.push_back(f);
  }
  for (int i = 0; i < 3000; ++i) v.push_back(static_cast<float>(static_cast<double>(Siguiente()) / 4294967296.0 * 50 - 25));
  for (int i = 0; i < 1000; ++i) v.push_back(static_cast<float>(static_cast<double>(Siguiente()) / 4294967296.0 * 4000 - 2000));
  for (int i = 0; i < 500; ++i) {
    const double e = -45 + static_cast<double>(Siguiente() % 100) / 10.0;  // 1e-45 .. 1e-35
    v.push_back(static_cast<float>((Siguiente() & 1 ? -1 : 1) * std::pow(10.0, e)));
  }
  return v;
}

struct Cuenta {
  std::size_t iProgramas = 0, iEntradas = 0;
  std::vector<std::string> aCompilaciones;  // the builds compared, as "gcc -O2"
};

// The C compilers here: gcc and clang, or at least cc.
std::vector<std::string> Compiladores() {
  std::vector<std::string> v;
  for (const char* s : {"gcc", "clang"})
    if (std::system((std::string("command -v ") + s + " >/dev/null 2>&1").c_str()) == 0) v.push_back(s);
  if (v.empty() && std::system("command -v cc >/dev/null 2>&1") == 0) v.push_back("cc");
  return v;
}

// The comparison writes no file larger than this, so that it runs under a
// small file-size limit too: the common inputs, one program's C and its
// object, a group's own inputs and its harness. The results come back
// through a pipe.
constexpr std::uintmax_t kMayorArchivo = 96 * 1024;
// The objects linked into one harness, in bytes (a program's object is a few
// KiB); the harness comes out at about half their sum.
constexpr std::uintmax_t kObjetosPorArnes = 96 * 1024;

// How the exported C is compiled: as the README says, at two levels; and as
// users may compile it instead, which must give the same bits too: for a
// processor with FMA in GNU mode, where gcc fuses a product into the sum
// after it unless the file forbids it; and with clang's unsafe math, which
// clang does not announce to the file (the harness is linked without it: a
// program linked with it flushes tiny values to zero).
struct Construccion {
  const char* sNombre;
  const char* sOpciones;
  bool bFma;        // only where the processor has FMA
  bool bSoloClang;  // gcc refuses it
};
const Construccion kConstrucciones[] = {
    {"-O0", "-std=c99 -O0 -ffp-contract=off", false, false},
    {"-O2", "-std=c99 -O2 -ffp-contract=off", false, false},
    {"-O2 -mfma, GNU C", "-std=gnu99 -O2 -mfma", true, false},
    {"-O2 -funsafe-math-optimizations", "-std=c99 -O2 -funsafe-math-optimizations", false, true},
};

bool HayFma() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

// Every program exported as C, compiled in each build by every compiler with
// all warnings as errors, and run on its samples and on the common inputs;
// each result must have the bits of the interpreter's, and a program from a
// run gives its logged fitness again. The programs are run in groups, a
// harness a group, so that no harness grows large.
void CompararConElInterprete(const std::vector<Comparado>& aProgramas, Cuenta& c) {
  if (ayuda::LimiteDeArchivo() < kMayorArchivo)
    GTEST_SKIP() << "the file-size limit is below the " << kMayorArchivo / 1024
                 << " KiB that the compilers and the inputs need";
  const auto aCompiladores = Compiladores();
  ASSERT_FALSE(aCompiladores.empty()) << "no C compiler: neither gcc, clang nor cc";
  const std::vector<float> aComunes = EntradasComunes();
  {
    std::ofstream oComunes("comunes.bin", std::ios::binary);
    oComunes.write(reinterpret_cast<const char*>(aComunes.data()),
                   static_cast<std::streamsize>(aComunes.size() * sizeof(float)));
  }
  ASSERT_LE(std::filesystem::file_size("comunes.bin"), kMayorArchivo);
  // Each program's own inputs: its samples and their neighbours; then the
  // common inputs.
  std::vector<std::vector<float>> aPropias, aEsperados;
  for (std::size_t i = 0; i < aProgramas.size(); ++i) {
    const Comparado& p = aProgramas[i];
    EscribirArchivo("p" + std::to_string(i) + ".c",
                    programa::ExportarC(p.aGenes, p.aListado, p.iNumCiclos, false, {p.sQue}));
    std::vector<float> v;
    for (const float f : p.aMuestras) {
      v.push_back(f);
      v.push_back(std::nextafter(f, -INFINITY));
      v.push_back(std::nextafter(f, INFINITY));
    }
    grafico::Interprete oInterprete(p.aGenes, p.iNumCiclos);
    std::vector<float> r;
    for (const float f : v) r.push_back(oInterprete.Ejecutar(f));
    for (const float f : aComunes) r.push_back(oInterprete.Ejecutar(f));
    c.iEntradas += r.size();
    aPropias.push_back(std::move(v));
    aEsperados.push_back(std::move(r));
  }
  c.iProgramas = aProgramas.size();

  // The harness of a group: for each of its programs, in order, the results
  // of its own inputs, then of the common ones, as floats on stdout.
  const char kArnes[] =
      "#include <stdio.h>\n#include <stdint.h>\n#include <stdlib.h>\n"
      "int main(int argc, char **argv) {\n"
      "  static float aComunes[1 << 16];\n"
      "  FILE *c = fopen(argv[1], \"rb\"), *e = fopen(argv[2], \"rb\");\n"
      "  size_t nComunes, i;\n"
      "  uint32_t a[2];\n"
      "  if (argc != 3 || !c || !e) return 2;\n"
      "  nComunes = fread(aComunes, sizeof aComunes[0], sizeof aComunes / sizeof aComunes[0], c);\n"
      "  while (fread(a, sizeof a[0], 2, e) == 2) {\n"
      "    for (i = 0; i < a[1]; ++i) {\n"
      "      float x, r;\n"
      "      if (fread(&x, sizeof x, 1, e) != 1) return 3;\n"
      "      r = kFunciones[a[0]](x);\n"
      "      fwrite(&r, sizeof r, 1, stdout);\n"
      "    }\n"
      "    for (i = 0; i < nComunes; ++i) {\n"
      "      float r = kFunciones[a[0]](aComunes[i]);\n"
      "      fwrite(&r, sizeof r, 1, stdout);\n"
      "    }\n"
      "  }\n"
      "  return fflush(stdout) != 0 || ferror(stdout);\n"
      "}\n";
  ASSERT_LT(aComunes.size(), std::size_t{1} << 16);

  std::string sIndices;
  for (std::size_t i = 0; i < aProgramas.size(); ++i) sIndices += std::to_string(i) + "\n";
  EscribirArchivo("indices.txt", sIndices);
  // A few compilers at a time: the other tests run beside this one, some of
  // them timed.
  const unsigned iHilos = std::clamp(std::thread::hardware_concurrency() / 4, 2u, 4u);
  for (const auto& sCompilador : aCompiladores)
    for (std::size_t iConstruccion = 0; iConstruccion < std::size(kConstrucciones); ++iConstruccion) {
      const Construccion& oConstruccion = kConstrucciones[iConstruccion];
      if ((oConstruccion.bFma && !HayFma()) || (oConstruccion.bSoloClang && sCompilador != "clang")) continue;
      const std::string sDonde = sCompilador + " " + oConstruccion.sNombre;
      SCOPED_TRACE(sDonde);
      const std::string sMarca = sCompilador + std::to_string(iConstruccion);
      const std::string sCompilar = "xargs -P " + std::to_string(iHilos) + " -I{} " + sCompilador + " -pipe " +
                                    oConstruccion.sOpciones +
                                    " -Wall -Wextra -Wshadow -Wconversion -Wdouble-promotion -Werror -pedantic -DfSerVivo=fSerVivo_{} -c p{}.c -o p{}" +
                                    sMarca + ".o <indices.txt 2>compilar.txt";
      if (std::system(sCompilar.c_str()) != 0) {
        ADD_FAILURE() << "the exported C does not compile warning-free:\n" << LeerArchivo("compilar.txt");
        continue;
      }
      bool bBien = true;
      for (std::size_t iDesde = 0; iDesde < aProgramas.size() && bBien;) {
        // The group: programs from iDesde on while their objects fit.
        std::size_t iHasta = iDesde;
        for (std::uintmax_t iTam = 0; iHasta < aProgramas.size(); ++iHasta) {
          const std::uintmax_t n = std::filesystem::file_size("p" + std::to_string(iHasta) + sMarca + ".o");
          ASSERT_LE(n, kObjetosPorArnes);
          if (iHasta > iDesde && iTam + n > kObjetosPorArnes) break;
          iTam += n;
        }
        std::string sArnes;
        std::ofstream oPropias("propias.bin", std::ios::binary);
        for (std::size_t i = iDesde; i < iHasta; ++i) {
          sArnes += "float fSerVivo_" + std::to_string(i) + "(float);\n";
          const std::uint32_t aCabeza[2] = {static_cast<std::uint32_t>(i - iDesde),
                                            static_cast<std::uint32_t>(aPropias[i].size())};
          oPropias.write(reinterpret_cast<const char*>(aCabeza), sizeof aCabeza);
          oPropias.write(reinterpret_cast<const char*>(aPropias[i].data()),
                         static_cast<std::streamsize>(aPropias[i].size() * sizeof(float)));
        }
        oPropias.close();
        sArnes += "typedef float (*Funcion)(float);\nstatic const Funcion kFunciones[] = {\n";
        for (std::size_t i = iDesde; i < iHasta; ++i) sArnes += "  fSerVivo_" + std::to_string(i) + ",\n";
        EscribirArchivo("arnes.c", sArnes + "};\n" + kArnes);
        std::string sEnlazar = sCompilador + " -std=c99 -pipe -O2 arnes.c";
        for (std::size_t i = iDesde; i < iHasta; ++i) sEnlazar += " p" + std::to_string(i) + sMarca + ".o";
        sEnlazar += " -o arnes 2>compilar.txt";
        ASSERT_EQ(std::system(sEnlazar.c_str()), 0) << LeerArchivo("compilar.txt");
        ASSERT_LE(std::filesystem::file_size("arnes"), kMayorArchivo);
        std::FILE* pResultados = ::popen("./arnes comunes.bin propias.bin", "r");
        ASSERT_NE(pResultados, nullptr);
        for (std::size_t i = iDesde; i < iHasta; ++i) {
          const Comparado& p = aProgramas[i];
          std::vector<float> r(aEsperados[i].size());
          if (std::fread(r.data(), sizeof(float), r.size(), pResultados) != r.size()) {
            ADD_FAILURE() << "short output at " << p.sQue;
            bBien = false;
            break;
          }
          int iDiferencias = 0;
          for (std::size_t k = 0; k < r.size(); ++k) {
            if (Bits(r[k]) == Bits(aEsperados[i][k])) continue;
            const float fX = k < aPropias[i].size() ? aPropias[i][k] : aComunes[k - aPropias[i].size()];
            if (++iDiferencias <= 3)
              ADD_FAILURE() << p.sQue << " at X = " << Mostrar(fX) << ": C gives " << Mostrar(r[k])
                            << ", the interpreter " << Mostrar(aEsperados[i][k]) << "\n"
                            << LeerArchivo("p" + std::to_string(i) + ".c");
          }
          if (p.sAprox.empty()) continue;
          // Samples stand at 0, 3, 6, ... of the inputs.
          std::vector<float> aEnMuestras;
          for (std::size_t k = 0; k < p.aMuestras.size(); ++k) aEnMuestras.push_back(r[3 * k]);
          char sAprox[48];
          std::snprintf(sAprox, sizeof sAprox, "%f",
                        static_cast<double>(grafico::Aproximacion(aEnMuestras, p.oSalidas)));
          EXPECT_EQ(sAprox, p.sAprox) << p.sQue << ": the fitness from the compiled C";
        }
        const int iFin = ::pclose(pResultados);
        EXPECT_TRUE(bBien && WIFEXITED(iFin) && WEXITSTATUS(iFin) == 0) << "the harness ended with " << iFin;
        iDesde = iHasta;
      }
      if (bBien) c.aCompilaciones.push_back(sDonde);
    }
}

std::string Resumen(const Cuenta& c) {
  std::string s = std::to_string(c.iProgramas) + " programs, " + std::to_string(c.iEntradas) +
                  " inputs, compared in " + std::to_string(c.aCompilaciones.size()) + " builds (";
  for (std::size_t i = 0; i < c.aCompilaciones.size(); ++i) s += (i ? "; " : "") + c.aCompilaciones[i];
  return s + ")";
}

class ProgramaTest : public corrida::CorridaTest {
 protected:
  ProgramaTest() : CorridaTest("programa", RelojQueAvanza) {}
  void TearDown() override {
    mensaje::Fijar(-1);
    CorridaTest::TearDown();
  }
};

// Every program the last run of a results text logged, with its run's
// samples, targets and fitness.
std::vector<Comparado> ProgramasDe(const std::string& sTexto, const std::string& sQue) {
  std::vector<Comparado> v;
  grafico::Corrida c;
  std::string sMotivo;
  EXPECT_EQ(grafico::LeerCorrida(sTexto, c, sMotivo), grafico::kBien) << sMotivo;
  for (std::size_t i = 0; i < c.aMejoras.size(); ++i) {
    Comparado p;
    p.sQue = sQue + ", improvement " + std::to_string(i + 1) + " of " + std::to_string(c.aMejoras.size());
    EXPECT_EQ(grafico::GenesDe(c, i, p.aGenes, sMotivo), grafico::kBien) << sMotivo;
    p.aListado = c.aMejoras[i].aListado;
    p.iNumCiclos = c.iNumCiclos;
    p.aMuestras.assign(c.oEntrada.aValores, c.oEntrada.aValores + c.oEntrada.iNumValores);
    p.oSalidas = c.oSalidas;
    p.sAprox = c.aMejoras[i].sAprox;
    v.push_back(std::move(p));
  }
  return v;
}

// ------------------------------------------------ programs of real runs

struct Ejemplo {
  const char* sNombre;
  const char* sAjustes;  // from the source folder
};

class ExportarEjemploTest : public ProgramaTest, public ::testing::WithParamInterface<Ejemplo> {};

TEST_P(ExportarEjemploTest, EveryLoggedProgramOfTheRunComputesTheInterpretersBits) {
  std::filesystem::copy_file(std::string(TAZEL12_DATOS) + "/../../" + GetParam().sAjustes, "Tazel12.ini");
  g_iReloj = kComienzo;
  ASSERT_EQ(Tazel12(), kSalidaTermino);
  const auto aProgramas = ProgramasDe(LeerArchivo("resultados.txt"), GetParam().sAjustes);
  ASSERT_FALSE(aProgramas.empty());
  Cuenta c;
  CompararConElInterprete(aProgramas, c);
  if (IsSkipped()) return;
  std::printf("%s: %s\n", GetParam().sAjustes, Resumen(c).c_str());
}

INSTANTIATE_TEST_SUITE_P(Ejemplos, ExportarEjemploTest,
                         ::testing::Values(Ejemplo{"ejemplo", "examples/Tazel12.ini"},
                                           Ejemplo{"cuadrado", "examples/cuadrado/Tazel12.ini"},
                                           Ejemplo{"escalon", "examples/escalon/Tazel12.ini"},
                                           Ejemplo{"absoluto", "examples/absoluto/Tazel12.ini"},
                                           Ejemplo{"referencia", "tests/datos/corrida_referencia.ini"}),
                         [](const auto& oInfo) { return std::string(oInfo.param.sNombre); });

// ------------------------------------------------ random and chosen programs

// Random programs under settings that make jumps, loops that reach the cycle
// limit (limits of 0 to 30 visits), divisions by zero (x, and groups such as
// (3-3), in divisors), huge values (products of nines, loops that multiply)
// and comparisons of the input NaN, with texts up to beyond the compiler's
// limits.
std::vector<Comparado> ProgramasAlAzar(int iCuantos) {
  std::vector<Comparado> v;
  const std::uint32_t iEstado = azar::g_iEstado;
  auto p = std::make_unique<SerVivo>();
  struct Reparto {
    std::uint32_t iPosibN, iPosibX, iPosibP;
  };
  const Reparto kRepartos[] = {{40, 40, 20}, {70, 20, 10}, {25, 60, 15}};
  const std::uint32_t kCiclos[] = {0, 1, 3, 10, 30, 100};
  for (int i = 1; i <= iCuantos; ++i) {
    const Reparto& r = kRepartos[i % 3];
    EXPECT_EQ(p->oGenerador.CrearTabla(r.iPosibN, r.iPosibX, r.iPosibP), 1);
    azar::g_iEstado = static_cast<std::uint32_t>(i) * 7919u;
    const std::uint32_t n = 1 + static_cast<std::uint32_t>(i) % 12;
    const std::uint32_t iLong = i % 10 == 0 ? 60 + static_cast<std::uint32_t>(i) % 28 : 1 + static_cast<std::uint32_t>(i) % 12;
    p->GenerarPrograma(0, n, 55, 45, 25, 35, 25, 15, 25, 25, 25, 25, iLong, r.iPosibX, r.iPosibP, r.iPosibN);
    Comparado o;
    o.sQue = "random program " + std::to_string(i);
    o.aGenes.assign(p->aGenes + 1, p->aGenes + 1 + n);
    o.aListado = Listado(o.aGenes);
    o.iNumCiclos = kCiclos[i % 6];
    v.push_back(std::move(o));
  }
  azar::g_iEstado = iEstado;
  return v;
}

// Texts no search writes, and programs made to meet each rule of a run.
std::vector<Comparado> ProgramasElegidos() {
  // A group of 10 nines, 9^10; four of them are 9^40, near the float's top.
  const std::string sNueves = "(9*9*9*9*9*9*9*9*9*9)";
  const std::string s940 = "(" + sNueves + "*" + sNueves + "*" + sNueves + "*" + sNueves + ")";
  std::string s27;  // 27 groups, one beyond the limit
  for (int i = 0; i < 27; ++i) s27 = "(" + s27 + (i ? "" : "x") + ")";
  std::string s26 = s27.substr(1, s27.size() - 2);
  std::string s21 = "x";  // 21 operands in one group
  for (int i = 0; i < 20; ++i) s21 += "+1";
  struct Caso {
    const char* sQue;
    std::uint32_t iNumCiclos;
    std::vector<Gen> aGenes;
  };
  const std::vector<Caso> kCasos = {
      {"divisions first: 3*3/5 and chains", 100, {Asignacion('Y', 'X', "x*3/5+x/2/3*x/7")}},
      {"sum of a group in double, rounded once", 100, {Asignacion('Y', 'X', "4-x-((4-x))")}},
      {"a single term keeps the sign of zero", 100, {Asignacion('Y', 'X', "x*0"), Asignacion('Z', 'Y', "0-x")}},
      {"zero divisors: x, a group, the digit 0, the point", 100,
       {Asignacion('W', 'X', "1/x"), Asignacion('Y', 'X', "x/(x-x)")}},
      {"a constant zero divisor fails every evaluation", 100, {Asignacion('Y', 'X', "x/0+1")}},
      {"a group of zero divides", 100, {Asignacion('Y', 'X', "x/(3-3)")}},
      {"the point reads 0", 100, {Asignacion('Y', 'X', "x*.+x/."), Asignacion('Z', 'X', ".+x")}},
      {"y reads 0", 100, {Asignacion('Y', 'X', "y+x*(y)+1"), Asignacion('Z', 'X', "x/y")}},
      {"a group of y alone", 100, {Asignacion('Y', 'X', "(y)")}},
      {"an unread group that divides still fails", 100, {Asignacion('Y', 'X', "1(1/x)")}},
      {"two operands and no operator", 100, {Asignacion('Y', 'X', "12+x")}},
      {"a leading minus", 100, {Asignacion('Y', 'X', "-x"), Asignacion('Z', 'X', "-(x)*2")}},
      {"nested groups of one operand", 100, {Asignacion('Y', 'X', "((((x))))*(((2)))")}},
      {"\"^\" drops the term after it, not its divisors", 100,
       {Asignacion('Y', 'X', "x^2+1"), Asignacion('Z', 'X', "1^1/x"), Asignacion('W', 'X', "x^2^3")}},
      {"a constant \"^\" divisor of zero", 100, {Asignacion('Y', 'X', "1^x/0")}},
      {"texts outside the language", 100,
       {Asignacion('W', 'X', "(x"), Asignacion('W', 'X', "x)"), Asignacion('W', 'X', "@"),
        Asignacion('W', 'X', "()"), Asignacion('W', 'X', "+x"), Asignacion('W', 'X', "x*/2"),
        Asignacion('W', 'X', "x/*2"), Asignacion('Y', 'X', "x+1")}},
      {"unmatched text in a later gene", 100, {Asignacion('Y', 'X', "x+1"), Asignacion('Y', 'X', "x+q")}},
      {"26 groups compile, 27 do not", 100, {Asignacion('Y', 'X', s26.c_str()), Asignacion('Z', 'X', s27.c_str())}},
      {"21 operands in a group", 100, {Asignacion('Y', 'X', "x"), Asignacion('Z', 'X', s21.c_str())}},
      {"a constant of 9^40", 100, {Asignacion('Y', 'X', ("x+" + s940).c_str())}},
      {"an infinite constant", 100, {Asignacion('Y', 'X', ("x/(" + s940 + "*9)").c_str())}},
      {"infinity times zero", 100, {Asignacion('Y', 'X', ("x+" + s940 + "*9*0").c_str())}},
      {"a constant out of range", 100, {Asignacion('Y', 'X', "9*9*9*9*9*9*9*9")}},
      {"a constant in range", 100, {Asignacion('Y', 'X', "9*9*9*9*9*9*9"), Asignacion('Z', 'X', "9/2")}},
      {"jumps to 0 and past the last gene", 100,
       {Salto('X', '>', 'Y', "1", 0), Asignacion('Y', 'X', "x+1"), Salto('X', '<', 'Z', "0-5", 9),
        Asignacion('Y', 'X', "x*2")}},
      {"a jump back to gene 1 and to itself", 50,
       {Asignacion('Z', 'Z', "x+1"), Salto('Z', '<', 'X', "x", 1), Salto('Y', '=', 'Z', "0", 3)}},
      {"a loop that reaches the limit for large inputs", 10,
       {Asignacion('Z', 'Z', "x+1"), Salto('Z', '<', 'X', "x", 1), Asignacion('Y', 'Z', "x")}},
      {"a limit of 0 visits", 0, {Asignacion('Y', 'X', "x")}},
      {"a limit of 1 visit", 1, {Asignacion('Y', 'X', "x"), Asignacion('Y', 'Y', "x+1")}},
      {"no genes", 100, {}},
      {"comparisons with the input NaN: =", 100, {Salto('X', '=', 'Y', "1", 3), Asignacion('Y', 'X', "7")}},
      {"comparisons with the input NaN: !", 100, {Salto('X', '!', 'Y', "1", 3), Asignacion('Y', 'X', "7")}},
      {"comparisons with the input NaN: <", 100, {Salto('X', '<', 'Y', "1", 3), Asignacion('Y', 'X', "7")}},
      {"comparisons with the input NaN: >", 100, {Salto('X', '>', 'Y', "1", 3), Asignacion('Y', 'X', "7")}},
      {"a comparison that is none of the four never jumps", 100,
       {Salto('X', '?', 'Y', "1", 3), Asignacion('Y', 'X', "7")}},
      {"jumps that never come: none of the four, a failing text, a constant out of range", 100,
       {Asignacion('Y', 'X', "x"), Salto('X', '?', 'Y', "1", 1), Salto('X', '<', 'Y', "x/0", 1),
        Salto('X', '>', 'Y', "9*9*9*9*9*9*9*9", 2)}},
      {"an assignment to X changes what later genes read", 100,
       {Asignacion('X', 'X', "x*x"), Asignacion('Y', 'X', "x-1")}},
      {"a value of exactly 9999999 fails", 100, {Asignacion('Y', 'X', "x*1"), Asignacion('Z', 'Y', "x+1")}},
      {"capitals and spaces are normalised", 100, {Asignacion('Y', 'X', "X * 2 + 1")}},
  };
  std::vector<Comparado> v;
  for (const auto& c : kCasos) {
    Comparado p;
    p.sQue = c.sQue;
    p.aGenes = c.aGenes;
    p.aListado = Listado(c.aGenes);
    p.iNumCiclos = c.iNumCiclos;
    v.push_back(std::move(p));
  }
  return v;
}

TEST_F(ProgramaTest, RandomAndChosenProgramsComputeTheInterpretersBits) {
  auto aProgramas = ProgramasElegidos();
  const std::size_t iElegidos = aProgramas.size();
  auto aAzar = ProgramasAlAzar(240);
  aProgramas.insert(aProgramas.end(), aAzar.begin(), aAzar.end());

  // The random ones do what they are there for: they jump, reach the cycle
  // limit, divide by zero, fail, and meet the input NaN in a comparison.
  std::size_t iSaltos = 0, iLimite = 0, iFallos = 0, iNaN = 0, iDivisores = 0;
  for (std::size_t i = iElegidos; i < aProgramas.size(); ++i) {
    const Comparado& p = aProgramas[i];
    bool bSalto = false, bDivisor = false;
    for (const Gen& g : p.aGenes) {
      bSalto |= g.cTipo == 'I' && g.iSalto >= 1 && g.iSalto <= p.aGenes.size();
      const auto x = programa::TraducirExpresion(g.sExpresion, g.cVarExpr);
      bDivisor |= x.bNulo || x.bFalla;
    }
    iSaltos += bSalto;
    iDivisores += bDivisor;
    grafico::Interprete a(p.aGenes, p.iNumCiclos), b(p.aGenes, p.iNumCiclos + 1000);
    bool bLimite = false, bFallo = false;
    for (const float x : {-3.0f, -1.0f, 0.0f, 0.5f, 2.0f, 7.0f}) {
      const float r = a.Ejecutar(x);
      bFallo |= r == kPenalizacion;
      bLimite |= r == kPenalizacion && b.Ejecutar(x) != kPenalizacion;
    }
    iLimite += bLimite;
    iFallos += bFallo;
    const Gen& g = p.aGenes[0];
    iNaN += g.cTipo == 'I' && g.cVariable == 'X' && (g.cComparador == '=' || g.cComparador == '!');
  }
  EXPECT_GE(iSaltos, 100u);
  EXPECT_GE(iLimite, 5u);
  EXPECT_GE(iDivisores, 50u);
  EXPECT_GE(iFallos, 50u);
  EXPECT_GE(iNaN, 5u);

  Cuenta c;
  CompararConElInterprete(aProgramas, c);
  if (IsSkipped()) return;
  std::printf("random and chosen: %s\n", Resumen(c).c_str());
  EXPECT_GE(c.iEntradas, c.iProgramas * 10000);
}

// ------------------------------------------------ the form of the C

TEST(ExpresionCTest, RowsBecomeTheOperationsOfTheEvaluator) {
  struct Caso {
    int iLinea;
    const char* sTexto;
    const char* sSentencias;  // joined by " | "
    const char* sValor;
    bool bFalla;
  };
  const Caso kCasos[] = {
      {__LINE__, "x", "", "X", false},
      {__LINE__, "x*3/5", "", "X * (3.0f / 5.0f)", false},
      {__LINE__, "8/x/2", "if (fsv_nulo(X)) return FSV_FALLO;", "8.0f / X / 2.0f", false},
      {__LINE__, "x*2+1", "", "(float)((double)(X * 2.0f) + (double)1.0f)", false},
      {__LINE__, "4-x-((4-x))", "const float g0 = (float)((double)4.0f - (double)X);",
       "(float)((double)4.0f - (double)X - (double)g0)", false},
      {__LINE__, "-x", "", "(float)((double)0.0f - (double)X)", false},
      {__LINE__, "(9/2)*x", "", "4.5f * X", false},
      {__LINE__, "(0-5)+x", "", "(float)((double)(-5.0f) + (double)X)", false},
      {__LINE__, "9/2", "", "4.5f", false},
      {__LINE__, "x/(x-2)", "const float g0 = (float)((double)X - (double)2.0f); | if (fsv_nulo(g0)) return FSV_FALLO;",
       "X / g0", false},
      {__LINE__, "1(1/x)", "if (fsv_nulo(X)) return FSV_FALLO;", "1.0f", false},
      {__LINE__, "x^2+1", "", "(float)((double)X + (double)1.0f)", false},
      {__LINE__, "x/0", "", "", true},
      {__LINE__, "x/(3-3)", "", "", true},
      {__LINE__, "x/y", "", "", true},
      {__LINE__, "(x", "", "", true},
      {__LINE__, "x+", "", "", true},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.iLinea) + ": " + c.sTexto);
    const auto x = programa::TraducirExpresion(c.sTexto, 'X');
    std::string s;
    for (const auto& l : x.aSentencias) s += (s.empty() ? "" : " | ") + l;
    EXPECT_EQ(x.bFalla, c.bFalla);
    if (c.bFalla) continue;
    EXPECT_EQ(s, c.sSentencias);
    EXPECT_EQ(x.sValor, c.sValor);
  }
}

TEST(ExportarCTest, GenesBecomeLabelledBlocksWithTheirListingLines) {
  const std::vector<Gen> aGenes = {Asignacion('Y', 'X', "x*2+1"), Salto('W', '>', 'Y', "x+3", 4),
                                   Asignacion('Z', 'Y', "x/x"), Salto('Y', '!', 'X', "x", 0)};
  const std::string s = programa::ExportarC(aGenes, Listado(aGenes), 100, false, {"prueba"});
  for (const char* sParte : {
           "float fSerVivo(float X)\n{\n  float W = 0.0f, Y = 0.0f, Z = 0.0f;\n",
           "#define FSV_CICLOS 100ULL\n",
           "  /* 1: Y = X*2+1; */\n  if (++iVisitas > FSV_CICLOS) return FSV_FALLO;\n",
           "  if (W > f) goto gen4;\n",
           "gen4:\n  /* 4: if( Y ! X ) goto 0; */\n",
           "  if (Y != f) return Y;\n",
           "\n  return Y;\n}\n",
       })
    EXPECT_NE(s.find(sParte), std::string::npos) << sParte << "\nin\n" << s;
  // Only jump targets get a label; nothing else a main.
  EXPECT_EQ(s.find("gen1:"), std::string::npos);
  EXPECT_EQ(s.find("gen3:"), std::string::npos);
  EXPECT_EQ(s.find("int main"), std::string::npos);
  EXPECT_NE(programa::ExportarC(aGenes, Listado(aGenes), 100, true, {}).find("int main(void)"), std::string::npos);
}

// Where the compiler is told to compute otherwise, the C says so and does not
// compile.
TEST_F(ProgramaTest, TheCDoesNotCompileWhereItWouldGiveOtherBits) {
  const auto aCompiladores = Compiladores();
  if (aCompiladores.empty()) GTEST_SKIP() << "no C compiler";
  const std::vector<Gen> aGenes = {Asignacion('Y', 'X', "x*0+x/3*x-1")};
  EscribirArchivo("p.c", programa::ExportarC(aGenes, Listado(aGenes), 100, true, {}));
  struct Caso {
    int iLinea;
    const char* sCompilador;  // nullptr: every one
    const char* sOpciones;
  };
  const Caso kCasos[] = {
      {__LINE__, nullptr, "-ffast-math"},
      {__LINE__, nullptr, "-Ofast"},
      {__LINE__, nullptr, "-ffinite-math-only"},
      {__LINE__, "gcc", "-funsafe-math-optimizations"},
      {__LINE__, "gcc", "-freciprocal-math"},
      {__LINE__, "gcc", "-fassociative-math -fno-signed-zeros -fno-trapping-math"},
      {__LINE__, "gcc", "-fno-signed-zeros"},
  };
  for (const auto& sCompilador : aCompiladores)
    for (const auto& k : kCasos) {
      if (k.sCompilador && sCompilador != k.sCompilador) continue;
      SCOPED_TRACE(std::to_string(k.iLinea) + ": " + sCompilador + " " + k.sOpciones);
      EXPECT_NE(std::system((sCompilador + " -std=c99 " + k.sOpciones + " -c p.c -o p.o 2>error.txt").c_str()), 0);
      EXPECT_NE(LeerArchivo("error.txt").find("fSerVivo no da los mismos resultados"), std::string::npos)
          << LeerArchivo("error.txt");
    }
}

// ------------------------------------------------ the command

class ComandoTest : public ProgramaTest {
 protected:
  // The command in this process: stdin from sEntrada; status, stdout and
  // stderr back. pSalida, when given, is its standard output instead, and is
  // not read back.
  struct Salida {
    int iEstado;
    std::string sSalida, sError;
  };
  static Salida Correr(const std::vector<std::string>& aArgumentos, const std::string& sEntrada = "",
                       std::FILE* pSalidaDada = nullptr) {
    std::vector<const char*> v = {"tazel12-programa"};
    for (const auto& a : aArgumentos) v.push_back(a.c_str());
    std::FILE* pEntrada = std::tmpfile();
    std::FILE* pSalida = pSalidaDada ? pSalidaDada : std::tmpfile();
    std::FILE* pError = std::tmpfile();
    std::fwrite(sEntrada.data(), 1, sEntrada.size(), pEntrada);
    std::rewind(pEntrada);
    Salida o;
    o.iEstado = programa::Principal(static_cast<int>(v.size()), v.data(), pEntrada, pSalida, pError);
    if (!pSalidaDada) {
      o.sSalida = archivos::LeerFlujo(pSalida);
      std::fclose(pSalida);
    }
    o.sError = archivos::LeerFlujo(pError);
    std::fclose(pError);
    std::fclose(pEntrada);
    return o;
  }
  void SetUp() override {
    ProgramaTest::SetUp();
    mensaje::Fijar(0);  // Latin-1, as the sources write the words
    std::filesystem::copy_file(Datos("programa_a_mano.txt"), "a_mano.txt");
  }
};

// The last run of the file holds this program (cycle limit 100):
//   1: Y = X*3/5;             Y = X*(3/5): the division first, 3/5 = 0.6f
//   2: if( X < 0 ) goto 5;
//   3: Y = Y+1/Y;             1/Y in float, the sum in double, then float
//   4: if( Y > 0 ) goto 0;
//   5: Y = Y-1;               the loop: -X times for X < 0, 3 visits each
//   6: Z = Z+1;
//   7: if( Z < 0-X ) goto 5;
TEST_F(ComandoTest, EvaluatesAsTheSearchComputes) {
  struct Caso {
    int iLinea;
    const char* sEntrada;
    const char* sSalida;
  };
  const Caso kCasos[] = {
      // 3*0.6f = 1.80000007 (not (3*3)/5 = 1.79999995); 1/1.80000007 = 0.555555522;
      // their sum in double, 2.35555559, is the float 2.35555553.
      {__LINE__, "3", "3 2.35555553"},
      {__LINE__, "2.5", "2.5 2.16666675"},  // 1.5 + 1/1.5 = 1.5 + 0.666666687
      {__LINE__, "0.5", "0.5 3.63333321"},  // 0.300000012 + 3.33333325
      {__LINE__, "0", "0 9999999"},         // Y = 0: 1/Y divides by zero
      {__LINE__, "-0", "-0 9999999"},       // -0 < 0 is false, then 1/-0
      {__LINE__, "-2", "-2 -3.20000005"},   // -1.20000005 - 1 - 1; 8 visits
      {__LINE__, "-0.5", "-0.5 -1.29999995"},  // one pass of the loop
      {__LINE__, "-32", "-32 -51.2000008"},    // 2 + 3*32 = 98 visits
      {__LINE__, "-33", "-33 9999999"},        // the 101st visit goes over the limit
      {__LINE__, "16000000", "16000000 9600000"},  // 9600000.38 is the float 9600000
      {__LINE__, "17000000", "17000000 9999999"},  // 10200000: out of range
      {__LINE__, "1e30", "1.00000002e+30 9999999"},
      {__LINE__, "1e-45", "1.40129846e-45 9999999"},  // 1/Y is infinite
      {__LINE__, "inf", "inf 9999999"},
      {__LINE__, "nan", "nan 9999999"},
      {__LINE__, "  0x1.8p1 ", "3 2.35555553"},  // hexadecimal, spaces around
  };
  std::string sEntrada, sEsperada;
  std::vector<std::string> aArgumentos = {"a_mano.txt", "--evaluar", "--"};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const auto o = Correr({"--evaluar", "a_mano.txt", "--", c.sEntrada});
    EXPECT_EQ(o.iEstado, programa::kBien) << o.sError;
    EXPECT_EQ(o.sSalida, std::string(c.sSalida) + "\n");
    EXPECT_EQ(o.sError, "");
    sEntrada += std::string(c.sEntrada) + "\n\n";  // blank lines are skipped
    sEsperada += std::string(c.sSalida) + "\n";
    aArgumentos.push_back(c.sEntrada);
  }
  // All at once, from standard input and after "--".
  const auto oEntrada = Correr({"a_mano.txt", "--evaluar"}, sEntrada);
  EXPECT_EQ(oEntrada.iEstado, programa::kBien) << oEntrada.sError;
  EXPECT_EQ(oEntrada.sSalida, sEsperada);
  const auto oArgumentos = Correr(aArgumentos);
  EXPECT_EQ(oArgumentos.iEstado, programa::kBien) << oArgumentos.sError;
  EXPECT_EQ(oArgumentos.sSalida, sEsperada);
  // The earlier improvement and the earlier run.
  EXPECT_EQ(Correr({"a_mano.txt", "--mejora", "1", "--evaluar", "--", "3", "-7.5"}).sSalida, "3 3\n-7.5 -7.5\n");
  EXPECT_EQ(Correr({"--corrida=1", "--evaluar", "a_mano.txt", "--", "3"}).sSalida, "3 7\n");
  EXPECT_EQ(Correr({"--corrida", "-2", "--mejora=-1", "--evaluar", "a_mano.txt", "--", "3"}).sSalida, "3 7\n");
}

TEST_F(ComandoTest, ShowsTheListingOfTheChosenProgram) {
  const auto o = Correr({"a_mano.txt"});
  EXPECT_EQ(o.iEstado, programa::kBien);
  EXPECT_EQ(o.sError, "");
  EXPECT_EQ(o.sSalida,
            "\xAB" "a_mano.txt\xBB: corrida 2 de 2 (semilla 17), mejora 2 de 2 (intento 120 de ALEATORIO, "
            "aproximaci\xF3n 0.000000)\n"
            "float fSerVivo(float X)\n{\nfloat W=0, Y=0, Z=0;\n"
            "1: Y = X*3/5;\n2: if( X < 0 ) goto 5;\n3: Y = Y+1/Y;\n4: if( Y > 0 ) goto 0;\n5: Y = Y-1;\n"
            "6: Z = Z+1;\n7: if( Z < 0-X ) goto 5;\nreturn Y;\n}\n");
  const auto p = Correr({"a_mano.txt", "--corrida", "1"});
  EXPECT_NE(p.sSalida.find("corrida 1 de 2, mejora 1 de 1 (intento 12 de SIMPLE EXPRESION"), std::string::npos)
      << p.sSalida;
  EXPECT_NE(p.sSalida.find("\n1: Y = X*2+1;\nreturn Y;\n}\n"), std::string::npos) << p.sSalida;
  // In a UTF-8 terminal the words are UTF-8; the file name stays as it is.
  mensaje::Fijar(1);
  EXPECT_NE(Correr({"a_mano.txt"}).sSalida.find("\xC2\xAB" "a_mano.txt\xC2\xBB: corrida 2 de 2"), std::string::npos);
}

TEST_F(ComandoTest, RefusesWithItsStatusAndOneLine) {
  std::filesystem::create_directory("carpeta");
  EscribirArchivo("ajustes.ini", LeerArchivo(Datos("corrida_ejemplo.ini")));
  EscribirArchivo("vacio.txt", "");
  EscribirArchivo("encabezado.txt", LeerArchivo(Datos("encabezado_ejemplo.txt")));
  std::string sDanado = LeerArchivo("a_mano.txt");
  sDanado.replace(sDanado.rfind("5: Y = Y-1;"), 11, "5: Q = Y-1;");
  EscribirArchivo("danado.txt", sDanado);
  std::string sSemilla = LeerArchivo("a_mano.txt");
  sSemilla.replace(sSemilla.find("Semilla: 17"), 11, "Semilla: -1");
  EscribirArchivo("semilla.txt", sSemilla);
  struct Caso {
    int iLinea;
    std::vector<std::string> aArgumentos;
    std::string sEntrada;
    int iEstado;
    std::string sError;  // part of the one line on standard error
  };
  const Caso kCasos[] = {
      {__LINE__, {}, "", 1, "falta el archivo de resultados"},
      {__LINE__, {"--evaluar"}, "", 1, "falta el archivo de resultados"},
      {__LINE__, {"a_mano.txt", "--rapido"}, "", 1, "opci\xF3n desconocida \xAB--rapido\xBB"},
      {__LINE__, {"a_mano.txt", "--mejora"}, "", 1, "--mejora necesita un n\xFAmero"},
      {__LINE__, {"a_mano.txt", "--mejora", "0"}, "", 1, "--mejora necesita un n\xFAmero distinto de 0"},
      {__LINE__, {"a_mano.txt", "--corrida=x"}, "", 1, "--corrida necesita un n\xFAmero"},
      {__LINE__, {"a_mano.txt", "--c", "--evaluar"}, "", 1, "--evaluar y --c no van juntos"},
      {__LINE__, {"a_mano.txt", "--main"}, "", 1, "--main solo sirve con --c"},
      {__LINE__, {"a_mano.txt", "--", "3"}, "", 1, "los valores tras -- solo sirven con --evaluar"},
      // Values without "--" before them.
      {__LINE__, {"a_mano.txt", "--evaluar", "1.5"}, "", 1,
       "\xAB" "1.5\xBB no es ning\xFAn archivo ni opci\xF3n; los valores van tras --evaluar --"},
      {__LINE__, {"a_mano.txt", "--evaluar", "-3"}, "", 1, "\xAB-3\xBB no es ning\xFAn archivo ni opci\xF3n"},
      {__LINE__, {"a_mano.txt", "2e3"}, "", 1, "\xAB" "2e3\xBB no es ning\xFAn archivo ni opci\xF3n"},
      {__LINE__, {"falta.txt"}, "", 2, "no se puede leer el archivo de resultados \xAB" "falta.txt\xBB: no existe"},
      {__LINE__, {"carpeta"}, "", 2, "\xAB" "carpeta\xBB: es una carpeta"},
      {__LINE__, {"ajustes.ini"}, "", 3, "\xAB" "ajustes.ini\xBB no es un archivo de resultados de tazel12"},
      {__LINE__, {"vacio.txt", "--c"}, "", 3, "\xAB" "vacio.txt\xBB no es un archivo de resultados"},
      {__LINE__, {"danado.txt"}, "", 3,
       "\xAB" "danado.txt\xBB tiene un listado da\xF1" "ado tras la mejora del intento 120: el gen 5 del listado "
       "no nombra una variable W, X, Y o Z: \xAB" "5: Q = Y-1;\xBB"},
      {__LINE__, {"semilla.txt"}, "", 3, "tiene un encabezado da\xF1" "ado en su \xFAltima corrida: \xABSemilla: -1\xBB"},
      {__LINE__, {"encabezado.txt"}, "", 4, "\xAB" "encabezado.txt\xBB no tiene ninguna mejora en su \xFAltima corrida"},
      {__LINE__, {"a_mano.txt", "--mejora", "3"}, "", 4, "tiene 2 mejoras en su corrida 2 de 2 (semilla 17); no hay mejora 3"},
      {__LINE__, {"a_mano.txt", "--mejora", "-3"}, "", 4, "no hay mejora -3"},
      {__LINE__, {"a_mano.txt", "--corrida", "3"}, "", 4, "\xAB" "a_mano.txt\xBB tiene 2 corridas; no hay corrida 3"},
      {__LINE__, {"a_mano.txt", "--evaluar"}, "1\n2,5\n3\n", 6, "la entrada 2 no se puede leer como float: \xAB" "2,5\xBB"},
      {__LINE__, {"a_mano.txt", "--evaluar"}, "1 2\n", 6, "la entrada 1 no se puede leer como float: \xAB" "1 2\xBB"},
      {__LINE__, {"a_mano.txt", "--evaluar", "--", "1", ""}, "", 6, "la entrada 2 no se puede leer como float: \xAB\xBB"},
      {__LINE__, {"a_mano.txt", "--evaluar"}, std::string(5000, '1') + "\n", 6, "la entrada 1 es demasiado larga"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const auto o = Correr(c.aArgumentos, c.sEntrada);
    EXPECT_EQ(o.iEstado, c.iEstado);
    EXPECT_NE(o.sError.find(c.sError), std::string::npos) << o.sError;
    EXPECT_EQ(o.sError.rfind("tazel12-programa: ", 0), 0u) << o.sError;
    EXPECT_EQ(std::count(o.sError.begin(), o.sError.end(), '\n'), 1) << o.sError;
  }
  // A file whose name reads as a value is a file.
  std::filesystem::copy_file("a_mano.txt", "2");
  EXPECT_EQ(Correr({"2", "--evaluar", "--", "3"}).sSalida, "3 2.35555553\n");
  // What was read before an unreadable input is printed.
  EXPECT_EQ(Correr({"a_mano.txt", "--evaluar"}, "3\nx\n").sSalida, "3 2.35555553\n");
  // Standard output that cannot be written.
  const std::string sOrden = std::string("LC_ALL=C '") + TAZEL12_PROGRAMA + "' a_mano.txt --c >/dev/full 2>error.txt";
  const int iSistema = std::system(sOrden.c_str());
  ASSERT_TRUE(WIFEXITED(iSistema));
  EXPECT_EQ(WEXITSTATUS(iSistema), programa::kSinEscritura);
  EXPECT_NE(LeerArchivo("error.txt").find("tazel12-programa: no se puede escribir la salida: no queda espacio"),
            std::string::npos)
      << LeerArchivo("error.txt");
  // A listing edited by hand: a warning, and the program as it now is.
  std::string sEditado = LeerArchivo("a_mano.txt");
  sEditado.replace(sEditado.rfind("5: Y = Y-1;"), 11, "5: Y = Y-2;");
  EscribirArchivo("editado.txt", sEditado);
  const auto o = Correr({"editado.txt", "--evaluar", "--", "-2"});
  EXPECT_EQ(o.iEstado, programa::kBien);
  EXPECT_EQ(o.sSalida, "-2 -5.19999981\n");
  EXPECT_NE(o.sError.find("aviso: el programa de la mejora 2 de 2 (intento 120 de ALEATORIO, aproximaci\xF3n "
                          "0.000000) de \xAB" "editado.txt\xBB da la aproximaci\xF3n "),
            std::string::npos)
      << o.sError;
}

TEST_F(ComandoTest, SeveralFilesGiveATableAndTheBestRun) {
  // Two runs of the search into two files, the hand-made one, one without an
  // improvement and one that cannot be read.
  for (const char* sCarpeta : {"uno", "dos"}) {
    std::filesystem::create_directory(sCarpeta);
    std::filesystem::current_path(sCarpeta);
    corrida::EscribirAjustes("Tazel12.ini", corrida::kEjemplo,
                             {{"iGeneraSimple", sCarpeta[0] == 'u' ? "3" : "300"}, {"iMutaSimple", "3"},
                              {"iGeneraAzar", "3"}, {"iMutaTodoGen", "3"}, {"iMutaParcGen", "3"}});
    g_iReloj = kComienzo;
    ASSERT_EQ(Tazel12(), kSalidaTermino);
    std::filesystem::current_path("..");
  }
  EscribirArchivo("sin_mejoras.txt", LeerArchivo(Datos("encabezado_ejemplo.txt")));
  grafico::Corrida oUno, oDos;
  std::string sMotivo;
  ASSERT_EQ(grafico::LeerCorrida(LeerArchivo("uno/resultados.txt"), oUno, sMotivo), grafico::kBien);
  ASSERT_EQ(grafico::LeerCorrida(LeerArchivo("dos/resultados.txt"), oDos, sMotivo), grafico::kBien);
  ASSERT_GT(oUno.aMejoras.back().dAprox, 0.0);  // the hand-made run, 0.000000, is the best

  const auto o = Correr({"uno/resultados.txt", "sin_mejoras.txt", "a_mano.txt", "dos/resultados.txt", "falta.txt"});
  EXPECT_EQ(o.iEstado, programa::kSinMejoras);  // the first file that does not serve
  const auto aError = Lineas(o.sError);
  ASSERT_EQ(aError.size(), 2u) << o.sError;
  EXPECT_NE(aError[0].find("\xAB" "sin_mejoras.txt\xBB no tiene ninguna mejora"), std::string::npos);
  EXPECT_NE(aError[1].find("\xAB" "falta.txt\xBB: no existe"), std::string::npos);
  const auto aSalida = Lineas(o.sSalida);
  ASSERT_GE(aSalida.size(), 7u) << o.sSalida;
  EXPECT_EQ(aSalida[0], "   aproximaci\xF3n genes     intentos TERMINO   corrida    semilla  archivo");
  auto Fila = [](char cMarca, const grafico::Corrida& c, const char* sArchivo) {
    char s[256];
    std::snprintf(s, sizeof s, "%c %13s %5zu %12" PRIu64 " %7s %9s %10s  %s", cMarca, c.aMejoras.back().sAprox.c_str(),
                  c.aMejoras.back().aListado.size(), c.Intentos(), "s\xED", "1 de 1", "-", sArchivo);
    return std::string(s);
  };
  EXPECT_EQ(aSalida[1], Fila(' ', oUno, "uno/resultados.txt"));
  EXPECT_EQ(aSalida[2], "              -     -            -       -         -          -  sin_mejoras.txt (no sirve: sin mejoras)");
  EXPECT_EQ(aSalida[3], "*      0.000000     7         2504      s\xED    2 de 2         17  a_mano.txt");
  EXPECT_EQ(aSalida[4], Fila(' ', oDos, "dos/resultados.txt"));
  EXPECT_TRUE(aSalida[5].ends_with("  falta.txt (no sirve: no se puede leer)")) << aSalida[5];
  EXPECT_EQ(aSalida[6], "");
  EXPECT_EQ(aSalida[7].rfind("\xAB" "a_mano.txt\xBB: corrida 2 de 2", 0), 0u);
  // Evaluating takes the same program, and prints no table.
  const auto e = Correr({"uno/resultados.txt", "a_mano.txt", "--evaluar", "--", "3"});
  EXPECT_EQ(e.sSalida, "3 2.35555553\n");
  EXPECT_EQ(e.iEstado, programa::kBien);
  // Equal fitness: the first file named.
  const auto d = Correr({"a_mano.txt", "--corrida", "1", "a_mano.txt"});
  EXPECT_NE(d.sSalida.find("*      0.000000     1"), std::string::npos) << d.sSalida;
}

// Output over the file size limit is an output that cannot be written, with
// its message and status, whether the caller ignores SIGXFSZ or not.
TEST_F(ComandoTest, OutputOverTheFileSizeLimitIsReported) {
  constexpr rlim_t kLimite = 1024;
  std::string sValores;
  std::vector<std::string> aEvaluar = {"a_mano.txt", "--evaluar", "--"};
  for (int i = 0; i < 300; ++i) {
    sValores += std::to_string(i) + ".5\n";
    aEvaluar.push_back(std::to_string(-i) + ".25");
  }
  EscribirArchivo("valores.txt", sValores);
  struct Caso {
    int iLinea;
    std::vector<std::string> aArgumentos;
  };
  const Caso kCasos[] = {
      {__LINE__, {"a_mano.txt", "--c"}},
      {__LINE__, {"a_mano.txt", "--c", "--main"}},
      {__LINE__, {"--evaluar", "a_mano.txt"}},  // the values of valores.txt
      {__LINE__, aEvaluar},
  };
  for (const auto& c : kCasos) {
    const auto o = Correr(c.aArgumentos, sValores);
    ASSERT_EQ(o.iEstado, programa::kBien) << o.sError;
    ASSERT_GT(o.sSalida.size(), kLimite);
    for (const bool bIgnorada : {false, true}) {
      SCOPED_TRACE(std::to_string(c.iLinea) + (bIgnorada ? ", SIGXFSZ ignored" : ", SIGXFSZ at its default action"));
      const int iFin = procesos::ConLimite(TAZEL12_PROGRAMA, c.aArgumentos, kLimite, bIgnorada, "valores.txt", "salida.txt", "error.txt");
      ASSERT_TRUE(WIFEXITED(iFin)) << procesos::Fin(iFin);
      EXPECT_EQ(WEXITSTATUS(iFin), programa::kSinEscritura);
      EXPECT_EQ(LeerArchivo("error.txt"),
                std::string("tazel12-programa: no se puede escribir la salida: ") + mensaje::Causa(EFBIG) + "\n");
      EXPECT_EQ(LeerArchivo("salida.txt"), o.sSalida.substr(0, kLimite));
    }
  }
}

// Whatever it prints, the usage text and the table of files that do not
// serve too, output that cannot be written gets its message and status.
TEST_F(ComandoTest, OutputThatCannotBeWrittenIsReportedWhateverItHolds) {
  EscribirArchivo("vacio.txt", "");
  EscribirArchivo("encabezado.txt", LeerArchivo(Datos("encabezado_ejemplo.txt")));
  const std::vector<std::string> kOrdenes[] = {
      {"--ayuda"},
      {"a_mano.txt"},
      {"a_mano.txt", "--c"},
      {"a_mano.txt", "--evaluar", "--", "3"},
      {"encabezado.txt", "vacio.txt"},  // a table, and no run to take
  };
  const std::string sMensaje =
      std::string("tazel12-programa: no se puede escribir la salida: ") + mensaje::Causa(ENOSPC) + "\n";
  for (const auto& aArgumentos : kOrdenes) {
    SCOPED_TRACE(aArgumentos[0] + " ... " + aArgumentos.back());
    std::FILE* pLleno = std::fopen("/dev/full", "w");
    if (!pLleno) GTEST_SKIP() << "no /dev/full";
    const auto o = Correr(aArgumentos, "", pLleno);
    std::fclose(pLleno);
    EXPECT_EQ(o.iEstado, programa::kSinEscritura);
    ASSERT_GE(o.sError.size(), sMensaje.size());
    EXPECT_EQ(o.sError.substr(o.sError.size() - sMensaje.size()), sMensaje) << o.sError;
  }
}

// Why a results file cannot be read, in the words tazel12 itself uses.
TEST_F(ComandoTest, CausesAreInTheWordsOfTazel12) {
  std::filesystem::create_symlink("bucle", "bucle");
  // Opening a socket fails with ENXIO.
  const int iEnchufe = archivos::Enchufe("enchufe");
  ASSERT_GE(iEnchufe, 0);
  struct Caso {
    int iLinea;
    std::string sArchivo;
    int iErrno;
  };
  const Caso kCasos[] = {
      {__LINE__, "falta.txt", ENOENT},
      {__LINE__, "a_mano.txt/falta.txt", ENOTDIR},
      {__LINE__, "bucle", ELOOP},
      {__LINE__, "enchufe", ENXIO},
      {__LINE__, std::string(300, 'n'), ENAMETOOLONG},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const auto o = Correr({c.sArchivo});
    EXPECT_EQ(o.iEstado, programa::kSinLectura);
    EXPECT_EQ(o.sError, "tazel12-programa: no se puede leer el archivo de resultados \xAB" + c.sArchivo + "\xBB: " +
                            mensaje::Causa(c.iErrno) + "\n");
  }
  ::close(iEnchufe);
}

// The row of a file that does not serve says what its message says.
TEST_F(ComandoTest, ATableRowSaysWhatTheFilesMessageSays) {
  EscribirArchivo("ajustes.ini", LeerArchivo(Datos("corrida_ejemplo.ini")));
  EscribirArchivo("vacio.txt", "");
  EscribirArchivo("encabezado.txt", LeerArchivo(Datos("encabezado_ejemplo.txt")));
  std::string sSemilla = LeerArchivo("a_mano.txt");
  sSemilla.replace(sSemilla.find("Semilla: 17"), 11, "Semilla: -1");
  EscribirArchivo("semilla.txt", sSemilla);
  struct Caso {
    int iLinea;
    std::vector<std::string> aOpciones;
    std::string sArchivo;
    std::string sNota;     // the row's reason
    std::string sMensaje;  // part of the file's message
  };
  const Caso kCasos[] = {
      {__LINE__, {}, "falta.txt", "no se puede leer", "no se puede leer el archivo de resultados"},
      {__LINE__, {}, "ajustes.ini", "no es un archivo de resultados", "no es un archivo de resultados"},
      {__LINE__, {}, "vacio.txt", "no es un archivo de resultados", "no es un archivo de resultados"},
      {__LINE__, {}, "semilla.txt", "da\xF1" "ado", "tiene un encabezado da\xF1" "ado"},
      {__LINE__, {}, "encabezado.txt", "sin mejoras", "no tiene ninguna mejora"},
      {__LINE__, {"--corrida", "2"}, "encabezado.txt", "no hay corrida 2", "no hay corrida 2"},
      {__LINE__, {"--corrida", "-2"}, "encabezado.txt", "no hay corrida -2", "no hay corrida -2"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    std::vector<std::string> aArgumentos = c.aOpciones;
    aArgumentos.push_back("a_mano.txt");
    aArgumentos.push_back(c.sArchivo);
    const auto o = Correr(aArgumentos);
    const auto aSalida = Lineas(o.sSalida);
    ASSERT_GE(aSalida.size(), 3u) << o.sSalida;
    EXPECT_TRUE(aSalida[2].ends_with("  " + c.sArchivo + " (no sirve: " + c.sNota + ")")) << aSalida[2];
    EXPECT_EQ(std::count(o.sError.begin(), o.sError.end(), '\n'), 1) << o.sError;
    EXPECT_NE(o.sError.find("\xAB" + c.sArchivo + "\xBB"), std::string::npos) << o.sError;
    EXPECT_NE(o.sError.find(c.sMensaje), std::string::npos) << o.sError;
  }
}

// A run cut short in its last listing (as by SIGKILL, which no program can
// hold off) points to an earlier improvement whose listing is whole.
TEST_F(ComandoTest, ACutListingPointsToAnEarlierImprovement) {
  const std::string sMano = LeerArchivo("a_mano.txt");
  EscribirArchivo("cortado.txt", sMano.substr(0, sMano.rfind("6: Z = Z+1;") + 4));
  // The first run alone, cut in its only listing.
  EscribirArchivo("sola.txt", sMano.substr(0, sMano.find("1: Y = X*2+1;") + 6));
  const std::string sCorte = "tiene un listado da\xF1" "ado tras la mejora del intento 120: no termina con "
                             "\xABreturn Y;\xBB y \xAB}\xBB";
  struct Caso {
    int iLinea;
    std::vector<std::string> aArgumentos;
    int iEstado;
    std::string sError;  // the whole message after the file's name
  };
  const Caso kCasos[] = {
      {__LINE__, {"cortado.txt"}, 3, sCorte + "; --mejora -2 toma una anterior: la del intento 5 de SIMPLE EXPRESION"},
      {__LINE__, {"cortado.txt", "--mejora", "2"}, 3,
       sCorte + "; --mejora 1 toma una anterior: la del intento 5 de SIMPLE EXPRESION"},
      {__LINE__, {"cortado.txt", "--c"}, 3, sCorte + "; --mejora -2 toma una anterior: la del intento 5 de SIMPLE EXPRESION"},
      {__LINE__, {"sola.txt"}, 3,
       "tiene un listado da\xF1" "ado tras la mejora del intento 12: no termina con \xABreturn Y;\xBB y \xAB}\xBB"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const auto o = Correr(c.aArgumentos);
    EXPECT_EQ(o.iEstado, c.iEstado);
    EXPECT_EQ(o.sError, "tazel12-programa: \xAB" + c.aArgumentos[0] + "\xBB " + c.sError + "\n");
  }
  // The earlier improvement it names is there to take.
  for (const char* sMejora : {"-2", "1"}) {
    const auto o = Correr({"cortado.txt", "--mejora", sMejora, "--evaluar", "--", "3"});
    EXPECT_EQ(o.iEstado, programa::kBien) << o.sError;
    EXPECT_EQ(o.sSalida, "3 3\n");
  }
}

// The C file is plain ASCII, the same bytes under any locale; only the
// results file's name goes into it as it is.
TEST_F(ComandoTest, TheCIsTheSameAsciiUnderEveryLocale) {
  const std::string sNombre = "ma\xF1" "ana.txt";  // a Latin-1 name
  std::filesystem::copy_file("a_mano.txt", sNombre);
  for (const char* sMain : {"", " --main"}) {
    SCOPED_TRACE(sMain);
    std::string aC[2];
    for (int i = 0; i < 2; ++i) {
      const std::string sOrden = std::string(i ? "LC_ALL=C.UTF-8" : "LC_ALL=C") + " '" + TAZEL12_PROGRAMA + "' '" +
                                 sNombre + "' --c" + sMain + " >p.c";
      ASSERT_EQ(std::system(sOrden.c_str()), 0);
      aC[i] = LeerArchivo("p.c");
    }
    EXPECT_TRUE(aC[0] == aC[1]) << "the C differs between LC_ALL=C and LC_ALL=C.UTF-8";
    std::string sSinNombre = aC[0];
    const std::size_t iNombre = sSinNombre.find("\"" + sNombre + "\"");
    ASSERT_NE(iNombre, std::string::npos) << aC[0];
    sSinNombre.erase(iNombre, sNombre.size() + 2);
    for (std::size_t i = 0; i < sSinNombre.size(); ++i)
      ASSERT_LT(static_cast<unsigned char>(sSinNombre[i]), 0x80u) << "at " << i << " of\n" << sSinNombre;
    // The words are there, without their accents.
    EXPECT_NE(aC[0].find(" * Da para todo X los mismos bits que el interprete de la busqueda:\n"), std::string::npos)
        << aC[0];
    EXPECT_NE(aC[0].find("aproximacion 0.000000"), std::string::npos) << aC[0];
  }
  // The same in this process, whatever the messages' character set.
  mensaje::Fijar(1);
  const std::string sUtf8 = Correr({"a_mano.txt", "--c", "--main"}).sSalida;
  mensaje::Fijar(0);
  EXPECT_TRUE(sUtf8 == Correr({"a_mano.txt", "--c", "--main"}).sSalida);
}

TEST(EnAsciiTest, LettersLoseTheirAccentsAndMarksBecomeQuotes) {
  EXPECT_EQ(programa::EnAscii("N\xFAmero de ciclos: \xABm\xE1s\xBB, \xBF" "cu\xE1nto? \xA1" "a\xF1o!"),
            "Numero de ciclos: \"mas\", cuanto? ano!");
  EXPECT_EQ(programa::EnAscii("\xC1\xC9\xCD\xD3\xDA\xD1\xDC \xE1\xE9\xED\xF3\xFA\xF1\xFC \xE7\xC7"), "AEIOUNU aeiounu cC");
  EXPECT_EQ(programa::EnAscii("plain ASCII {}*/\t\n"), "plain ASCII {}*/\t\n");
}

TEST_F(ComandoTest, ExportedMainPrintsWhatEvaluateDoes) {
  const auto aCompiladores = Compiladores();
  if (aCompiladores.empty()) GTEST_SKIP() << "no C compiler";
  if (ayuda::LimiteDeArchivo() < kMayorArchivo)
    GTEST_SKIP() << "the file-size limit is below the " << kMayorArchivo / 1024 << " KiB that the inputs need";
  const auto o = Correr({"--c", "a_mano.txt", "--main"});
  ASSERT_EQ(o.iEstado, programa::kBien) << o.sError;
  EscribirArchivo("a_mano.c", o.sSalida);
  // The inputs in pieces, each with the lines the command prints for it, so
  // that no file grows large.
  constexpr std::size_t kLineasPorTrozo = 1500;
  std::vector<std::string> aTrozos(1);
  for (const float f : EntradasComunes()) {
    char s[48];
    std::snprintf(s, sizeof s, "%.9g\n", static_cast<double>(f));
    if (std::count(aTrozos.back().begin(), aTrozos.back().end(), '\n') == kLineasPorTrozo) aTrozos.emplace_back();
    aTrozos.back() += s;
  }
  aTrozos.back() += "\n  -7.25 \n0x1p-3\n";
  std::vector<std::string> aEsperadas;
  for (const auto& sTrozo : aTrozos) {
    const auto e = Correr({"a_mano.txt", "--evaluar"}, sTrozo);
    ASSERT_EQ(e.iEstado, programa::kBien);
    aEsperadas.push_back(e.sSalida);
  }
  for (const auto& sCompilador : aCompiladores) {
    SCOPED_TRACE(sCompilador);
    const std::string sCompilar = sCompilador +
                                  " -std=c99 -O2 -ffp-contract=off -Wall -Wextra -Werror -pedantic a_mano.c "
                                  "-o a_mano 2>compilar.txt";
    ASSERT_EQ(std::system(sCompilar.c_str()), 0) << LeerArchivo("compilar.txt");
    for (std::size_t i = 0; i < aTrozos.size(); ++i) {
      EscribirArchivo("entrada.txt", aTrozos[i]);
      ASSERT_EQ(std::system("./a_mano <entrada.txt >salida.txt"), 0);
      EXPECT_TRUE(LeerArchivo("salida.txt") == aEsperadas[i]) << "the compiled main prints other lines, piece " << i;
    }
    // A line that is no value: the same status, and a line on stderr.
    const int iSistema = std::system("printf '1\\nabc\\n' | ./a_mano >salida.txt 2>error.txt");
    ASSERT_TRUE(WIFEXITED(iSistema));
    EXPECT_EQ(WEXITSTATUS(iSistema), programa::kEntradaIlegible);
    EXPECT_EQ(LeerArchivo("salida.txt"), "1 2.26666665\n");  // 0.600000024 + 1.66666663
    EXPECT_EQ(LeerArchivo("error.txt"), "fSerVivo: la entrada 2 no se puede leer como float: \"abc\"\n");
  }
}

// ------------------------------------------------ the README's commands

// The commands of "Using the found program", as written, in a folder laid out
// as the repository after the set-up's search.
TEST_F(ComandoTest, TheReadmeCommandsWorkAsWritten) {
  if (std::system("command -v cc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no cc";
  const std::string sReceta = leeme::Receta("programa");
  ASSERT_NE(sReceta.find("tazel12-programa demo/resultados.txt --c --main"), std::string::npos) << sReceta;
  std::filesystem::create_directories("build/programa");
  std::filesystem::create_symlink(TAZEL12_PROGRAMA, "build/programa/tazel12-programa");
  std::filesystem::create_directory("demo");
  std::filesystem::copy_file(std::string(TAZEL12_DATOS) + "/../../examples/Tazel12.ini", "demo/Tazel12.ini");
  std::filesystem::current_path("demo");
  g_iReloj = kComienzo;
  ASSERT_EQ(Tazel12(), kSalidaTermino);
  std::filesystem::current_path("..");
  EscribirArchivo("receta.sh", "set -e\n" + sReceta);
  ASSERT_EQ(std::system("LC_ALL=C bash receta.sh >receta.txt 2>error.txt"), 0) << LeerArchivo("error.txt");
  EXPECT_EQ(LeerArchivo("error.txt"), "");
  const auto e = Correr({"demo/resultados.txt", "--evaluar", "--", "1.5", "2", "-3", "0.25", "1e6"});
  const auto aEvaluadas = Lineas(e.sSalida);
  ASSERT_EQ(aEvaluadas.size(), 5u);
  const std::string sAlone = Correr({"demo/resultados.txt"}).sSalida;
  // What each command printed, in order: the listing, the inputs evaluated,
  // the function called from C, the compiled main.
  const std::string sResultado1 = aEvaluadas[0].substr(aEvaluadas[0].find(' ') + 1);
  EXPECT_EQ(LeerArchivo("receta.txt"), sAlone + aEvaluadas[0] + "\n" + aEvaluadas[1] + "\n" + aEvaluadas[2] + "\n" +
                                           aEvaluadas[3] + "\n" + aEvaluadas[4] + "\n" + sResultado1 + "\n" +
                                           aEvaluadas[0] + "\n" + aEvaluadas[1] + "\n" + aEvaluadas[2] + "\n");
}

// ------------------------------------------------ the seed line of a run

TEST(LeerCorridaTest, ASeedLineAfterTheHeaderIsReadAndKept) {
  const std::string sMano = LeerArchivo(Datos("programa_a_mano.txt"));
  grafico::Corrida c;
  std::string sMotivo;
  ASSERT_EQ(grafico::LeerCorrida(sMano, c, sMotivo), grafico::kBien) << sMotivo;
  EXPECT_TRUE(c.bSemilla);
  EXPECT_EQ(c.iSemilla, 17u);
  EXPECT_EQ(c.iNumero, 2u);
  EXPECT_EQ(c.iCorridas, 2u);
  ASSERT_EQ(grafico::LeerCorrida(sMano, c, sMotivo, 1), grafico::kBien) << sMotivo;
  EXPECT_FALSE(c.bSemilla);
  EXPECT_EQ(c.iNumero, 1u);
  struct Caso {
    int iLinea;
    const char* sLinea;
    int iEstado;
    std::uint32_t iSemilla;
  };
  const Caso kCasos[] = {
      {__LINE__, "Semilla: 0", grafico::kBien, 0},
      {__LINE__, "Semilla: 4294967295", grafico::kBien, 4294967295u},
      {__LINE__, "Semilla: 4294967296", grafico::kNoEsResultados, 0},
      {__LINE__, "Semilla: -1", grafico::kNoEsResultados, 0},
      {__LINE__, "Semilla: 12a", grafico::kNoEsResultados, 0},
      {__LINE__, "Semilla: ", grafico::kNoEsResultados, 0},
  };
  for (const auto& k : kCasos) {
    SCOPED_TRACE(k.iLinea);
    std::string s = sMano;
    s.replace(s.find("Semilla: 17"), 11, k.sLinea);
    EXPECT_EQ(grafico::LeerCorrida(s, c, sMotivo), k.iEstado) << sMotivo;
    if (k.iEstado == grafico::kBien) {
      EXPECT_EQ(c.iSemilla, k.iSemilla);
      EXPECT_EQ(c.aMejoras.size(), 2u);
    } else {
      EXPECT_NE(sMotivo.find(k.sLinea), std::string::npos) << sMotivo;
    }
  }
}

}  // namespace
