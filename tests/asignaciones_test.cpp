// The search loop allocates nothing: every record has a fixed size and lives
// for the whole run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "candidates/Azar.h"
#include "run/Busqueda.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/Corrida.h"

namespace {
std::atomic<long> g_iAsignaciones{0};
}  // namespace

// Every allocation of this test binary goes through here.
void* operator new(std::size_t n) {
  ++g_iAsignaciones;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The nothrow forms too (std::stable_sort takes its buffer through them):
// whatever these return is freed by the replaced delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_iAsignaciones;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {


double g_dTranscurrido = 0.0;
double Transcurrido() { return g_dTranscurrido += 0.3; }

// A run of the reference settings in a folder of its own, with a clock that
// moves on; the random state and the clocks are put back afterwards.
class Asignaciones : public ::testing::Test {
 protected:
  void SetUp() override {
    oDir = archivos::CarpetaNueva("asignaciones");
    ASSERT_FALSE(oDir.empty());
    oAnterior = std::filesystem::current_path();
    std::filesystem::copy_file(std::string(TAZEL12_DATOS) + "/corrida_referencia.ini",
                               oDir / "Tazel12.ini");
    std::filesystem::current_path(oDir);
    iEstado = azar::g_iEstado;
    corrida::g_iReloj = corrida::kComienzo;
    reloj::Fijar(corrida::RelojQueAvanza);
  }
  void TearDown() override {
    reloj::QuitarSemilla();
    reloj::FijarTranscurrido(nullptr);
    reloj::Fijar(nullptr);
    azar::g_iEstado = iEstado;
    std::filesystem::current_path(oAnterior);
    std::filesystem::remove_all(oDir);
  }

  // Runs the set-up search to its end, counting the allocations of 400
  // whole passes of each phase (not the pass that changes it).
  static void Contar(Busqueda& o) {
    ASSERT_EQ(o.Iniciar(), 0);
    long aPasadas[6] = {};
    long aAsignaciones[6] = {};
    for (;;) {
      const std::uint32_t iFase = o.iFase;
      const long iAntes = g_iAsignaciones;
      const bool bSigue = o.Pasada();
      if (o.iFase == iFase && aPasadas[iFase] < 400) {
        aAsignaciones[iFase] += g_iAsignaciones - iAntes;
        ++aPasadas[iFase];
      }
      if (!bSigue) break;
    }
    EXPECT_EQ(o.iSalida, kSalidaTermino);
    for (int f = 1; f <= 5; ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(aPasadas[f], 400) << "this run is meant to reach every phase";
      EXPECT_EQ(aAsignaciones[f], 0);
    }
  }

  std::filesystem::path oDir, oAnterior;
  std::uint32_t iEstado = 0;
};

TEST_F(Asignaciones, NoPassOfAnyPhaseAllocates) {
  auto p = std::make_unique<Busqueda>();
  Contar(*p);
  // The counter does count.
  const long iAntes = g_iAsignaciones;
  auto pOtro = std::make_unique<int>(1);
  EXPECT_EQ(g_iAsignaciones - iAntes, 1);
}

// The same with every option that reaches the loop in force: a seed, a
// fitness bound and a time limit that this run never meets, and the reports
// of a run of a batch, through a pipe that nobody reads (it fills, and the
// run goes on).
TEST_F(Asignaciones, NoPassAllocatesWithTheOptionsInForce) {
  g_dTranscurrido = 0.0;
  reloj::FijarTranscurrido(Transcurrido);
  int aFd[2];
  ASSERT_EQ(::pipe(aFd), 0);
  ::fcntl(aFd[1], F_SETFL, O_NONBLOCK);

  auto p = std::make_unique<Busqueda>();
  p->oOpciones.bSemilla = true;
  p->oOpciones.iSemilla = 2;
  p->oOpciones.bHasta = true;
  p->oOpciones.fHasta = 0.0f;
  p->oOpciones.dTiempo = 1e12;
  p->oParada.iFdLote = aFd[1];
  Contar(*p);
  EXPECT_GT(p->fMejorAprox, 0.0f) << "the bound must not end this run";
  // The reports were written: the pipe holds some.
  char a[64];
  EXPECT_GT(::read(aFd[0], a, sizeof a), 0);
  ::close(aFd[0]);
  ::close(aFd[1]);
}

}  // namespace
