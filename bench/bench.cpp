// Speed of the search and of its parts, with a fixed clock.
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTAZEL12_BENCH=ON
//   cmake --build build-release -j && build-release/bench/tazel12_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#ifdef TAZEL12_CALLGRIND
#include <valgrind/callgrind.h>
#endif

#include "candidates/Azar.h"
#include "execution/Directo.h"
#include "run/Busqueda.h"

namespace {

// A clock that moves on by one second at every reading: the same for every
// run, and seeds that differ as in a real run.
std::time_t g_iReloj = 952265109;
std::time_t RelojFijo() { return g_iReloj++; }

// Runs in a folder of its own, with the settings of bench/ and some lines
// added after them (the last line of a key wins).
class Carpeta {
 public:
  Carpeta(const char* sAjustes, const std::string& sExtra) {
    char sPlantilla[] = "/tmp/tazel12-bench-XXXXXX";
    if (!mkdtemp(sPlantilla)) std::abort();
    oDir = sPlantilla;
    oAnterior = std::filesystem::current_path();
    std::filesystem::copy_file(std::string(TAZEL12_BENCH_DIR) + "/" + sAjustes,
                               oDir / "Tazel12.ini");
    std::ofstream(oDir / "Tazel12.ini", std::ios::app) << "\n" << sExtra;
    std::filesystem::current_path(oDir);
    g_iReloj = 952265109;
    reloj::Fijar(RelojFijo);
  }
  ~Carpeta() {
    std::filesystem::current_path(oAnterior);
    std::filesystem::remove_all(oDir);
    reloj::Fijar(nullptr);
  }

