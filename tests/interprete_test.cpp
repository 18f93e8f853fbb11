// Compiling and running candidate programs: results, the penalty, the cycle
// limit, jumps, comparisons and the executed flags.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "candidates/Azar.h"
#include "candidates/MejorSerVivo.h"
#include "candidates/SerVivo.h"
#include "tests/apoyo/Ayuda.h"

namespace {

using ayuda::Marcas;
using ayuda::MismoFloat;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kSinLimite = 1000;

// (9+1) seven times over: 10^7, exact in a float.
const std::string kDiezMillones =
    "(9+1)*(9+1)*(9+1)*(9+1)*(9+1)*(9+1)*(9+1)";

class Interprete : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<SerVivo>();
    p->iNumGenes = 0;
    p->iNumCiclos = kSinLimite;
  }

  // Puts gene j in place and makes it the last one.
  void PonerGen(std::uint32_t j, char cTipo, char cVariable, char cComparador, char cVarExpr,
           const std::string& sExpresion, std::uint32_t iSalto = 0) {
    p->aGenes[j] = ayuda::HacerGen(cTipo, cVariable, cComparador, cVarExpr, sExpresion, iSalto);
    p->iNumGenes = j;
  }
  // Assignment: cVariable := expression of cVarExpr.
  void Asignar(std::uint32_t j, char cVariable, char cVarExpr, const std::string& sExpresion) {
    PonerGen(j, 'S', cVariable, '=', cVarExpr, sExpresion);
  }
  // Conditional: if (cVariable cComparador expression of cVarExpr) goto iSalto.
  void Si(std::uint32_t j, char cVariable, char cComparador, char cVarExpr,
          const std::string& sExpresion, std::uint32_t iSalto) {
    PonerGen(j, 'I', cVariable, cComparador, cVarExpr, sExpresion, iSalto);
  }

  // Three runs: the first compiles each gene it reaches, the second makes its
  // steps, the third runs them. Each gives the same.
  float Correr(float fX) {
    p->Compilar();
    const float f = p->Ejecutar(fX);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(MismoFloat(p->Ejecutar(fX), f)) << "run " << i + 2;
    return f;
  }

  std::string Marcas() const { return ayuda::Marcas(*p); }

  std::unique_ptr<SerVivo> p;
};

TEST_F(Interprete, NoGenesReturnsZeroAndMarksNothing) {
  Asignar(1, 'Y', 'X', "x+1");
  Asignar(2, 'Y', 'X', "x");
  p->iNumGenes = 0;
  for (float fX : {0.0f, 2.5f, -7.0f, kNaN}) {
    EXPECT_EQ(Correr(fX), 0.0f);
  }
  EXPECT_EQ(p->aGenes[1].bEjecutado, 0);
  EXPECT_EQ(p->aGenes[2].bEjecutado, 0);
}

TEST_F(Interprete, IdentityReturnsItsInput) {
  Asignar(1, 'Y', 'X', "x");
  for (float fX : {2.5f, 0.0f, -3.25f, 9999998.0f, -9999998.0f}) {
    SCOPED_TRACE(fX);
    EXPECT_TRUE(MismoFloat(Correr(fX), fX));
  }
  EXPECT_EQ(Marcas(), "1");
}

TEST_F(Interprete, DivisionByZeroGivesThePenaltyAtOnce) {
  Asignar(1, 'Y', 'X', "5");
  Asignar(2, 'Y', 'X', "x/(x-2)");
  Asignar(3, 'W', 'X', "1");
  EXPECT_EQ(Correr(2.0f), kPenalizacion);
  EXPECT_EQ(Marcas(), "110");  // the run stops at gene 2
  EXPECT_EQ(p->Ejecutar(3.0f), 3.0f);
  EXPECT_EQ(Marcas(), "111");
  EXPECT_EQ(p->Ejecutar(2.0f), kPenalizacion);  // and again once the flag was clear
}

// Each row is a program whose last gene computes the value under test.
TEST_F(Interprete, ValuesMustLieStrictlyInsideThePenaltyBounds) {
  struct Caso {
    int iLinea;
    const char* sPrevio;  // "S W = ..." before the gene under test, or nullptr
    char cVarExpr;
    std::string sExpresion;
    float fX;
    float fEsperado;
  };
  const Caso kCasos[] = {
      {__LINE__, nullptr, 'X', kDiezMillones + "-1", 0.0f, kPenalizacion},
      {__LINE__, nullptr, 'X', kDiezMillones + "-2", 0.0f, 9999998.0f},
      {__LINE__, nullptr, 'X', "-" + kDiezMillones + "+1", 0.0f, kPenalizacion},
      {__LINE__, nullptr, 'X', "-" + kDiezMillones + "+2", 0.0f, -9999998.0f},
      {__LINE__, nullptr, 'X', kDiezMillones, 0.0f, kPenalizacion},
      // W built by an earlier gene, one more added by the gene under test.
      {__LINE__, "-2", 'W', "x+1", 0.0f, kPenalizacion},
      {__LINE__, "-3", 'W', "x+1", 0.0f, 9999998.0f},
      {__LINE__, "-3", 'W', "0-x-2", 0.0f, kPenalizacion},
      {__LINE__, "-3", 'W', "0-x-1", 0.0f, -9999998.0f},
      // The input itself passes through the test too.
      {__LINE__, nullptr, 'X', "x", 9999999.0f, kPenalizacion},
      {__LINE__, nullptr, 'X', "x", -9999999.0f, kPenalizacion},
      {__LINE__, nullptr, 'X', "x", 9999998.0f, 9999998.0f},
      {__LINE__, nullptr, 'X', "x", kInf, kPenalizacion},
      {__LINE__, nullptr, 'X', "x", -kInf, kPenalizacion},
      {__LINE__, nullptr, 'X', "x", kNaN, kPenalizacion},
      {__LINE__, nullptr, 'X', "x-x", kInf, kPenalizacion},
      {__LINE__, nullptr, 'X', "x*x", 1e20f, kPenalizacion},
      {__LINE__, nullptr, 'X', "x*0", 1e20f, 0.0f},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(testing::Message() << "line " << c.iLinea);
    std::uint32_t j = 1;
    if (c.sPrevio) Asignar(j++, 'W', 'X', kDiezMillones + c.sPrevio);
    Asignar(j, 'Y', c.cVarExpr, c.sExpresion);
    const float f = Correr(c.fX);
    EXPECT_TRUE(MismoFloat(f, c.fEsperado)) << f;
  }
}

