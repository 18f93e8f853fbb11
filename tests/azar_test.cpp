// The shared random source, the clock seam and the two seeding operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "candidates/Azar.h"
#include "candidates/SerVivo.h"
#include "tests/apoyo/Lcg.h"

namespace {

using lcg::Lcg;

// RelojFijo reads this on each call, so a test can move the time by assigning here without calling
// reloj::Fijar again.
std::time_t g_tRelojFijo = 0;
std::time_t RelojFijo() { return g_tRelojFijo; }

// The generator state and the installed clock are global, so each test saves the state before it
// runs and puts it back afterwards, along with the real clock. g_tRelojFijo is not reset; a test
// that installs RelojFijo has to set it first.
class AzarTest : public ::testing::Test {
 protected:
  void SetUp() override { iEstadoPrevio_ = azar::g_iEstado; }
  void TearDown() override {
    azar::g_iEstado = iEstadoPrevio_;
    reloj::Fijar(nullptr);
  }

 private:
  std::uint32_t iEstadoPrevio_ = 0;
};

TEST_F(AzarTest, GoldenSequenceFromSeedOne) {
  const std::uint32_t kEsperadas[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  // The first draw can be followed by hand: 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 =
  // 41.
  azar::Sembrar(1);
  for (std::uint32_t iEsperada : kEsperadas) EXPECT_EQ(azar::Tirar(), iEsperada);
}

TEST_F(AzarTest, DrawFollowsTheFormulaAndWrapsAtThirtyTwoBits) {
  struct Caso {
    int iLinea;
    std::uint32_t iSemilla;
    // Full 32-bit state after the draw. It is compared as well as the draw because the draw shows
    // only bits 16..30, so an error in the other bits would surface only in later draws.
    std::uint32_t iEstadoTras;
    std::uint32_t iTirada;
  };
  // Worked by hand: s * 214013 + 2531011 modulo 2^32, then bits 16..30.
  const Caso kCasos[] = {
      {__LINE__, 0u, 2531011u, 38u},
      {__LINE__, 1u, 2745024u, 41u},
      {__LINE__, 0xFFFFFFFFu, 2316998u, 35u},           // -1 * 214013 + 2531011
      {__LINE__, 0x80000000u, 0x80269EC3u, 0x26u},      // bit 31 of the state is never returned
      {__LINE__, 41u, 11305544u, 172u},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    azar::g_iEstado = c.iSemilla;
    EXPECT_EQ(azar::Tirar(), c.iTirada);
    EXPECT_EQ(azar::g_iEstado, c.iEstadoTras);
  }
}

TEST_F(AzarTest, DrawsNeverExceed32767AndMatchTheIndependentCopy) {
  Lcg oCopia{123456789u};
  azar::Sembrar(123456789u);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t iTirada = azar::Tirar();
    ASSERT_LE(iTirada, 32767u);
    // The copy started from the same seed and draws once per pass, so both stay in step. After one
    // mismatch the following draws would most likely differ too, hence an ASSERT that stops at the
    // first.
    ASSERT_EQ(iTirada, oCopia.Tirar()) << "tirada " << i;
  }
}

TEST_F(AzarTest, PercentageIsTheRemainderOfAHundredPlusOne) {
  // 41 % 100 + 1, 18467 % 100 + 1, 6334 % 100 + 1, 26500 % 100 + 1
  const std::uint32_t kEsperados[] = {42, 68, 35, 1};
  azar::Sembrar(1);
  for (std::uint32_t iEsperado : kEsperados) EXPECT_EQ(azar::TirarPorcentaje(), iEsperado);
}

// The remainder by multiplications is the division's for every value a draw
// can take and beyond, up to 65535: every divisor of the search's draws
// (operand symbols 1..100, jump targets 2..67) and the edges of the range.
TEST(ModuloFijoTest, GivesTheDivisionsRemainderForEveryValueBelow65536) {
  std::vector<std::uint32_t> aDivisores;
  for (std::uint32_t d = 1; d <= 300; ++d) aDivisores.push_back(d);
  // Neighbours of powers of two and of the 16-bit limit. 65536 is above every value tried, so
  // there the remainder must be the value itself.
  for (std::uint32_t d : {511u, 512u, 513u, 4095u, 4096u, 10007u, 32767u, 32768u, 32769u, 65521u,
                          65535u, 65536u})
    aDivisores.push_back(d);
  for (const std::uint32_t d : aDivisores) {
    const azar::ModuloFijo oFijo{d};
    // The counter is wider than 16 bits so that it can reach 65536 and end the loop.
    for (std::uint32_t v = 0; v < 65536u; ++v)
      ASSERT_EQ(oFijo.Resto(v), v % d) << v << " % " << d;
  }
}

TEST_F(AzarTest, AFixedClockGivesItsTimeUntilNullptrRestoresTheRealOne) {
  g_tRelojFijo = 1234567;
  reloj::Fijar(RelojFijo);
  EXPECT_EQ(reloj::Ahora(), 1234567);
  // Only the variable changes here: Ahora has to ask the installed clock again instead of keeping
  // an earlier answer.
  g_tRelojFijo = 7654321;
  EXPECT_EQ(reloj::Ahora(), 7654321);

  reloj::Fijar(nullptr);
  // The real time can't be known beforehand, so the reading is bracketed between two calls of
  // std::time.
  const std::time_t tAntes = std::time(nullptr);
  const std::time_t tAhora = reloj::Ahora();
  const std::time_t tDespues = std::time(nullptr);
  EXPECT_LE(tAntes, tAhora);
  EXPECT_LE(tAhora, tDespues);
}

TEST_F(AzarTest, SembrarTakesTheClockSecondsAsAThirtyTwoBitSeed) {
  struct Caso {
    int iLinea;
    std::time_t tSegundos;
    std::uint32_t iSemilla;
  };
  const Caso kCasos[] = {
      {__LINE__, 0, 0u},
      {__LINE__, 1, 1u},
      {__LINE__, 1700000000, 1700000000u},
      {__LINE__, 4294967295LL, 0xFFFFFFFFu},
      {__LINE__, 4294967296LL + 5, 5u},  // beyond 2106 only the low 32 bits count
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    g_tRelojFijo = c.tSegundos;
    reloj::Fijar(RelojFijo);
    // A state that none of the cases expects, so a Sembrar that wrote nothing could not pass, not
    // even for the seed 0.
    azar::g_iEstado = 0xDEADBEEFu;
    SerVivo::Sembrar();
    EXPECT_EQ(azar::g_iEstado, c.iSemilla);
  }
}

TEST_F(AzarTest, SembrarWithTheRealClockUsesTime) {
  reloj::Fijar(nullptr);
  bool bComprobado = false;
  // The seed can be compared only if the second did not change around the call; otherwise the
  // attempt is dropped and repeated, up to ten times.
  for (int iIntento = 0; iIntento < 10 && !bComprobado; ++iIntento) {
    const std::time_t tAntes = std::time(nullptr);
    SerVivo::Sembrar();
    const std::uint32_t iSemilla = azar::g_iEstado;
    if (std::time(nullptr) != tAntes) continue;  // the second turned over meanwhile
    EXPECT_EQ(iSemilla, static_cast<std::uint32_t>(tAntes));
    bComprobado = true;
  }
  // Without this the test would pass with nothing compared if every attempt had been dropped.
  EXPECT_TRUE(bComprobado);
}

TEST_F(AzarTest, TwoSeedingsInTheSameSecondRepeatTheDraws) {
  g_tRelojFijo = 1700000123;
  reloj::Fijar(RelojFijo);
  SerVivo::Sembrar();
  std::uint32_t aPrimeras[8];
  for (auto& iTirada : aPrimeras) iTirada = azar::Tirar();
  SerVivo::Sembrar();
  for (std::uint32_t iTirada : aPrimeras) EXPECT_EQ(azar::Tirar(), iTirada);

  // Against the real clock, as the search does it.
  reloj::Fijar(nullptr);
  bool bComprobado = false;
  for (int iIntento = 0; iIntento < 10 && !bComprobado; ++iIntento) {
    const std::time_t tAntes = std::time(nullptr);
    SerVivo::Sembrar();
    // Declarators in one declaration are evaluated left to right, so a is the first draw and b the
    // second.
    const std::uint32_t a = azar::Tirar(), b = azar::Tirar();
    SerVivo::Sembrar();
    const std::uint32_t c = azar::Tirar(), d = azar::Tirar();
    // Checked after both seedings: if the second changed between them, the seeds may differ and so
    // may the draws.
    if (std::time(nullptr) != tAntes) continue;
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
    bComprobado = true;
  }
  EXPECT_TRUE(bComprobado);
}

TEST_F(AzarTest, ResembrarSeedsWithTheNextDraw) {
  azar::Sembrar(1);
  SerVivo::Resembrar();
  // The state becomes the draw itself, 41, and not the 2745024 that the draw leaves behind.
  EXPECT_EQ(azar::g_iEstado, 41u);
  SerVivo::Resembrar();
  // 41 * 214013 + 2531011 = 11305544, and 11305544 >> 16 = 172.
  EXPECT_EQ(azar::g_iEstado, 172u);
}

TEST_F(AzarTest, ResembrarNeverLeavesASeedAbove32767) {
  // Both sides of the 15-bit limit and of bit 31, plus the smallest and largest states.
  const std::uint32_t kSemillas[] = {0u, 1u, 32767u, 32768u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  for (std::uint32_t iSemilla : kSemillas) {
    SCOPED_TRACE(iSemilla);
    Lcg oCopia{iSemilla};
    azar::g_iEstado = iSemilla;
    SerVivo::Resembrar();
    EXPECT_EQ(azar::g_iEstado, oCopia.Tirar());
  }
  Lcg oCopia{987654321u};
  azar::g_iEstado = 987654321u;
  // Each pass reseeds from the state the previous one left, so this follows a long chain of
  // reseedings, where the loop above checks single ones.
  for (int i = 0; i < 5000; ++i) {
    SerVivo::Resembrar();
    oCopia.s = oCopia.Tirar();
    ASSERT_LE(azar::g_iEstado, 32767u);
    ASSERT_EQ(azar::g_iEstado, oCopia.s);
  }
}

}  // namespace