 private:
  std::filesystem::path oDir, oAnterior;
};

// The reference run reaches every phase with these lengths before the one
// measured, which never ends.
std::string Longitudes(int iFase) {
  const char* aClaves[] = {"iGeneraSimple", "iMutaSimple", "iGeneraAzar", "iMutaTodoGen",
                           "iMutaParcGen"};
  const char* aAntes[] = {"3000", "3000", "5000", "5000", "5000"};
  std::string s;
  for (int i = 0; i < 5; ++i)
    s += std::string(aClaves[i]) + "=" + (i + 1 == iFase ? "-1" : aAntes[i]) + ";\n";
  return s;
}

// A search of the reference settings (ajustes 0) or of the example settings
// as they are shipped (ajustes 1, phases 1 and 2), brought to the first
// attempt of a phase that never ends; nullptr when it cannot get there.
std::unique_ptr<Busqueda> EnFase(int iFase, const char** sError) {
  auto p = std::make_unique<Busqueda>();
  if (p->Iniciar() != 0) {
    *sError = "settings refused";
    return nullptr;
  }
  while (p->iFase < static_cast<std::uint32_t>(iFase))
    if (!p->Pasada()) {
      *sError = "the run ended before the phase";
      return nullptr;
    }
  return p;
}

std::string AjustesDeFase(int iFase, bool bEjemplo) {
  if (bEjemplo) return iFase == 1 ? "iGeneraSimple=-1;\n" : "iMutaSimple=-1;\n";
  return Longitudes(iFase);
}

// Instructions of one attempt, counted by callgrind in a child process that
// runs kIntentosContados attempts of the phase with instrumentation on for
// them alone: steady where times are not. -1 when valgrind is not there, or
// TAZEL12_SIN_CALLGRIND is set.
constexpr int kIntentosContados = 2000;
double InstruccionesPorIntento(int iFase, bool bEjemplo) {
#ifdef TAZEL12_CALLGRIND
  // Profiles of the benchmark need it without the child.
  if (std::getenv("TAZEL12_SIN_CALLGRIND")) return -1;
  char sPlantilla[] = "/tmp/tazel12-callgrind-XXXXXX";
  if (!mkdtemp(sPlantilla)) return -1;
  const std::string sSalida = std::string(sPlantilla) + "/cuenta.out";
  const std::string sOpcion = "--callgrind-out-file=" + sSalida;
  const std::string sFase = std::to_string(iFase);
  const std::string sAjustes = bEjemplo ? "1" : "0";
  char sPropio[4096];
  const ssize_t n = readlink("/proc/self/exe", sPropio, sizeof sPropio - 1);
  if (n <= 0) return -1;
  sPropio[n] = '\0';
  const pid_t iHijo = fork();
  if (iHijo < 0) return -1;
  if (iHijo == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", sOpcion.c_str(),
           sPropio, "--instrucciones", sFase.c_str(), sAjustes.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int iEstado = 0;
  double fInstrucciones = -1;
  if (waitpid(iHijo, &iEstado, 0) == iHijo && WIFEXITED(iEstado) && WEXITSTATUS(iEstado) == 0) {
    std::ifstream f(sSalida);
    for (std::string l; std::getline(f, l);)
      if (l.rfind("totals: ", 0) == 0) fInstrucciones = std::atof(l.c_str() + 8) / kIntentosContados;
  }
  std::filesystem::remove_all(sPlantilla);
  return fInstrucciones;
#else
  (void)iFase;
  (void)bEjemplo;
  return -1;
#endif
}

// The child of InstruccionesPorIntento, run under callgrind.
int ContarInstrucciones(int iFase, bool bEjemplo) {
  Carpeta oCarpeta(bEjemplo ? "ejemplo.ini" : "Tazel12.ini", AjustesDeFase(iFase, bEjemplo));
  const char* sError = nullptr;
  auto p = EnFase(iFase, &sError);
  if (!p) return 1;
  for (int i = 0; i < 200; ++i) p->Pasada();
#ifdef TAZEL12_CALLGRIND
  CALLGRIND_START_INSTRUMENTATION;
#endif
  for (int i = 0; i < kIntentosContados; ++i) benchmark::DoNotOptimize(p->Pasada());
#ifdef TAZEL12_CALLGRIND
  CALLGRIND_STOP_INSTRUMENTATION;
#endif
  return 0;
}

// One attempt of a phase, and its instructions as callgrind counts them.
void BM_IntentoDeFase(benchmark::State& state) {
  const int iFase = static_cast<int>(state.range(0));
  const bool bEjemplo = state.range(1) == 1;
  const double fInstrucciones = InstruccionesPorIntento(iFase, bEjemplo);
  Carpeta oCarpeta(bEjemplo ? "ejemplo.ini" : "Tazel12.ini", AjustesDeFase(iFase, bEjemplo));
  state.SetLabel(bEjemplo ? "example" : "reference");
  const char* sError = nullptr;
  auto p = EnFase(iFase, &sError);
  if (!p) {
    state.SkipWithError(sError);
    return;
  }
  const std::uint64_t iVisitasAntes = p->oSerVivo.iVisitasHechas;
  for (auto _ : state) benchmark::DoNotOptimize(p->Pasada());
  state.SetItemsProcessed(state.iterations());
  state.counters["genes"] = p->oMejor.iNumGenes;
  // Gene visits of one attempt's runs.
  state.counters["visitas"] = static_cast<double>(p->oSerVivo.iVisitasHechas - iVisitasAntes) /
                              static_cast<double>(state.iterations());
  if (fInstrucciones >= 0) state.counters["instrucciones"] = fInstrucciones;
}
BENCHMARK(BM_IntentoDeFase)
    ->ArgNames({"fase", "ajustes"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({5, 0});

// The same attempts of a phase at every iteration: the search is put back
// to one state, the random source and the clock with it, before each run of
// kIntentosFijos attempts. BM_IntentoDeFase goes on from where its last
// iteration left the search, so that two builds timed side by side run
// different attempts as soon as their iteration counts differ; here they run
// the same ones.
constexpr int kIntentosFijos = 20000;
void BM_IntentosFijos(benchmark::State& state) {
  const int iFase = static_cast<int>(state.range(0));
  Carpeta oCarpeta("Tazel12.ini", AjustesDeFase(iFase, false));
  const char* sError = nullptr;
  auto p = EnFase(iFase, &sError);
  if (!p) {
    state.SkipWithError(sError);
    return;
  }
  for (int i = 0; i < 200; ++i) p->Pasada();
  const auto pInicio = std::make_unique<Busqueda>(*p);
  const std::uint32_t iEstado = azar::g_iEstado;
  const std::time_t iReloj = g_iReloj;
  std::uint64_t iVisitas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    *p = *pInicio;
    azar::g_iEstado = iEstado;
    g_iReloj = iReloj;
    const std::uint64_t iAntes = p->oSerVivo.iVisitasHechas;
    state.ResumeTiming();
    for (int i = 0; i < kIntentosFijos; ++i) benchmark::DoNotOptimize(p->Pasada());
    iVisitas += p->oSerVivo.iVisitasHechas - iAntes;
  }
  const double fIntentos = static_cast<double>(state.iterations()) * kIntentosFijos;
  state.SetItemsProcessed(static_cast<std::int64_t>(fIntentos));
  state.counters["ns_intento"] =
      benchmark::Counter(fIntentos, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["visitas"] = static_cast<double>(iVisitas) / fIntentos;
}
BENCHMARK(BM_IntentosFijos)->ArgName("fase")->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

// The runs of the saved best of phase 5 on every sample, again and again:
// the interpreter's own cost of a gene visit once the processor has learnt
// the program, one sample after another (carriles:0) and side by side, as
// phase 5 runs them (carriles:1). A search's phase 5 pays more a visit
// (BM_IntentosFijos, fase:5): every attempt runs another candidate.
void BM_VisitasDelMejor(benchmark::State& state) {
  const bool bCarriles = state.range(0) == 1;
  Carpeta oCarpeta("Tazel12.ini", AjustesDeFase(5, false));
  const char* sError = nullptr;
  auto p = EnFase(5, &sError);
  if (!p) {
    state.SkipWithError(sError);
    return;
  }
  for (int i = 0; i < 200; ++i) p->Pasada();
  SerVivo& o = p->oSerVivo;
  p->oMejor.Restaurar(o);
  o.Compilar();
  const auto Todas = [&] {
    const float* aEntradas = p->oEntrada.aValores;
    const float* aSalidas = p->oSalidas.aValores;
    const std::uint32_t n = p->oEntrada.iNumValores;
    const float fSinCota = std::numeric_limits<float>::infinity();
    return bCarriles ? o.AproximarEnCarriles(aEntradas, aSalidas, n, fSinCota)
                     : o.Aproximar(aEntradas, aSalidas, n, fSinCota);
  };
  for (int i = 0; i < 3; ++i) Todas();  // every gene reached compiled
  const std::uint64_t iAntes = o.iVisitasHechas;
  for (auto _ : state) benchmark::DoNotOptimize(Todas());
  const auto fVisitas = static_cast<double>(o.iVisitasHechas - iAntes);
  state.counters["ns_visita"] =
      benchmark::Counter(fVisitas, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["visitas"] = fVisitas / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VisitasDelMejor)->ArgName("carriles")->Arg(0)->Arg(1);

std::vector<std::string> TextosAleatorios(std::uint32_t iLong, int n) {
  auto p = std::make_unique<GeneradorExpresion>();
  p->CrearTabla(40, 40, 20);
  azar::Sembrar(12345);
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) {
    p->Generar(iLong, 40, 20, 40);
    v.push_back(p->sTemporal);
  }
  return v;
}

// One random expression text, as the generation of genes writes them (the
// reference settings' table; length limit L).
void BM_Generar(benchmark::State& state) {
  const auto iLong = static_cast<std::uint32_t>(state.range(0));
  auto p = std::make_unique<GeneradorExpresion>();
  p->CrearTabla(40, 40, 20);
  azar::Sembrar(12345);
  std::size_t iCaracteres = 0;
  for (auto _ : state) {
    p->Generar(iLong, 40, 20, 40);
    iCaracteres += std::strlen(p->sTemporal);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(iCaracteres));  // characters, as "bytes"
}
BENCHMARK(BM_Generar)->Arg(5)->Arg(9)->Arg(27)->ArgName("L");

// A random program of n genes on the reference settings, as phase 3 makes one.
void BM_GenerarPrograma(benchmark::State& state) {
  const auto n = static_cast<std::uint32_t>(state.range(0));
  auto p = std::make_unique<SerVivo>();
  p->oGenerador.CrearTabla(40, 40, 20);
  azar::Sembrar(12345);
  for (auto _ : state) {
    p->GenerarPrograma(0, n, 30, 70, 25, 25, 25, 25, 25, 25, 25, 25, 9, 40, 20, 40);
    benchmark::DoNotOptimize(p->aGenes[n].iSalto);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));  // genes
}
BENCHMARK(BM_GenerarPrograma)->Arg(11)->ArgName("genes");

void BM_Preparar(benchmark::State& state) {
  const auto aTextos = TextosAleatorios(static_cast<std::uint32_t>(state.range(0)), 1024);
  std::size_t iCaracteres = 0;
  for (const auto& s : aTextos) iCaracteres += s.size();
  auto e = std::make_unique<Expresion>();
  char sTexto[kTamFuente];
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& s = aTextos[i++ & 1023];
    std::memcpy(sTexto, s.c_str(), s.size() + 1);
    benchmark::DoNotOptimize(e->Preparar(sTexto, 0.0f, 0.0f));
  }
  state.SetItemsProcessed(state.iterations());
  // Characters per second, as "bytes".
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * iCaracteres / 1024));
}
BENCHMARK(BM_Preparar)->Arg(5)->Arg(9)->Arg(27)->ArgName("L");