TEST_F(Interprete, CycleLimit) {
  // W counts up to 3 with a backward jump: 6 visits of genes 1 and 2, then
  // gene 3 makes the seventh.
  struct Caso {
    int iLinea;
    std::uint32_t iNumCiclos;
    float fEsperado;
    const char* sMarcas;
  };
  const Caso kCasos[] = {
      {__LINE__, 0, kPenalizacion, "100"},  // the first visit is already one too many
      {__LINE__, 1, kPenalizacion, "110"},
      {__LINE__, 6, kPenalizacion, "111"},  // the visit that breaks the limit is marked
      {__LINE__, 7, 6.0f, "111"},
      {__LINE__, 8, 6.0f, "111"},
      {__LINE__, std::numeric_limits<std::uint32_t>::max(), 6.0f, "111"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Asignar(1, 'W', 'W', "x+1");
    Si(2, 'W', '<', 'X', "3", 1);
    Asignar(3, 'Y', 'W', "x*2");
    p->iNumCiclos = c.iNumCiclos;
    EXPECT_EQ(Correr(0.0f), c.fEsperado);
    EXPECT_EQ(Marcas(), c.sMarcas);
  }
}

TEST_F(Interprete, NoCyclesAllowedFailsEveryRunAndMarksGeneOne) {
  Asignar(1, 'Y', 'X', "x");
  Asignar(2, 'Y', 'X', "1");
  p->iNumCiclos = 0;
  for (float fX : {0.0f, 1.0f, -5.5f}) EXPECT_EQ(Correr(fX), kPenalizacion);
  EXPECT_EQ(Marcas(), "10");
}

TEST_F(Interprete, AGeneJumpingToItselfEndsAtTheLimit) {
  Si(1, 'Y', '=', 'X', "0", 1);  // Y is 0, so it always jumps back
  Asignar(2, 'Y', 'X', "1");
  p->iNumCiclos = 1;
  EXPECT_EQ(Correr(0.0f), kPenalizacion);
  EXPECT_EQ(Marcas(), "10");
  p->iNumCiclos = 100000;
  EXPECT_EQ(Correr(0.0f), kPenalizacion);
  EXPECT_EQ(Marcas(), "10");
}

// A run that jumps back to a gene with the variables as they were at an
// earlier jump back to it loops for ever: it ends at once, as it would at
// its limit, with its loop's genes marked. Loops whose state changes go on.
TEST_F(Interprete, ALoopThatComesBackToTheSameStateEndsAtOnceAsAtItsLimit) {
  struct Caso {
    int iLinea;
    std::uint32_t iNumCiclos;
    float fEsperado;
    const char* sMarcas;
    bool bPronto;  // far fewer visits than the limit
  };
  const Caso kCasos[] = {
      {__LINE__, 3, kPenalizacion, "1110", false},
      {__LINE__, 1000, kPenalizacion, "1110", true},
      {__LINE__, 10000000, kPenalizacion, "1110", true},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    // W goes 1, 0, 1, 0...: the loop's state comes back every second time.
    Asignar(1, 'Z', 'X', "x");
    Asignar(2, 'W', 'W', "1-x");
    Si(3, 'Z', '=', 'X', "x", 2);
    Asignar(4, 'Y', 'X', "5");
    p->iNumCiclos = c.iNumCiclos;
    const std::uint64_t iAntes = p->iVisitasHechas;
    EXPECT_EQ(Correr(2.0f), c.fEsperado);
    EXPECT_EQ(Marcas(), c.sMarcas);
    if (c.bPronto) {
      EXPECT_LT(p->iVisitasHechas - iAntes, 3u * 100u);
    }
  }
  // Z grows at every pass: the state never comes back, and the limit ends it.
  Asignar(1, 'Z', 'Z', "x+1");
  Si(2, 'Z', '>', 'X', "0", 1);
  Asignar(3, 'Y', 'X', "5");
  p->iNumCiclos = 500;
  const std::uint64_t iAntes = p->iVisitasHechas;
  EXPECT_EQ(Correr(0.0f), kPenalizacion);
  EXPECT_EQ(Marcas(), "110");
  EXPECT_EQ(p->iVisitasHechas - iAntes, 3u * 501u);
  // Jumps back to two genes with the same variables are no loop: the gene
  // jumped to is part of the state.
  Asignar(1, 'Y', 'X', "5");
  Si(2, 'W', '<', 'X', "1", 5);
  Si(3, 'W', '<', 'X', "1", 0);
  Si(4, 'W', '<', 'X', "1", 3);
  Si(5, 'W', '<', 'X', "1", 4);
  p->iNumCiclos = 1000;
  EXPECT_EQ(Correr(2.0f), 5.0f);
  EXPECT_EQ(Marcas(), "11111");
}

// A state kept by the run of one sample says nothing of the next one's: W
// counts from X up to 5 with X then set to 0, so that the second sample's
// first jump back comes to the state at which the first one's loop was
// kept, and both runs end.
TEST_F(Interprete, AnEarlierSamplesStateIsNoLoopOfTheNextRun) {
  Asignar(1, 'W', 'X', "x");
  Asignar(2, 'X', 'X', "0");
  Asignar(3, 'W', 'W', "x+1");
  Si(4, 'W', '<', 'X', "5", 3);
  Asignar(5, 'Y', 'W', "x*2");
  p->Compilar();
  const float aEntradas[] = {0.0f, 2.0f, 1.0f};
  const float aSalidas[] = {10.0f, 10.0f, 11.0f};
  EXPECT_EQ(p->Aproximar(aEntradas, aSalidas, 3, kPenalizacion), 1.0f);
}

TEST_F(Interprete, JumpsThatEndTheRun) {
  struct Caso {
    int iLinea;
    std::uint32_t iSalto;
  };
  const Caso kCasos[] = {
      {__LINE__, 0},
      {__LINE__, 4},  // one past the last gene, where a stale gene waits
      {__LINE__, 5},
      {__LINE__, kMaxGenes},
      {__LINE__, kMaxGenes + 1},
      {__LINE__, std::numeric_limits<std::uint32_t>::max()},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Asignar(4, 'Y', 'X', "1");  // not part of the program
    Asignar(1, 'Y', 'X', "7");
    Si(2, 'Y', '=', 'X', "7", c.iSalto);
    Asignar(3, 'Y', 'X', "1");
    ASSERT_EQ(p->iNumGenes, 3u);
    EXPECT_EQ(Correr(0.0f), 7.0f);
    EXPECT_EQ(Marcas(), "110");
    EXPECT_EQ(p->aGenes[4].bEjecutado, 0);
  }
}

TEST_F(Interprete, ForwardAndBackwardJumps) {
  // Y := X; a forward jump out once Y > 4, a backward one adding 2 to Y.
  Asignar(1, 'Y', 'X', "x");
  Si(2, 'Y', '>', 'X', "4", 5);
  Asignar(3, 'Y', 'Y', "x+2");
  Si(4, 'Y', '<', 'X', "9", 2);
  Asignar(5, 'Y', 'Y', "x*9");
  EXPECT_EQ(Correr(0.0f), 54.0f);
  EXPECT_EQ(Correr(7.0f), 63.0f);
  EXPECT_EQ(Marcas(), "11111");
}

TEST_F(Interprete, AConditionThatFailsGoesOnWithTheNextGene) {
  Si(1, 'W', '>', 'X', "1", 0);  // W = 0 is not greater than 1
  Asignar(2, 'Y', 'X', "x+1");
  EXPECT_EQ(Correr(4.0f), 5.0f);
  EXPECT_EQ(Marcas(), "11");
}

TEST_F(Interprete, Comparators) {
  struct Caso {
    int iLinea;
    const char* sIzquierda;  // value given to W
    char cComparador;
    const char* sDerecha;    // the conditional gene's expression
    bool bSalta;
  };
  const Caso kCasos[] = {
      {__LINE__, "2", '=', "2", true},
      {__LINE__, "2", '=', "3", false},
      {__LINE__, "0", '=', "0*(0-1)", true},   // 0 and -0 are equal
      {__LINE__, "1/3", '=', "2/6", true},
      {__LINE__, "2", '!', "3", true},
      {__LINE__, "3", '!', "2", true},
      {__LINE__, "2", '!', "2", false},
      {__LINE__, "0", '!', "0*(0-1)", false},
      {__LINE__, "2", '<', "3", true},
      {__LINE__, "3", '<', "3", false},
      {__LINE__, "4", '<', "3", false},
      {__LINE__, "0-4", '<', "0-3", true},
      {__LINE__, "3", '>', "2", true},
      {__LINE__, "2", '>', "2", false},
      {__LINE__, "2", '>', "3", false},
      {__LINE__, "0-3", '>', "0-4", true},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(testing::Message() << "line " << c.iLinea << ": " << c.sIzquierda << " "
                                    << c.cComparador << " " << c.sDerecha);
    Asignar(1, 'W', 'X', c.sIzquierda);
    Si(2, 'W', c.cComparador, 'X', c.sDerecha, 4);
    Asignar(3, 'Y', 'X', "1");
    Asignar(4, 'Z', 'X', "1");
    EXPECT_EQ(Correr(0.0f), c.bSalta ? 0.0f : 1.0f);
    EXPECT_EQ(Marcas(), c.bSalta ? "1101" : "1111");
  }
}

// The variable a gene reads, and the one it writes, are its own letters.
TEST_F(Interprete, VariablesReadAndWrittenByTheirLetters) {
  struct Caso {
    int iLinea;
    char cVarExpr;
    float fEsperado;
  };
  // W = 2, Z = 3, X = the input 5, Y = 7 before the last gene reads.
  const Caso kCasos[] = {
      {__LINE__, 'W', 11.0f},
      {__LINE__, 'X', 14.0f},
      {__LINE__, 'Y', 16.0f},
      {__LINE__, 'Z', 12.0f},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Asignar(1, 'W', 'X', "2");
    Asignar(2, 'Z', 'X', "3");
    Asignar(3, 'Y', 'X', "7");
    Asignar(4, 'Y', c.cVarExpr, "x+9");
    EXPECT_EQ(Correr(5.0f), c.fEsperado);
  }
  // A conditional compares its own variable, not the one its expression reads.
  Asignar(1, 'Z', 'X', "9");
  Si(2, 'Z', '>', 'X', "x", 0);  // Z = 9 against X = 4
  Asignar(3, 'Y', 'X', "1");
  EXPECT_EQ(Correr(4.0f), 0.0f);
  EXPECT_EQ(Correr(10.0f), 1.0f);
}

TEST_F(Interprete, AnAssignmentToXChangesWhatLaterGenesSee) {
  Asignar(1, 'X', 'X', "x*2");
  Asignar(2, 'Y', 'X', "x+1");
  EXPECT_EQ(Correr(3.0f), 7.0f);
}

TEST_F(Interprete, EveryRunStartsWithFreshVariables) {
  Asignar(1, 'W', 'W', "x+1");
  Asignar(2, 'Z', 'Z', "x+2");
  Asignar(3, 'Y', 'Y', "x+3");
  Asignar(4, 'X', 'Z', "x*100");
  Asignar(5, 'Y', 'Y', "x+1");
  EXPECT_EQ(Correr(1.0f), 4.0f);
  EXPECT_EQ(p->Ejecutar(1.0f), 4.0f);
  EXPECT_EQ(p->Ejecutar(-8.0f), 4.0f);
}

TEST_F(Interprete, ExecutedFlagsPileUpOverTheRuns) {
  Si(1, 'X', '>', 'X', "0", 3);
  Asignar(2, 'Y', 'X', "x");
  Si(3, 'X', '>', 'X', "5", 0);
  Asignar(4, 'Y', 'X', "x*2");
  p->Compilar();

  EXPECT_EQ(p->Ejecutar(1.0f), 2.0f);
  EXPECT_EQ(Marcas(), "1011");
  EXPECT_EQ(p->Ejecutar(1.0f), 2.0f);
  EXPECT_EQ(Marcas(), "1011");
  EXPECT_EQ(p->Ejecutar(-1.0f), -2.0f);
  EXPECT_EQ(Marcas(), "1111");
  p->aGenes[5].bEjecutado = 1;  // a flag no run reaches stays as it is
  EXPECT_EQ(p->Ejecutar(9.0f), 0.0f);
  EXPECT_EQ(Marcas(), "1111");
  EXPECT_EQ(p->aGenes[5].bEjecutado, 1);

  // A failing run keeps the flags it set before it failed.
  for (std::uint32_t j = 1; j <= 4; ++j) p->aGenes[j].bEjecutado = 0;
  p->iNumCiclos = 1;
  EXPECT_EQ(p->Ejecutar(1.0f), kPenalizacion);
  EXPECT_EQ(Marcas(), "1010");
}

TEST_F(Interprete, CompilarNormalisesTheGeneTexts) {
  Asignar(5, 'Y', 'X', " X + 1 ");  // beyond the program: left alone
  Asignar(1, 'W', 'X', " X * 2\t");
  Asignar(2, 'Y', 'W', "(X\xA0+ 1) * ( X-3 )");
  ASSERT_EQ(p->iNumGenes, 2u);
  p->Compilar();
  EXPECT_STREQ(p->aGenes[1].sExpresion, "x*2");
  EXPECT_STREQ(p->aGenes[2].sExpresion, "(x+1)*(x-3)");
  EXPECT_STREQ(p->aGenes[5].sExpresion, " X + 1 ");
  EXPECT_EQ(p->Ejecutar(4.0f), 45.0f);
}

// The search compiles before every evaluation, often with the same texts,
// sometimes with one gene changed.
TEST_F(Interprete, CompilarAgainFollowsTheChangedTexts) {
  Asignar(1, 'W', 'X', "x+1");
  Asignar(2, 'Y', 'W', "x/(x-2)");
  EXPECT_EQ(Correr(1.0f), kPenalizacion);  // W = 2
  EXPECT_EQ(Correr(2.0f), 3.0f);           // same texts: the failed record runs again

  std::strcpy(p->aGenes[2].sExpresion, "x*(x-2)");
  EXPECT_EQ(Correr(1.0f), 0.0f);
  std::strcpy(p->aGenes[1].sExpresion, "X+2");
  EXPECT_EQ(Correr(1.0f), 3.0f);
  EXPECT_STREQ(p->aGenes[1].sExpresion, "x+2");

  // Two genes exchange their texts.
  std::strcpy(p->aGenes[1].sExpresion, "x*(x-2)");
  std::strcpy(p->aGenes[2].sExpresion, "x+2");
  p->aGenes[1].cVarExpr = 'X';
  p->aGenes[2].cVarExpr = 'W';
  EXPECT_EQ(Correr(5.0f), 17.0f);  // W = 15, Y = 17
}

TEST_F(Interprete, GeneTextsThatCannotBeEvaluatedGiveThePenalty) {
  struct Caso {
    int iLinea;
    std::string sExpresion;
  };
  const Caso kCasos[] = {
      {__LINE__, std::string(127, 'x')},                                  // over 126 characters
      {__LINE__, std::string(27, '(') + "x" + std::string(27, ')')},      // 27 groups
      {__LINE__, "x+"},
      {__LINE__, "(x"},
      {__LINE__, ""},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Asignar(1, 'Y', 'X', "1");
    Asignar(2, 'Y', 'X', c.sExpresion);
    EXPECT_EQ(Correr(1.0f), kPenalizacion);
    EXPECT_EQ(Marcas(), "11");
  }
  // The same gene with a good text again runs like any other.
  Asignar(2, 'Y', 'X', std::string(26, '(') + "x" + std::string(26, ')'));
  EXPECT_EQ(Correr(1.5f), 1.5f);
}

// Compilar is due before the first run. A program run without it fails at
// its first gene, whose expression was never compiled, and never loops.
TEST_F(Interprete, ARunBeforeAnyCompileFailsAtTheFirstGene) {
  Asignar(1, 'W', 'X', "x*2");
  Asignar(2, 'Y', 'W', "x+1");
  EXPECT_EQ(p->Ejecutar(3.0f), kPenalizacion);
  EXPECT_EQ(p->Ejecutar(3.0f), kPenalizacion);
  EXPECT_EQ(Marcas(), "10");
  EXPECT_EQ(Correr(3.0f), 7.0f);  // and once compiled it runs
  EXPECT_EQ(Marcas(), "11");
}

// The run as defined, gene by gene, each expression evaluated by its own
// compiled record: what the steps of a run must agree with, to the bit.
class RunDeReferencia {
 public:
  RunDeReferencia() : aExpr(std::make_unique<Expresion[]>(kRanuras)) {}

  // After SerVivo::Compilar, whose texts are normalised.
  void Compilar(const SerVivo& o) {
    for (std::uint32_t j = 1; j <= o.iNumGenes; ++j) {
      char s[kTamExpresionGen];
      std::memcpy(s, o.aGenes[j].sExpresion, sizeof s);
      aExpr[j].Preparar(s, 0.0f, 0.0f);
    }
  }

  float Ejecutar(const SerVivo& o, float fX, std::uint8_t* aMarcas) {
    const auto Ranura = [](char c) { return static_cast<unsigned>(c - 'W') & 3u; };
    float aVar[4] = {0.0f, fX, 0.0f, 0.0f};
    std::uint64_t iVisitas = 0;
    std::uint32_t j = 1;
    while (j <= o.iNumGenes) {
      const Gen& g = o.aGenes[j];
      aMarcas[j] = 1;
      if (++iVisitas > o.iNumCiclos) return kPenalizacion;
      Expresion& e = aExpr[j];
      const float f = e.Evaluar(aVar[Ranura(g.cVarExpr)], 0.0f);
      if (e.bError || !(std::fabs(f) < kPenalizacion)) return kPenalizacion;
      if (g.cTipo == 'S') {
        aVar[Ranura(g.cVariable)] = f;
        ++j;
        continue;
      }
      const float v = aVar[Ranura(g.cVariable)];
      const bool bSalta = (g.cComparador == '=' && v == f) || (g.cComparador == '!' && v != f) ||
                          (g.cComparador == '<' && v < f) || (g.cComparador == '>' && v > f);
      j = bSalta ? g.iSalto : j + 1;
      if (j == 0) break;
    }
    return aVar[2];
  }

 private:
  std::unique_ptr<Expresion[]> aExpr;
};

// Texts that reach every kind of step: constant and failing parts, groups,
// "^" terms, y, divisors of every kind, and texts too long for steps.
const char* const kTextosDificiles[] = {
    "x", "X", " x ", "7", "x+1", "1+x", "x-1", "1-x", "x*3", "3*x", "x/2", "2/x", "x/0", "0/x",
    "x+x", "x-x", "x*x", "x/x", "x^2", "2^x", "x^x", "y", "y+x", "x/y", "x*y", "x-y", ".", "x*.",
    "x/.", "-x", "-x*2", "-(x)", "(-x)", "x*-1", "x--x", "x+-x", "0-x", "x*x*x*x+x*x*x+x*x+x",
    "x/2/3/x*4*x", "x/(x-1)", "(x-1)/(x+1)", "(x*x)-(x/3)", "((x+1)*(x-1))/(x*x)", "1(x)",
    "1(x/0)", "x(1)", "(x)(x)", "(2)*(x)", "(1/0)*x", "(x/0)^2", "x^(1/0)", "x^(x/0)", "x^(x/x)",
    "x^2/x", "x^2/0", "x^2/(x-1)", "x-2^(x)/x", "x^x/x+1", "x+1^x/x", "2*3+x", "2*3*x+4/5", "9*9*9*9*9*9*9*x",
    "(9+1)*(9+1)*(9+1)*(9+1)*(9+1)*(9+1)*(9+1)", "(9+1)*(9+1)*(9+1)*(9+1)*(9+1)*(9+1)*(9+1)-x",
    "x*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9", "x/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9/9",
    "x+@A", "@", "x@", "(x", "x)", "x+", "+x", "*x", "x**2", "x//2", "x(", "()", "(())x",
    "x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x", "x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x",
    "(x+x+x+x+x+x+x+x+x)*(x-x-x-x-x-x-x-x-x)+(x*x*x*x*x*x*x*x*x)/(x/x/x/x/x/x/x/x)-x*x*x*x",
    "(x*2+1)*(x*3-2)*(x*4+3)*(x*5-4)*(x*6+5)*(x*7-6)*(x*8+7)*(x*9-8)",
};

// A random text over the language's characters and a few outside it.
std::string TextoAlAzar(ayuda::Mt32& oAzar) {
  static const char kLetras[] = "xxxxyX0123456789.+-*/^+-*/()()@A B\t";
  std::string s(oAzar() % 40, ' ');
  for (char& c : s) c = kLetras[oAzar() % (sizeof kLetras - 1)];
  return s;
}

float EntradaAlAzar(ayuda::Mt32& oAzar) {
  static const float kEspeciales[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 0.5f, 3.0f, 1e-40f,
                                      -1e-45f, 1e30f, -3e38f, 9999998.0f, kInf, -kInf, kNaN};
  switch (oAzar() % 5) {
    case 0: return kEspeciales[oAzar() % std::size(kEspeciales)];
    case 1:
    case 2:
    case 3: return static_cast<float>(static_cast<int>(oAzar() % 41) - 20) / 4.0f;
    default: {
      const float f = std::bit_cast<float>(static_cast<std::uint32_t>(oAzar()));
      return std::isnan(f) ? 1.0f : f;
    }
  }
}

// Random programs, as the search makes them and with texts the search never
// writes, run through the steps and through the reference: the same results
// and the same executed flags, also after genes change between evaluations.

TEST(InterpreteReferencia, RandomProgramsGiveTheReferenceResultsAndFlags) {
  ayuda::Mt32 oAzar(12345);
  auto p = std::make_unique<SerVivo>();
  RunDeReferencia oRef;
  int iDesacuerdos = 0;
  int iResultados = 0;  // runs that did not fail
  int aVistos[256] = {};  // steps of the genes that runs reached, by kind
  for (int iPrograma = 0; iPrograma < 8000 && iDesacuerdos < 5; ++iPrograma) {
    const std::uint32_t iPosibX = oAzar() % 101;
    const std::uint32_t iPosibP = oAzar() % (101 - iPosibX);
    const std::uint32_t iPosibN = 100 - iPosibX - iPosibP;
    if (iPosibX + iPosibN == 0) continue;
    ASSERT_EQ(p->oGenerador.CrearTabla(iPosibN, iPosibX, iPosibP), 1);
    const std::uint32_t iLongExpr = 1 + oAzar() % (iPrograma % 4 == 0 ? 87 : 12);
    azar::g_iEstado = oAzar() & 0x7FFFFFFFu;
    p->GenerarPrograma(0, 1 + oAzar() % 20, 1 + oAzar() % 99, 1 + oAzar() % 99, 1 + oAzar() % 9,
                       1 + oAzar() % 9, 1 + oAzar() % 9, 1 + oAzar() % 9, 1 + oAzar() % 9,
                       1 + oAzar() % 9, 1 + oAzar() % 9, 1 + oAzar() % 9, iLongExpr, iPosibX,
                       iPosibP, iPosibN);
    const std::uint32_t kCiclos[] = {0, 1, 3, 30, 1000, 1000, 1000, 1000};
    p->iNumCiclos = kCiclos[oAzar() % std::size(kCiclos)];
    // Changed genes read from their text at the first visit, or compiled at once.
    p->bLeerTexto = iPrograma % 3 != 0;
    std::uint8_t aMarcas[kRanuras] = {};
    for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) p->aGenes[j].bEjecutado = 0;
    const std::uint32_t iGenerados = p->iNumGenes;
    std::string aAnteriores[kRanuras];
    for (int iVuelta = 0; iVuelta < 4; ++iVuelta) {
      // The program shrinks and grows again, as the search's phases make it do.
      if (iVuelta > 0 && oAzar() % 4 == 0) p->iNumGenes = 1 + oAzar() % iGenerados;
      // Some genes get a hard text or their text of the round before (a text
      // that may have changed and come back unvisited), or keep the text and
      // change the rest.
      for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) {
        Gen& g = p->aGenes[j];
        const std::string sAntes = g.sExpresion;
        const unsigned r = oAzar() % (iPrograma % 2 ? 20 : 5);
        if (r == 0) std::strcpy(g.sExpresion, kTextosDificiles[oAzar() % std::size(kTextosDificiles)]);
        if (r == 1) std::strcpy(g.sExpresion, TextoAlAzar(oAzar).c_str());
        if (r == 2) {
          g.cTipo = "SI"[oAzar() % 2];
          g.cVariable = "WXYZ"[oAzar() % 4];
          g.cVarExpr = "WXYZ"[oAzar() % 4];
          g.cComparador = "=!<>?"[oAzar() % 5];
          g.iSalto = oAzar() % (p->iNumGenes + 2);
        }
        if (r == 3 && !aAnteriores[j].empty()) std::strcpy(g.sExpresion, aAnteriores[j].c_str());
        aAnteriores[j] = sAntes;
      }
      p->Compilar();
      oRef.Compilar(*p);
      for (int i = 0; i < 8; ++i) {
        const float fX = EntradaAlAzar(oAzar);
        const float fPasos = p->Ejecutar(fX);
        const float fRef = oRef.Ejecutar(*p, fX, aMarcas);
        bool bIgual = MismoFloat(fPasos, fRef);
        iResultados += fRef != kPenalizacion;
        for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) {
          if (!aMarcas[j]) continue;
          const Codigo& c = p->aCodigos[j];
          for (int k = 0; k <= c.iFin; ++k) ++aVistos[static_cast<int>(c.aPasos[k].eTipo)];
        }
        for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) bIgual &= p->aGenes[j].bEjecutado == aMarcas[j];
        if (bIgual) continue;
        ++iDesacuerdos;
        std::string sProg;
        for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) {
          const Gen& g = p->aGenes[j];
          sProg += std::to_string(j) + ": " + g.cTipo + g.cVariable + g.cComparador + g.cVarExpr +
                   " " + g.sExpresion + " -> " + std::to_string(g.iSalto) + "\n";
        }
        ADD_FAILURE() << "x = " << fX << ": steps " << fPasos << ", reference " << fRef
                      << ", cycles " << p->iNumCiclos << "\n" << sProg;
        break;
      }
    }
  }
  EXPECT_GT(iResultados, 10000);  // of 256000 runs
  // Every kind of step but the compile markers came up in the genes run, and
  // Termino, which a gene's code always folds into the step before it.
  for (int k = static_cast<int>(Paso::Falla); k <= static_cast<int>(Paso::AsignarSigue); ++k)
    if (k != static_cast<int>(Paso::Termino)) {
      EXPECT_GT(aVistos[k], 0) << "step kind " << k;
    }
}