// The steps of one expression, compiled in one pass.
// So many texts that the processor cannot learn their branches, as in a search.
void BM_CompilarPasos(benchmark::State& state) {
  constexpr std::size_t kTextos = 1 << 16;
  const auto aTextos = TextosAleatorios(static_cast<std::uint32_t>(state.range(0)), kTextos);
  std::size_t iCaracteres = 0;
  for (const auto& s : aTextos) iCaracteres += s.size();
  auto p = std::make_unique<Codigo>();
  std::size_t i = 0;
  for (auto _ : state) {
    p->Compilar(aTextos[i++ & (kTextos - 1)].c_str());
    benchmark::DoNotOptimize(p->aPasos[0]);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * iCaracteres / kTextos));
}
BENCHMARK(BM_CompilarPasos)->Arg(5)->Arg(9)->Arg(27)->ArgName("L");

// The value of one expression read straight from its text, as a gene's
// first visit reads it: texts side by side in few cache lines, as the genes
// of a program lie, and too many for the processor to learn.
void BM_EvaluarDirecto(benchmark::State& state) {
  constexpr std::size_t kTextos = 512;
  const auto aTextos = TextosAleatorios(static_cast<std::uint32_t>(state.range(0)), kTextos);
  std::vector<char> aJuntos(kTextos * kTamFuente);
  for (std::size_t i = 0; i < kTextos; ++i)
    std::memcpy(&aJuntos[i * kTamFuente], aTextos[i].c_str(), aTextos[i].size() + 1);
  std::size_t i = 0;
  float f = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluarDirecto(&aJuntos[(i++ & (kTextos - 1)) * kTamFuente], 3.0f, &f));
    benchmark::DoNotOptimize(f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluarDirecto)->Arg(9)->ArgName("L");

// Twenty genes whose texts all change between two programs, so that every
// gene is compiled on each call; one run forces the compile of the genes it
// reaches, which for these assignments is all of them.
void BM_CompilarGen(benchmark::State& state) {
  const auto aTextos = TextosAleatorios(9, 40);
  auto p = std::make_unique<SerVivo>();
  p->iNumGenes = 20;
  p->iNumCiclos = 100;
  for (std::uint32_t g = 1; g <= 20; ++g) {
    Gen& o = p->aGenes[g];
    o.cTipo = 'S';
    o.cVariable = 'W';
    o.cVarExpr = 'X';
    o.iSalto = 0;
  }
  int iLado = 0;
  for (auto _ : state) {
    for (std::uint32_t g = 1; g <= 20; ++g) {
      const std::string& s = aTextos[(g - 1) * 2 + iLado];
      std::memcpy(p->aGenes[g].sExpresion, s.c_str(), s.size() + 1);
    }
    iLado ^= 1;
    p->Compilar();
    benchmark::DoNotOptimize(p->Ejecutar(3.0f));
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_CompilarGen);

// A few fixed programs: a long polynomial in one gene, a chain of
// assignments, and a loop (Z counts down from |X|, at most 8; Y counts the
// turns).
struct Programa {
  const char* sNombre;
  std::vector<Gen> aGenes;
};

Gen G(char cTipo, char cVariable, char cComparador, char cVarExpr, const char* sExpr,
      std::uint32_t iSalto) {
  Gen o{};
  o.cTipo = cTipo;
  o.cVariable = cVariable;
  o.cComparador = cComparador;
  o.cVarExpr = cVarExpr;
  std::strcpy(o.sExpresion, sExpr);
  o.iSalto = iSalto;
  return o;
}

const std::vector<Programa>& Programas() {
  static const std::vector<Programa> v = {
      {"polinomio", {G('S', 'Y', '=', 'X', "x*x*x*x+x*x*x+x*x+x", 0)}},
      {"cuatro_genes",
       {G('S', 'Y', '=', 'X', "x*x+1", 0), G('S', 'Y', '=', 'Y', "x*x-3", 0),
        G('S', 'Y', '=', 'Y', "x/2+x", 0), G('S', 'Y', '=', 'Y', "x*3-1", 0)}},
      {"bucle",
       {G('S', 'Z', '=', 'X', "x", 0), G('I', 'Z', '>', 'Z', "0-x", 4),
        G('S', 'Z', '=', 'Z', "0-x", 0), G('I', 'Z', '<', 'Z', "9", 6),
        G('S', 'Z', '=', 'Z', "8", 0), G('I', 'Z', '<', 'Z', "1", 0),
        G('S', 'Y', '=', 'Y', "x+1", 0), G('S', 'Z', '=', 'Z', "x-1", 0),
        G('I', 'Z', '>', 'Z', "0", 7)}},
  };
  return v;
}

std::unique_ptr<SerVivo> Cargar(const Programa& oPrograma) {
  auto p = std::make_unique<SerVivo>();
  p->iNumGenes = static_cast<std::uint32_t>(oPrograma.aGenes.size());
  p->iNumCiclos = 100;
  for (std::uint32_t g = 1; g <= p->iNumGenes; ++g) p->aGenes[g] = oPrograma.aGenes[g - 1];
  p->Compilar();
  return p;
}

std::vector<float> Entradas() {
  std::vector<float> v;
  for (int x = -10; x < 10; ++x) v.push_back(static_cast<float>(x));
  return v;
}

void BM_Ejecutar(benchmark::State& state) {
  const Programa& oPrograma = Programas()[static_cast<std::size_t>(state.range(0))];
  auto p = Cargar(oPrograma);
  const auto aX = Entradas();
  // Compile every reachable gene and make its steps.
  for (int i = 0; i < 2; ++i)
    for (float x : aX) p->Ejecutar(x);
  std::uint64_t iVisitas = 0;
  {
    // Count the visits of one pass over the samples with a cycle limit that
    // tells them: the smallest limit that no run exceeds.
    for (float x : aX) {
      std::uint32_t iLimite = 0;
      p->iNumCiclos = 0;
      while (p->Ejecutar(x) == kPenalizacion && iLimite < 100) p->iNumCiclos = ++iLimite;
      iVisitas += iLimite;
    }
    p->iNumCiclos = 100;
  }
  for (auto _ : state)
    for (float x : aX) benchmark::DoNotOptimize(p->Ejecutar(x));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * iVisitas));
  state.counters["visitas"] = static_cast<double>(iVisitas);
  state.SetLabel(oPrograma.sNombre);
}
BENCHMARK(BM_Ejecutar)->DenseRange(0, 2)->ArgName("programa");