// One gene of every short shape over inputs of every size, subnormals and
// values near a float's limits among them: the roundings the steps leave to
// float arithmetic are those of the double sums of the definition.
TEST(InterpreteReferencia, ShortExpressionsOverRandomFloats) {
  const char* const kTextos[] = {
      "x", "x+7", "3+x", "x-9", "5-x", "x*3", "7*x", "x/3", "9/x", "x/7", "x+x", "x-x", "x*x",
      "x/x", "x+.", "x-y", "y-x", "x*(1/3)", "(2/3)-x", "x+(1/3)", "x*x+1", "x*x-3", "x/2+x",
      "x*3-1", "1-x*x", "x-x/3", "x+x+x", "x-1-x", "(x+1)*x", "x/(x-1)", "x^3", "x*x*x*x+x*x*x+x*x+x",
      "x+1-x*x", "x*x+x+1", "1-x+x*x", "x/3+x/7-x*x", "x+1+x*3", "(x+1)*(x-1)-x*(x/3)",
      "x+1+x/3", "x*x-x-x/7", "x/3+x/7", "x/3-x*x", "(x+1)*3", "(x*x-1)/x", "(x/3+x)*x",
      "((x+1)-x*x)+x", "(x-x*x)*(x+3)", "(1-x)/(x/7-x)",
      // Constant factors, computed when compiling: roundings of their own
      // before x comes, and overflow.
      "1/3*x", "5*1/3*x", "2/3/7*x", "(2*3*y)+(x)", "(x-2*3*x)*(x+1)", "2*3*(x+1)*(x)", "1/3*7*x+2", "x-1/3*7*(x+1)", "3*7/9*x*x", "1/7*3/x", "9/7*5/x-x",
      "x+1/3*x-x", "(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*9*x",
      "(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*(9*9*9*9*9*9*9*9*9*9)*9*0*x"};
  ayuda::Mt32 oAzar(777);
  auto p = std::make_unique<SerVivo>();
  RunDeReferencia oRef;
  std::uint8_t aMarcas[kRanuras] = {};
  p->iNumGenes = 1;
  p->iNumCiclos = 1;
  Gen& g = p->aGenes[1];
  g = ayuda::HacerGen('S', 'Y', '=', 'X', "");
  for (const char* sTexto : kTextos) {
    SCOPED_TRACE(sTexto);
    std::strcpy(g.sExpresion, sTexto);
    p->Compilar();
    oRef.Compilar(*p);
    int iDesacuerdos = 0;
    for (int i = 0; i < 20000 && iDesacuerdos < 3; ++i) {
      // Exponents of every size, and floats a few units apart from a sum's rounding point.
      std::uint32_t iBits = static_cast<std::uint32_t>(oAzar());
      if (i % 2) iBits = (iBits & 0x807FFFFFu) | ((100u + oAzar() % 56u) << 23);
      const float fX = std::bit_cast<float>(iBits);
      const float fPasos = p->Ejecutar(fX);
      const float fRef = oRef.Ejecutar(*p, fX, aMarcas);
      if (MismoFloat(fPasos, fRef)) continue;
      ++iDesacuerdos;
      ADD_FAILURE() << "x = " << fX << ": steps " << fPasos << ", reference " << fRef;
    }
  }
}

// A candidate's samples run in one go, one after another or side by side in
// lanes: the same sum, to the bit, as one run a sample summed as it comes,
// ending after the same sample whatever the bound (not a number and
// infinities among them); also where some samples are not run and take
// results given for them. One after another, the same executed flags and
// count of gene visits; side by side, the same where the sum took every
// sample, and after a sum that ended early at least those up to where it
// ended and at most those of every sample. And each sample's own result:
// against targets that are the results one by one, any run that differs,
// or that lands in another sample's place, makes the sum above 0.
TEST(InterpreteReferencia, SamplesRunInOneGoSumAsRunsOneByOne) {
  ayuda::Mt32 oAzar(777);
  auto p = std::make_unique<SerVivo>();
  auto pUno = std::make_unique<SerVivo>();
  int iCortadas = 0;  // sums that ended before the last sample
  int iEnteras = 0;   // sums of every sample that stayed finite
  ASSERT_EQ(p->oGenerador.CrearTabla(30, 50, 20), 1);
  for (int iPrograma = 0; iPrograma < 3000; ++iPrograma) {
    azar::g_iEstado = oAzar() & 0x7FFFFFFFu;
    p->GenerarPrograma(0, 1 + oAzar() % 30, 1 + oAzar() % 99, 1 + oAzar() % 99, 1 + oAzar() % 9,
                       1 + oAzar() % 9, 1 + oAzar() % 9, 1 + oAzar() % 9, 1 + oAzar() % 9,
                       1 + oAzar() % 9, 1 + oAzar() % 9, 1 + oAzar() % 9, 1 + oAzar() % 12, 50,
                       20, 30);
    if (oAzar() % 8 == 0)
      std::strcpy(p->aGenes[1 + oAzar() % p->iNumGenes].sExpresion,
                  kTextosDificiles[oAzar() % std::size(kTextosDificiles)]);
    const std::uint32_t kCiclos[] = {0, 1, 3, 30, 1000, 1000};
    p->iNumCiclos = kCiclos[oAzar() % std::size(kCiclos)];
    float aEntradas[50];
    float aSalidas[50];
    const std::uint32_t n = oAzar() % 51;
    for (std::uint32_t i = 0; i < n; ++i) {
      aEntradas[i] = EntradaAlAzar(oAzar);
      aSalidas[i] = oAzar() % 4 ? static_cast<float>(oAzar() % 200) / 8.0f : EntradaAlAzar(oAzar);
    }
    const float kCotas[] = {kInf, kSinMejorAprox, 0.0f, kNaN, -1.0f, 40.0f, 400.0f, 4e6f};
    const float fCota = kCotas[oAzar() % std::size(kCotas)];
    p->Compilar();
    for (const bool bCarriles : {false, true}) {
      for (const bool bOmitir : {false, true}) {
        std::uint8_t aOmitir[50] = {};
        float aPrevios[50] = {};
        const float kPrevios[] = {0.0f, 1.5f, -7.0f, kPenalizacion, kNaN, kInf};
        for (std::uint32_t k = 0; bOmitir && k < n; ++k) {
          aOmitir[k] = oAzar() % 3 == 0;
          aPrevios[k] = kPrevios[oAzar() % std::size(kPrevios)];
        }
        SCOPED_TRACE(testing::Message()
                     << "program " << iPrograma << ", " << n << " samples, bound " << fCota
                     << ", cycles " << p->iNumCiclos << (bCarriles ? ", lanes" : ", one by one")
                     << (bOmitir ? ", samples left out" : ""));
        const auto Aproximar = [&](const float* aObjetivos, float fLimite) {
          const std::uint8_t* pOmitir = bOmitir ? aOmitir : nullptr;
          return bCarriles ? p->AproximarEnCarriles(aEntradas, aObjetivos, n, fLimite, pOmitir, aPrevios)
                           : p->Aproximar(aEntradas, aObjetivos, n, fLimite, pOmitir, aPrevios);
        };
        for (std::uint32_t j = 1; j <= p->iNumGenes; ++j) p->aGenes[j].bEjecutado = 0;
        *pUno = *p;
        const std::uint64_t iAntes = p->iVisitasHechas;
        const float fJuntas = Aproximar(aSalidas, fCota);
        float fUna = 0.0f;
        float aResultados[50];
        std::string sMarcasCorte;
        std::uint64_t iVisitasCorte = 0;
        std::uint32_t iSumadas = 0;
        bool bFin = false;
        for (std::uint32_t k = 0; k < n; ++k) {
          aResultados[k] = aOmitir[k] ? aPrevios[k] : pUno->Ejecutar(aEntradas[k]);
          if (bFin) continue;
          fUna = SumarAproximacion(fUna, aResultados[k], aSalidas[k]);
          ++iSumadas;
          bFin = !(fUna < fCota);
          sMarcasCorte = Marcas(*pUno);
          iVisitasCorte = pUno->iVisitasHechas - iAntes;
        }
        if (n == 0) sMarcasCorte = Marcas(*pUno);
        iCortadas += iSumadas < n;
        iEnteras += iSumadas == n && n > 0 && std::isfinite(fUna) && fUna < kPenalizacion;
        ASSERT_TRUE(MismoFloat(fJuntas, fUna)) << fJuntas << " against " << fUna;
        const std::string sMarcas = Marcas(*p), sMarcasTodas = Marcas(*pUno);
        const std::uint64_t iVisitas = p->iVisitasHechas - iAntes;
        if (!bCarriles || iSumadas == n) {
          ASSERT_EQ(sMarcas, sMarcasCorte);
          ASSERT_EQ(iVisitas, iVisitasCorte);
        } else {
          for (std::uint32_t j = 0; j < p->iNumGenes; ++j) {
            ASSERT_LE(sMarcasCorte[j], sMarcas[j]) << "gene " << j + 1;
            ASSERT_LE(sMarcas[j], sMarcasTodas[j]) << "gene " << j + 1;
          }
          ASSERT_LE(iVisitasCorte, iVisitas);
          ASSERT_LE(iVisitas, pUno->iVisitasHechas - iAntes);
        }

        for (std::uint32_t k = 0; k < n; ++k)
          if (aOmitir[k]) aPrevios[k] = aResultados[k] = 0.0f;
        const float fCero = Aproximar(aResultados, kInf);
        ASSERT_TRUE(MismoFloat(fCero, 0.0f)) << fCero;
      }
    }
  }
  EXPECT_GT(iCortadas, 1200);
  EXPECT_GT(iEnteras, 160);
}

}  // namespace