// A whole run, set-up to "TERMINO"; each iteration is one run.
// Peak memory of the program itself, run to its end on the settings of the
// current folder: this process's own peak says nothing of one run.
double PicoDeUnaCorrida() {
  const pid_t iHijo = fork();
  if (iHijo < 0) return -1;
  if (iHijo == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(TAZEL12_BINARIO, TAZEL12_BINARIO, static_cast<char*>(nullptr));
    _exit(127);
  }
  int iEstado = 0;
  rusage oUso{};
  if (wait4(iHijo, &iEstado, 0, &oUso) != iHijo || !WIFEXITED(iEstado) || WEXITSTATUS(iEstado) != 1)
    return -1;
  return static_cast<double>(oUso.ru_maxrss);
}

void BM_CorridaCompleta(benchmark::State& state) {
  const bool bReferencia = state.range(0) == 1;
  const std::string sExtra =
      bReferencia ? Longitudes(0) : "iGeneraSimple=200000;\niMutaSimple=200000;\n"
                                    "iGeneraAzar=20000;\nsSalidas=3,5,7,9,12,;\n";
  Carpeta oCarpeta(bReferencia ? "Tazel12.ini" : "ejemplo.ini", sExtra);
  std::uint64_t iPasadas = 0;
  for (auto _ : state) {
    std::filesystem::remove("resultados.txt");
    auto p = std::make_unique<Busqueda>();
    if (p->Iniciar() != 0) {
      state.SkipWithError("settings refused");
      return;
    }
    while (p->Pasada()) ++iPasadas;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(iPasadas));
  state.counters["pico_KiB"] = PicoDeUnaCorrida();
  // The example's target changed so that no exact fit ends the run early.
  state.SetLabel(bReferencia ? "reference" : "example, last target 12");
}
BENCHMARK(BM_CorridaCompleta)->Arg(0)->Arg(1)->ArgName("referencia")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--instrucciones") == 0)
    return ContarInstrucciones(std::atoi(argv[2]), std::atoi(argv[3]) == 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
