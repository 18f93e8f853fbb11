// Saving and restoring the best program, gene and program generation, and
// gene mutation.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "candidates/Azar.h"
#include "candidates/Gen.h"
#include "candidates/GeneradorExpresion.h"
#include "candidates/MejorSerVivo.h"
#include "candidates/SerVivo.h"
#include "tests/apoyo/Lcg.h"
#include "tests/apoyo/Ayuda.h"

namespace {

using ayuda::HacerGen;

using lcg::Lcg;

// Seeds whose first draw leaves iResto modulo iModulo, which forces the kind
// of a gene mutation. They are spread over the whole state: the later draws of
// neighbouring seeds are too alike to show the chances of a kind.
struct Semillas {
  std::uint32_t iModulo;
  std::uint32_t iResto;
  std::uint32_t i = 0;
  std::uint32_t Siguiente() {
    for (;;) {
      const std::uint32_t iSemilla = ++i * 2654435761u;
      Lcg o{iSemilla};
      if (o.Tirar() % iModulo == iResto) return iSemilla;
    }
  }
};

// The fourteen generation settings, in the order of the settings keys.
struct Ajustes {
  std::uint32_t iPosibIf = 50, iPosibSet = 50;
  std::uint32_t iPosW = 25, iPosX = 25, iPosY = 25, iPosZ = 25;
  std::uint32_t iPosIg = 25, iPosMay = 25, iPosMen = 25, iPosDif = 25;
  std::uint32_t iLongExpr = 9, iPosibX = 40, iPosibP = 30, iPosibN = 30;
};

// Settings with these shares of the variables W, X, Y and of the comparators
// "=", ">", "<" (the last share of each group is never read).
Ajustes Cuotas(std::uint32_t iPosW, std::uint32_t iPosX, std::uint32_t iPosY, std::uint32_t iPosIg,
               std::uint32_t iPosMay, std::uint32_t iPosMen) {
  Ajustes a;
  a.iPosW = iPosW;
  a.iPosX = iPosX;
  a.iPosY = iPosY;
  a.iPosIg = iPosIg;
  a.iPosMay = iPosMay;
  a.iPosMen = iPosMen;
  return a;
}

::testing::AssertionResult MismoContenido(const Gen& a, const Gen& b) {
  if (a.cTipo != b.cTipo || a.cVariable != b.cVariable || a.cComparador != b.cComparador ||
      a.cVarExpr != b.cVarExpr || std::strcmp(a.sExpresion, b.sExpresion) != 0 || a.iSalto != b.iSalto)
    return ::testing::AssertionFailure()
           << "{" << a.cTipo << a.cVariable << a.cComparador << a.cVarExpr << " \"" << a.sExpresion << "\" "
           << a.iSalto << "} vs {" << b.cTipo << b.cVariable << b.cComparador << b.cVarExpr << " \""
           << b.sExpresion << "\" " << b.iSalto << "}";
  return ::testing::AssertionSuccess();
}

bool MismosBytes(const Gen& a, const Gen& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A gene whose every byte says it was never written by the code under test.
Gen GenMarca() {
  Gen o;
  std::memset(&o, 0x5A, sizeof o);
  o.sExpresion[kTamExpresionGen - 1] = '\0';
  return o;
}

class SerVivoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    iEstadoPrevio_ = azar::g_iEstado;
    poSer = std::make_unique<SerVivo>();
    poMejor = std::make_unique<MejorSerVivo>();
  }
  void TearDown() override { azar::g_iEstado = iEstadoPrevio_; }

  void CrearTabla(const Ajustes& a) {
    ASSERT_EQ(poSer->oGenerador.CrearTabla(a.iPosibN, a.iPosibX, a.iPosibP), 1);
  }
  void GenerarGen(std::uint32_t g, std::uint32_t n, const Ajustes& a) {
    poSer->GenerarGen(g, n, a.iPosibIf, a.iPosibSet, a.iPosW, a.iPosX, a.iPosY, a.iPosZ, a.iPosIg, a.iPosMay,
                      a.iPosMen, a.iPosDif, a.iLongExpr, a.iPosibX, a.iPosibP, a.iPosibN);
  }
  void GenerarPrograma(std::uint8_t bAleatorio, std::uint32_t iCantidad, const Ajustes& a) {
    poSer->GenerarPrograma(bAleatorio, iCantidad, a.iPosibIf, a.iPosibSet, a.iPosW, a.iPosX, a.iPosY, a.iPosZ,
                           a.iPosIg, a.iPosMay, a.iPosMen, a.iPosDif, a.iLongExpr, a.iPosibX, a.iPosibP,
                           a.iPosibN);
  }
  void MarcarTodos() {
    for (auto& o : poSer->aGenes) o = GenMarca();
  }

  std::unique_ptr<SerVivo> poSer;
  std::unique_ptr<MejorSerVivo> poMejor;

 private:
  std::uint32_t iEstadoPrevio_ = 0;
};

// ------------------------------------------------------ Guardar / Restaurar

using GuardarRestaurarTest = SerVivoTest;

TEST_F(GuardarRestaurarTest, GuardarWithoutGenesCopiesNothing) {
  poMejor->aGenes[1] = GenMarca();
  poMejor->iNumGenes = 7;
  poSer->aGenes[1] = HacerGen('S', 'Y', '=', 'X', "x+1", 0, 1);
  poSer->iNumGenes = 0;
  EXPECT_EQ(poMejor->Guardar(*poSer), 0u);
  EXPECT_EQ(poMejor->iNumGenes, 0u);
  EXPECT_TRUE(MismosBytes(poMejor->aGenes[1], GenMarca()));
}

TEST_F(GuardarRestaurarTest, GuardarCountsTheExecutedGenesAndCopiesTheirFlags) {
  const Gen kGenes[] = {
      HacerGen('S', 'Y', '=', 'X', "x*2+1", 0, 1),
      HacerGen('I', 'W', '>', 'Y', "x+3", 4, 1),
      HacerGen('S', 'Z', '<', 'Y', "(x-2)/4", 2, 0),
      HacerGen('I', 'Z', '!', 'X', "x*5", 0, 1),
      HacerGen('I', 'X', '=', 'W', "((x))", 5, 0),
  };
  for (std::uint32_t g = 1; g <= 5; ++g) {
    poSer->aGenes[g] = kGenes[g - 1];
    poMejor->aGenes[g] = HacerGen('S', 'W', '=', 'W', "9-9-9-9-9-9-9-9-9", 1, 1);
  }
  poSer->aGenes[6] = HacerGen('S', 'Y', '=', 'Y', "x", 0, 1);  // beyond the count: not copied, not counted
  poMejor->aGenes[6] = GenMarca();
  poSer->iNumGenes = 5;

  EXPECT_EQ(poMejor->Guardar(*poSer), 3u);
  EXPECT_EQ(poMejor->iNumGenes, 5u);
  for (std::uint32_t g = 1; g <= 5; ++g) {
    SCOPED_TRACE(g);
    EXPECT_TRUE(MismoContenido(poMejor->aGenes[g], kGenes[g - 1]));
    EXPECT_EQ(poMejor->aGenes[g].bEjecutado, kGenes[g - 1].bEjecutado);
  }
  EXPECT_TRUE(MismosBytes(poMejor->aGenes[6], GenMarca()));
}

TEST_F(GuardarRestaurarTest, RestaurarCopiesTheContentAndClearsTheFlags) {
  const Gen kGuardados[] = {
      HacerGen('S', 'Y', '<', 'X', "x", 0, 1),
      HacerGen('I', 'W', '>', 'Y', "x+3", 3, 1),
      HacerGen('I', 'Z', '!', 'X', "x*5", 0, 0),
  };
  for (std::uint32_t g = 1; g <= 3; ++g) poMejor->aGenes[g] = kGuardados[g - 1];
  poMejor->iNumGenes = 3;

  MarcarTodos();
  poSer->aGenes[1] = HacerGen('S', 'X', '=', 'Z', "((1+2+3+4+5+6+7+8+9)*x)", 2, 1);  // longer text
  poSer->iNumGenes = 5;
  poSer->iNumCiclos = 1234;
  ASSERT_EQ(poSer->oGenerador.CrearTabla(30, 40, 30), 1);
  std::strcpy(poSer->oGenerador.sTemporal, "x-7");
  const GeneradorExpresion oGeneradorAntes = poSer->oGenerador;

  poMejor->Restaurar(*poSer);

  EXPECT_EQ(poSer->iNumGenes, 3u);
  for (std::uint32_t g = 1; g <= 3; ++g) {
    SCOPED_TRACE(g);
    EXPECT_TRUE(MismoContenido(poSer->aGenes[g], kGuardados[g - 1]));
    EXPECT_EQ(poSer->aGenes[g].bEjecutado, 0u);
  }
  for (std::uint32_t g = 4; g < kRanuras; ++g) {
    SCOPED_TRACE(g);
    EXPECT_TRUE(MismosBytes(poSer->aGenes[g], GenMarca()));
  }
  EXPECT_EQ(poSer->iNumCiclos, 1234u);
  EXPECT_EQ(std::memcmp(&poSer->oGenerador, &oGeneradorAntes, sizeof oGeneradorAntes), 0);
  // the saved best itself is left alone
  EXPECT_EQ(poMejor->aGenes[1].bEjecutado, 1u);
}

// The search restores only the gene an attempt changed: the candidate must
// come out as a full restore leaves it.
TEST_F(GuardarRestaurarTest, RestaurarOfOneChangedGeneGivesWhatAFullRestoreGives) {
  const Gen kGuardados[] = {
      HacerGen('S', 'Y', '<', 'X', "x", 0, 1),
      HacerGen('I', 'W', '>', 'Y', "x+3", 3, 1),
      HacerGen('I', 'Z', '!', 'X', "(x*5)", 0, 0),
      HacerGen('S', 'X', '=', 'W', "7/x", 1, 1),
  };
  for (std::uint32_t g = 1; g <= 4; ++g) poMejor->aGenes[g] = kGuardados[g - 1];
  poMejor->iNumGenes = 4;
  for (std::uint32_t iCambiado = 0; iCambiado <= 5; ++iCambiado) {
    SCOPED_TRACE(iCambiado);
    poMejor->Restaurar(*poSer);
    // An attempt: one gene changed, flags set by its runs, the count as it was.
    if (iCambiado >= 1) poSer->aGenes[iCambiado] = HacerGen('I', 'Z', '<', 'Y', "((1+2)*x)", 2, 1);
    for (std::uint32_t g = 1; g <= 4; ++g) poSer->aGenes[g].bEjecutado = 1;
    poMejor->Restaurar(*poSer, iCambiado);
    EXPECT_EQ(poSer->iNumGenes, 4u);
    for (std::uint32_t g = 1; g <= 4; ++g) {
      SCOPED_TRACE(g);
      EXPECT_TRUE(MismoContenido(poSer->aGenes[g], kGuardados[g - 1]));
      EXPECT_EQ(poSer->aGenes[g].bEjecutado, 0u);
    }
  }
  // A gene beyond the saved program is left as the attempt made it, as a
  // full restore leaves it.
  poMejor->iNumGenes = 0;
  poSer->aGenes[1] = HacerGen('S', 'W', '=', 'W', "x-x", 0, 1);
  poMejor->Restaurar(*poSer, 1);
  EXPECT_EQ(poSer->iNumGenes, 0u);
  EXPECT_TRUE(MismoContenido(poSer->aGenes[1], HacerGen('S', 'W', '=', 'W', "x-x", 0, 1)));
}

TEST_F(GuardarRestaurarTest, AFullProgramWithLongTextsSurvivesTheRoundTrip) {
  Ajustes a;
  a.iLongExpr = kMaxLongExpr;
  a.iPosibX = 20;
  a.iPosibN = 10;
  a.iPosibP = 70;
  CrearTabla(a);
  azar::g_iEstado = 99u;
  GenerarPrograma(0, kMaxGenes, a);
  ASSERT_EQ(poSer->iNumGenes, kMaxGenes);
  for (std::uint32_t g = 1; g <= kMaxGenes; g += 3) poSer->aGenes[g].bEjecutado = 1;
  auto poCopia = std::make_unique<SerVivo>();
  std::memcpy(poCopia->aGenes, poSer->aGenes, sizeof poCopia->aGenes);

  EXPECT_EQ(poMejor->Guardar(*poSer), 22u);
  MarcarTodos();
  poSer->iNumGenes = 1;
  poMejor->Restaurar(*poSer);
  EXPECT_EQ(poSer->iNumGenes, kMaxGenes);
  for (std::uint32_t g = 1; g <= kMaxGenes; ++g) {
    SCOPED_TRACE(g);
    EXPECT_TRUE(MismoContenido(poSer->aGenes[g], poCopia->aGenes[g]));
    EXPECT_EQ(poSer->aGenes[g].bEjecutado, 0u);
    EXPECT_EQ(poMejor->aGenes[g].bEjecutado, g % 3 == 1 ? 1u : 0u);
  }
}

// A text of every length, and one with no NUL in the whole array, over a
// destination whose old text is longer: the copy ends at the source's NUL,
// the last byte is always a NUL, and the flag is left alone.
TEST(CopiarContenidoTest, EveryTextLengthArrivesWhole) {
  for (std::size_t n = 0; n <= kTamExpresionGen; ++n) {
    SCOPED_TRACE(n);
    Gen oOrigen = GenMarca();
    // Every byte value but 0, which only the NUL has.
    for (std::size_t i = 0; i < kTamExpresionGen; ++i)
      oOrigen.sExpresion[i] = static_cast<char>(static_cast<unsigned char>((i * 37) % 255 + 1));
    if (n < kTamExpresionGen) oOrigen.sExpresion[n] = '\0';
    oOrigen.cTipo = 'I';
    oOrigen.cVariable = 'Z';
    oOrigen.cComparador = '<';
    oOrigen.cVarExpr = 'W';
    oOrigen.iSalto = 7;
    Gen oDestino = GenMarca();
    oDestino.bEjecutado = 1;
    CopiarContenido(oDestino, oOrigen);
    const std::size_t iLargo = std::min(n, kTamExpresionGen - 1);
    EXPECT_EQ(std::string(oDestino.sExpresion), std::string(oOrigen.sExpresion, iLargo));
    EXPECT_EQ(oDestino.sExpresion[kTamExpresionGen - 1], '\0');
    EXPECT_EQ(oDestino.bEjecutado, 1u);
    EXPECT_EQ(oDestino.cTipo, 'I');
    EXPECT_EQ(oDestino.cVariable, 'Z');
    EXPECT_EQ(oDestino.cComparador, '<');
    EXPECT_EQ(oDestino.cVarExpr, 'W');
    EXPECT_EQ(oDestino.iSalto, 7u);
  }
}

// --------------------------------------------------------------- Generation

using GenerarGenTest = SerVivoTest;

TEST_F(GenerarGenTest, TheDrawsOfOneGeneCheckedByHand) {
  Ajustes aBase;  // 50 / 25 each / L 9 / 40 30 30
  Ajustes aIf3 = aBase;  // the type draw of seed 15 gives exactly 3
  aIf3.iPosibIf = 3;
  Ajustes aIf2 = aBase;
  aIf2.iPosibIf = 2;
  Ajustes aW = aBase;
  aW.iPosW = 100;
  aW.iPosX = 0;
  aW.iPosY = 0;
  aW.iLongExpr = 1;
  aW.iPosibX = 50;
  aW.iPosibP = 0;
  aW.iPosibN = 50;
  struct Caso {
    int iLinea;
    Ajustes a;
    std::uint32_t g, n, iSemilla;
    Gen oEsperado;
    int iTiradas;
  };
  const Caso kCasos[] = {
      // 87->v88 "Z"; 5105->v6 "="; eleven expression draws and the tail; 30457->v58 "Y";
      // 7102->v3 jump; 28368%4=0
      {__LINE__, aBase, 2, 3, 15, HacerGen('I', 'Z', '=', 'Y', "8-5+9/4+1*3", 0), 21},
      {__LINE__, aIf3, 2, 3, 15, HacerGen('I', 'Z', '=', 'Y', "8-5+9/4+1*3", 0), 21},
      {__LINE__, aIf2, 2, 3, 15, HacerGen('S', 'Z', '=', 'Y', "8-5+9/4+1*3", 0), 21},
      // 130->v31 "X"; 13762->v63 "<"; ...; 21489->v90 "Z"; 18010->v11 jump;
      // 12930%4=2 is the gene itself, 6605%4=1
      {__LINE__, aBase, 2, 3, 28, HacerGen('I', 'X', '<', 'Z', "x/2*x+x*x+5", 1), 22},
      // both variables "W": no type draw; 29358%4=2
      {__LINE__, aW, 1, 3, 1, HacerGen('S', 'W', '<', 'W', "x-x", 2), 8},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    CrearTabla(c.a);
    poSer->aGenes[c.g] = GenMarca();
    poSer->aGenes[c.g].bEjecutado = 1;
    poSer->iNumGenes = 41;
    azar::g_iEstado = c.iSemilla;
    GenerarGen(c.g, c.n, c.a);
    const Gen& o = poSer->aGenes[c.g];
    EXPECT_TRUE(MismoContenido(o, c.oEsperado));
    EXPECT_EQ(o.bEjecutado, 0u);
    EXPECT_EQ(poSer->iNumGenes, 41u) << "a single gene leaves the count alone";
    Lcg oAzar{c.iSemilla};
    oAzar.Saltar(c.iTiradas);
    EXPECT_EQ(azar::g_iEstado, oAzar.s);
  }
}

TEST_F(GenerarGenTest, ATwoGeneProgramIsMadeGeneByGeneInOrder) {
  Ajustes a;
  a.iPosibIf = 100;
  a.iLongExpr = 1;
  a.iPosibX = 50;
  a.iPosibP = 0;
  a.iPosibN = 50;
  CrearTabla(a);
  MarcarTodos();
  azar::g_iEstado = 1;
  GenerarPrograma(0, 2, a);
  EXPECT_EQ(poSer->iNumGenes, 2u);
  // gene 1: 41 "X", 18467 "<", "x-x", 11478 "Z", 29358 jump, 26962%3=1 is itself, 24464%3=2
  EXPECT_TRUE(MismoContenido(poSer->aGenes[1], HacerGen('I', 'X', '<', 'Z', "x-x", 2)));
  // gene 2: 5705 "W", 28145 ">", 23281->"5" 9961 "-" 491->"6", 2995 "Z", 11942 jump, 4827%3=0
  EXPECT_TRUE(MismoContenido(poSer->aGenes[2], HacerGen('I', 'W', '>', 'Z', "5-6", 0)));
  EXPECT_EQ(poSer->aGenes[1].bEjecutado, 0u);
  EXPECT_EQ(poSer->aGenes[2].bEjecutado, 0u);
  EXPECT_TRUE(MismosBytes(poSer->aGenes[3], GenMarca()));
  Lcg oAzar{1};
  oAzar.Saltar(19);
  EXPECT_EQ(azar::g_iEstado, oAzar.s);
}

TEST_F(GenerarGenTest, AOneGeneProgramAlwaysEnds) {
  Ajustes a;
  a.iPosibIf = 100;
  CrearTabla(a);
  for (std::uint32_t iSemilla = 0; iSemilla < 500; ++iSemilla) {
    azar::g_iEstado = iSemilla * 7919u;
    GenerarPrograma(0, 1, a);
    ASSERT_EQ(poSer->iNumGenes, 1u);
    ASSERT_EQ(poSer->aGenes[1].iSalto, 0u) << iSemilla;
  }
}

TEST_F(GenerarGenTest, TheSharesGovernKindAndLetters) {
  struct Caso {
    int iLinea;
    Ajustes a;                  // iPosibIf to iPosDif
    const char* sVariables;     // letters that may appear
    const char* sComparadores;  // comparisons that may appear
    const char* sTipos;         // types that may appear
  };
  const Caso kCasos[] = {
      {__LINE__, {50, 50, 100, 0, 0, 0, 25, 25, 25, 25}, "W", "=><!", "S"},
      {__LINE__, {0, 100, 25, 25, 25, 25, 25, 25, 25, 25}, "WXYZ", "=><!", "S"},
      {__LINE__, {100, 0, 25, 25, 25, 25, 25, 25, 25, 25}, "WXYZ", "=><!", "SI"},
      // the last share of each group is never read
      {__LINE__, {50, 0, 30, 30, 40, 100, 50, 30, 20, 100}, "WXY", "=><", "SI"},
      {__LINE__, {50, 0, 50, 50, 50, 0, 100, 0, 0, 0}, "WX", "=", "SI"},
      {__LINE__, {50, 0, 10, 10, 10, 0, 10, 10, 10, 0}, "WXYZ", "=><!", "SI"},
      {__LINE__, {100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Z", "!", "S"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Ajustes& a = c.a;
    CrearTabla(a);
    std::string sVistasVar, sVistasComp, sVistosTipo;
    auto Anotar = [](std::string& s, char ch) {
      if (s.find(ch) == std::string::npos) s += ch;
    };
    for (std::uint32_t iSemilla = 0; iSemilla < 40; ++iSemilla) {
      azar::g_iEstado = iSemilla * 104729u + 3u;
      GenerarPrograma(0, 30, a);
      for (std::uint32_t g = 1; g <= 30; ++g) {
        const Gen& o = poSer->aGenes[g];
        ASSERT_NE(std::strchr(c.sVariables, o.cVariable), nullptr) << o.cVariable;
        ASSERT_NE(std::strchr(c.sVariables, o.cVarExpr), nullptr) << o.cVarExpr;
        ASSERT_NE(std::strchr(c.sComparadores, o.cComparador), nullptr) << o.cComparador;
        ASSERT_NE(std::strchr(c.sTipos, o.cTipo), nullptr) << o.cTipo;
        Anotar(sVistasVar, o.cVariable);
        Anotar(sVistasVar, o.cVarExpr);
        Anotar(sVistasComp, o.cComparador);
        Anotar(sVistosTipo, o.cTipo);
        if (o.cTipo == 'I') {
          ASSERT_NE(o.cVariable, o.cVarExpr);
        }
        if (c.a.iPosibIf == 100) {
          ASSERT_EQ(o.cTipo == 'I', o.cVariable != o.cVarExpr);
        }
      }
    }
    // every letter that may appear did appear
    EXPECT_EQ(sVistasVar.size(), std::strlen(c.sVariables));
    EXPECT_EQ(sVistasComp.size(), std::strlen(c.sComparadores));
    EXPECT_EQ(sVistosTipo.size(), std::strlen(c.sTipos));
  }
}

// A whole program takes its letters from a table of every percentage draw,
// a single gene from the shares' thresholds: the two give the same genes
// from the same draws, at each threshold's edge too, and the table follows
// the shares when they change between programs.
TEST_F(GenerarGenTest, AProgramIsTheGenesThatGenerarGenMakesOneByOne) {
  struct Caso {
    int iLinea;
    std::uint32_t iPosW, iPosX, iPosY, iPosIg, iPosMay, iPosMen;
  };
  const Caso kCasos[] = {
      {__LINE__, 25, 25, 25, 25, 25, 25}, {__LINE__, 1, 98, 1, 99, 0, 1},
      {__LINE__, 30, 0, 40, 0, 100, 0},   {__LINE__, 0, 0, 0, 0, 0, 0},
      {__LINE__, 100, 0, 0, 50, 50, 0},   {__LINE__, 25, 25, 25, 25, 25, 25},
  };
  auto poUno = std::make_unique<SerVivo>();
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    const Ajustes a = Cuotas(c.iPosW, c.iPosX, c.iPosY, c.iPosIg, c.iPosMay, c.iPosMen);
    CrearTabla(a);
    ASSERT_EQ(poUno->oGenerador.CrearTabla(a.iPosibN, a.iPosibX, a.iPosibP), 1);
    for (std::uint32_t iSemilla = 1; iSemilla <= 30; ++iSemilla) {
      const std::uint32_t n = 1 + iSemilla % 20;
      azar::g_iEstado = iSemilla * 40503u;
      GenerarPrograma(0, n, a);
      const std::uint32_t iEstadoPrograma = azar::g_iEstado;
      azar::g_iEstado = iSemilla * 40503u;
      for (std::uint32_t g = 1; g <= n; ++g)
        poUno->GenerarGen(g, n, a.iPosibIf, a.iPosibSet, a.iPosW, a.iPosX, a.iPosY, a.iPosZ, a.iPosIg,
                          a.iPosMay, a.iPosMen, a.iPosDif, a.iLongExpr, a.iPosibX, a.iPosibP, a.iPosibN);
      ASSERT_EQ(azar::g_iEstado, iEstadoPrograma);
      for (std::uint32_t g = 1; g <= n; ++g) {
        SCOPED_TRACE(g);
        ASSERT_TRUE(MismoContenido(poSer->aGenes[g], poUno->aGenes[g]));
      }
    }
  }
}

// Generation readies the codes of genes 2 on itself: each one as Pendiente
// and Cerrar leave it from the gene's fields, byte for byte, every other
// code as it was. The shares make a gene's variable the one the gene
// before assigns often and seldom, and every kind of final step appear.
TEST_F(GenerarGenTest, GenerationReadiesEachCodeAsPendienteAndCerrarWould) {
  struct Caso {
    int iLinea;
    std::uint32_t iPosibIf, iPosW, iPosX, iPosY, iPosIg, iPosMay, iPosMen;
    std::uint32_t iMaxGenes;
  };
  const Caso kCasos[] = {
      {__LINE__, 30, 25, 25, 25, 25, 25, 25, 21}, {__LINE__, 0, 25, 25, 25, 25, 25, 25, 21},
      {__LINE__, 100, 25, 25, 25, 25, 25, 25, 21}, {__LINE__, 50, 0, 100, 0, 0, 100, 0, 66},
      {__LINE__, 70, 90, 5, 5, 0, 0, 100, 66},     {__LINE__, 60, 10, 10, 10, 10, 10, 10, 3},
  };
  auto poEsperado = std::make_unique<SerVivo>();
  std::uint32_t iVistos[kNumPasos] = {};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Ajustes a = Cuotas(c.iPosW, c.iPosX, c.iPosY, c.iPosIg, c.iPosMay, c.iPosMen);
    a.iPosibIf = c.iPosibIf;
    CrearTabla(a);
    for (std::uint32_t iSemilla = 1; iSemilla <= 60; ++iSemilla) {
      SCOPED_TRACE(iSemilla);
      // Codes of the program before, compiled or not, and then junk.
      if (iSemilla % 4 == 0) std::memset(static_cast<void*>(poSer->aCodigos), 0x5A, sizeof poSer->aCodigos);
      poSer->bLeerTexto = static_cast<std::uint8_t>(iSemilla % 3 != 0);
      std::memcpy(poEsperado->aCodigos, poSer->aCodigos, sizeof poSer->aCodigos);
      azar::g_iEstado = iSemilla * 2654435761u;
      const std::uint32_t n = 1 + iSemilla % c.iMaxGenes;
      GenerarPrograma(0, n, a);
      std::memcpy(poEsperado->aGenes, poSer->aGenes, sizeof poSer->aGenes);
      poEsperado->iNumGenes = n;
      for (std::uint32_t j = 2; j <= n; ++j) {
        poEsperado->aCodigos[j].Pendiente(poSer->bLeerTexto);
        poEsperado->Cerrar(j);
      }
      for (std::uint32_t j = 0; j < kRanuras; ++j) {
        SCOPED_TRACE(j);
        const Codigo& o = poSer->aCodigos[j];
        const Codigo& e = poEsperado->aCodigos[j];
        ASSERT_EQ(o.iRanuraX, e.iRanuraX);
        ASSERT_EQ(o.iFin, e.iFin);
        ASSERT_EQ(o.bFuenteValida, e.bFuenteValida);
        ASSERT_EQ(std::memcmp(o.sFuente, e.sFuente, sizeof o.sFuente), 0);
        ASSERT_EQ(std::memcmp(o.aPasos, e.aPasos, sizeof o.aPasos), 0)
            << "final step " << static_cast<int>(o.aPasos[o.iFin].eTipo) << " vs "
            << static_cast<int>(e.aPasos[e.iFin].eTipo);
        if (j >= 2 && j <= n) ++iVistos[static_cast<int>(o.aPasos[1].eTipo)];
      }
      // The next program starts from these codes, some of them compiled.
      if (iSemilla % 5 == 0) poSer->Compilar();
    }
  }
  for (const Paso e : {Paso::Asignar, Paso::AsignarSigue, Paso::SiIgual, Paso::SiDistinto,
                       Paso::SiMenor, Paso::SiMayor})
    EXPECT_GT(iVistos[static_cast<int>(e)], 0u) << static_cast<int>(e);
}

TEST_F(GenerarGenTest, NoGeneJumpsToItselfOrBeyondTheProgram) {
  Ajustes a;
  a.iPosibIf = 100;
  CrearTabla(a);
  std::uint32_t iMaxVisto = 0;
  for (std::uint32_t n = 1; n <= kMaxGenes; ++n) {
    for (std::uint32_t iSemilla = 0; iSemilla < 6; ++iSemilla) {
      azar::g_iEstado = n * 1000u + iSemilla;
      GenerarPrograma(0, n, a);
      ASSERT_EQ(poSer->iNumGenes, n);
      for (std::uint32_t g = 1; g <= n; ++g) {
        ASSERT_NE(poSer->aGenes[g].iSalto, g) << "gene " << g << " of " << n;
        ASSERT_LE(poSer->aGenes[g].iSalto, n) << "gene " << g << " of " << n;
        if (poSer->aGenes[g].iSalto > iMaxVisto) iMaxVisto = poSer->aGenes[g].iSalto;
      }
    }
  }
  EXPECT_EQ(iMaxVisto, kMaxGenes);
}

// A run of each program with X = fX: the same result bits and, in all the
// runs so far, the same genes marked.
::testing::AssertionResult MismaCorrida(SerVivo& a, SerVivo& b, float fX) {
  const auto iA = std::bit_cast<std::uint32_t>(a.Ejecutar(fX));
  const auto iB = std::bit_cast<std::uint32_t>(b.Ejecutar(fX));
  if (iA != iB) return ::testing::AssertionFailure() << "X = " << fX << ": results " << iA << " and " << iB;
  for (std::uint32_t g = 1; g <= a.iNumGenes; ++g)
    if (a.aGenes[g].bEjecutado != b.aGenes[g].bEjecutado)
      return ::testing::AssertionFailure() << "X = " << fX << ": gene " << g << " marked in one run alone";
  return ::testing::AssertionSuccess();
}

// The genes that a program's generation has just written are taken as
// changed without their texts being read: the runs then give the values and
// marks that reading them gives, also when a new text is the very one its
// gene compiled last (every third program repeats the one before).
TEST_F(GenerarGenTest, NewGenesTakenUnreadRunAsWhenTheirTextsAreRead) {
  Ajustes a;
  a.iPosibIf = 60;
  CrearTabla(a);
  auto poLeido = std::make_unique<SerVivo>();
  poSer->iNumCiclos = poLeido->iNumCiclos = 60;
  const float aX[] = {-3.0f, 0.0f, 0.5f, 2.0f, 7.0f};
  std::uint32_t iEstado = 0;
  for (std::uint32_t iSemilla = 1; iSemilla <= 300; ++iSemilla) {
    SCOPED_TRACE(iSemilla);
    if (iSemilla % 3 != 0) iEstado = iSemilla * 2654435761u;
    azar::g_iEstado = iEstado;
    GenerarPrograma(0, 2 + iSemilla % 19, a);
    std::memcpy(poLeido->aGenes, poSer->aGenes, sizeof poSer->aGenes);
    poLeido->iNumGenes = poSer->iNumGenes;
    poSer->CompilarGenerado(0);
    poLeido->Compilar();
    // A gene's first visit reads its text, the second compiles it, the third
    // runs its steps.
    for (int iVuelta = 0; iVuelta < 3; ++iVuelta)
      for (const float fX : aX) ASSERT_TRUE(MismaCorrida(*poSer, *poLeido, fX));
  }
}

// Phases 4 and 5 take one gene back from the best and change one, then
// prepare and close those alone: the runs give the values and marks that a
// whole compile gives, for every gene taken back or changed (the first, the
// last, the same one twice, a gene next to the one before), by whole new
// genes and by mutations.
TEST_F(GenerarGenTest, PreparingTheTwoChangedGenesRunsAsAWholeCompile) {
  Ajustes a;
  a.iPosibIf = 60;
  CrearTabla(a);
  auto poEntero = std::make_unique<SerVivo>();
  poSer->iNumCiclos = poEntero->iNumCiclos = 60;
  poSer->bLeerTexto = poEntero->bLeerTexto = 0;
  const float aX[] = {-3.0f, 0.0f, 0.5f, 2.0f, 7.0f};
  for (std::uint32_t iSemilla = 1; iSemilla <= 60; ++iSemilla) {
    SCOPED_TRACE(iSemilla);
    azar::g_iEstado = iSemilla * 2654435761u;
    const std::uint32_t n = 2 + iSemilla % 19;
    GenerarPrograma(0, n, a);
    Gen aMejor[kRanuras];
    std::memcpy(aMejor, poSer->aGenes, sizeof aMejor);
    poSer->Compilar();
    std::uint32_t iCambiado = 0;
    for (std::uint32_t iIntento = 0; iIntento < 40; ++iIntento) {
      SCOPED_TRACE(iIntento);
      const std::uint32_t iRestaurado = iCambiado;
      if (iRestaurado != 0) poSer->aGenes[iRestaurado] = aMejor[iRestaurado];
      iCambiado = 1 + azar::Tirar() % n;
      if (iIntento % 2 == 0)
        GenerarGen(iCambiado, n, a);
      else
        poSer->MutarGen(iCambiado, n, a.iLongExpr, a.iPosibX, a.iPosibP, a.iPosibN);
      std::memcpy(poEntero->aGenes, poSer->aGenes, sizeof poSer->aGenes);
      poEntero->iNumGenes = poSer->iNumGenes;
      poSer->CompilarCambios(iRestaurado, iCambiado);
      poEntero->Compilar();
      // The first visit of a changed gene compiles it, the second runs it.
      for (int iVuelta = 0; iVuelta < 2; ++iVuelta)
        for (const float fX : aX) ASSERT_TRUE(MismaCorrida(*poSer, *poEntero, fX));
    }
  }
}

TEST_F(GenerarGenTest, ACountOfZeroWritesNothingAndDrawsNothing) {
  Ajustes a;
  CrearTabla(a);
  MarcarTodos();
  poSer->iNumGenes = 5;
  azar::g_iEstado = 31337u;
  GenerarPrograma(0, 0, a);
  EXPECT_EQ(poSer->iNumGenes, 0u);
  EXPECT_EQ(azar::g_iEstado, 31337u);
  for (std::uint32_t g = 0; g < kRanuras; ++g) {
    SCOPED_TRACE(g);
    EXPECT_TRUE(MismosBytes(poSer->aGenes[g], GenMarca()));
  }
}

TEST_F(GenerarGenTest, ARandomCountLiesBetweenOneAndTheOneAskedFor) {
  Ajustes a;
  CrearTabla(a);
  bool bVistoUno = false, bVistoMax = false;
  for (std::uint32_t iSemilla = 0; iSemilla < 3000; ++iSemilla) {
    SCOPED_TRACE(iSemilla);
    MarcarTodos();
    azar::g_iEstado = iSemilla;
    Lcg oAzar{iSemilla};
    const std::uint32_t iEsperada = 1 + oAzar.Tirar() % 65u;
    GenerarPrograma(1, 65, a);
    ASSERT_EQ(poSer->iNumGenes, iEsperada);
    ASSERT_EQ(poSer->aGenes[iEsperada].bEjecutado, 0u);
    ASSERT_TRUE(MismosBytes(poSer->aGenes[iEsperada + 1], GenMarca()));
    bVistoUno |= iEsperada == 1;
    bVistoMax |= iEsperada == 65;
  }
  EXPECT_TRUE(bVistoUno && bVistoMax);
}

// ------------------------------------------------------------ Gene mutation

class MutarGenTest : public SerVivoTest {
 protected:
  void SetUp() override {
    SerVivoTest::SetUp();
    CrearTabla(aAjustes);
    poSer->aGenes[1] = HacerGen('S', 'Y', '<', 'X', "x*2", 0, 1);
    poSer->iNumGenes = 2;
  }
  // Gene 2 of the two-gene program, then one mutation from the given seed.
  void Mutar(const Gen& oGen, std::uint32_t iSemilla) {
    poSer->aGenes[2] = oGen;
    azar::g_iEstado = iSemilla;
    poSer->MutarGen(2, 2, aAjustes.iLongExpr, aAjustes.iPosibX, aAjustes.iPosibP, aAjustes.iPosibN);
  }
  void OtrosSinTocar() {
    EXPECT_TRUE(MismoContenido(poSer->aGenes[1], HacerGen('S', 'Y', '<', 'X', "x*2", 0)));
    EXPECT_EQ(poSer->aGenes[1].bEjecutado, 1u);
    EXPECT_EQ(poSer->iNumGenes, 2u);
  }

  Ajustes aAjustes;
};

char LetraPorCuartos(std::uint32_t v, const char* sLetras) { return sLetras[(v - 1) / 25]; }

// The gene expected after a change of the given kind (all but the new
// expression), with the draws taken from oAzar after the kind's own draw.
Gen CambioEsperado(Gen o, std::uint32_t iClase, std::uint32_t g, std::uint32_t n, Lcg& oAzar) {
  o.bEjecutado = 0;
  char c;
  switch (iClase) {
    case 0:
      o.cTipo = o.cTipo == 'I' ? 'S' : 'I';
      break;
    case 1:
      do c = LetraPorCuartos(oAzar.Porcentaje(), "WXYZ");
      while (c == o.cVariable);
      o.cVariable = c;
      break;
    case 3:
      do c = LetraPorCuartos(oAzar.Porcentaje(), "WXYZ");
      while (c == o.cVarExpr);
      o.cVarExpr = c;
      break;
    case 4: {
      std::uint32_t r;
      do r = oAzar.Tirar() % (n + 1);
      while (r == o.iSalto && r == g);
      o.iSalto = r;
      break;
    }
    case 5:
      do c = LetraPorCuartos(oAzar.Porcentaje(), "=><!");
      while (c == o.cComparador);
      o.cComparador = c;
      break;
  }
  return o;
}

TEST_F(MutarGenTest, EachKindChangesItsFieldWithTheExpectedDraws) {
  struct Caso {
    int iLinea;
    Gen oAntes;
    std::uint32_t iModulo;  // 6 for a jump, 4 for an assignment
  };
  const Caso kCasos[] = {
      {__LINE__, HacerGen('I', 'W', '>', 'Y', "x+3", 0, 1), 6},
      {__LINE__, HacerGen('I', 'Z', '!', 'X', "(x-1)*2", 2, 1), 6},
      {__LINE__, HacerGen('I', 'X', '=', 'W', "7", 1, 1), 6},
      {__LINE__, HacerGen('S', 'Y', '<', 'X', "x+3", 1, 1), 4},
      {__LINE__, HacerGen('S', 'W', '=', 'W', "x/x", 0, 1), 4},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    for (std::uint32_t iClase = 0; iClase < c.iModulo; ++iClase) {
      SCOPED_TRACE(iClase);
      Semillas oSemillas{c.iModulo, iClase};
      for (int iVez = 0; iVez < 40; ++iVez) {
        const std::uint32_t iSemilla = oSemillas.Siguiente();
        Mutar(c.oAntes, iSemilla);
        const Gen& o = poSer->aGenes[2];
        ASSERT_EQ(o.bEjecutado, 0u);
        OtrosSinTocar();
        Lcg oAzar{iSemilla};
        oAzar.Tirar();
        if (iClase == 2) {
          // a fresh expression; everything else as it was
          Gen oEsperado = c.oAntes;
          std::strcpy(oEsperado.sExpresion, poSer->oGenerador.sTemporal);
          ASSERT_TRUE(MismoContenido(o, oEsperado));
          const std::size_t iLargo = std::strlen(o.sExpresion);
          ASSERT_GE(iLargo, 11u);
          ASSERT_LE(iLargo, 51u);
          continue;
        }
        const Gen oEsperado = CambioEsperado(c.oAntes, iClase, 2, 2, oAzar);
        ASSERT_TRUE(MismoContenido(o, oEsperado)) << "seed " << iSemilla;
        ASSERT_EQ(azar::g_iEstado, oAzar.s) << "seed " << iSemilla;
        if (iClase != 4) {
          ASSERT_FALSE(MismoContenido(o, c.oAntes)) << "seed " << iSemilla;
        }
      }
    }
  }
}

TEST_F(MutarGenTest, KindTwoSpendsTheDrawsOfANewExpression) {
  aAjustes.iPosibX = 60;
  aAjustes.iPosibN = 40;
  aAjustes.iPosibP = 0;
  CrearTabla(aAjustes);
  for (const Gen& oAntes : {HacerGen('I', 'W', '>', 'Y', "x+3", 0, 1), HacerGen('S', 'Y', '<', 'X', "x+3", 1, 1)}) {
    const std::uint32_t iModulo = oAntes.cTipo == 'I' ? 6 : 4;
    const std::uint32_t iSemilla = Semillas{iModulo, 2}.Siguiente();
    Mutar(oAntes, iSemilla);
    const std::string sTexto(poSer->aGenes[2].sExpresion);
    ASSERT_EQ(sTexto.size(), 11u) << sTexto;
    for (std::size_t i = 0; i < sTexto.size(); ++i)
      EXPECT_NE(std::strchr(i % 2 == 0 ? "x123456789" : "+-*/", sTexto[i]), nullptr) << sTexto;
    // the kind, then sixteen draws: three per term of five terms and the tail
    Lcg oAzar{iSemilla};
    oAzar.Saltar(17);
    EXPECT_EQ(azar::g_iEstado, oAzar.s);
  }
}

TEST_F(MutarGenTest, KindZeroTurnsAJumpIntoAnAssignmentAndBack) {
  const Gen oSalto = HacerGen('I', 'Z', '<', 'W', "(x+1)/3", 1, 1);
  Mutar(oSalto, Semillas{6, 0}.Siguiente());
  const Gen oAsignacion = poSer->aGenes[2];
  EXPECT_EQ(oAsignacion.cTipo, 'S');
  EXPECT_EQ(oAsignacion.cComparador, '<');
  EXPECT_EQ(oAsignacion.iSalto, 1u);

  Mutar(oAsignacion, Semillas{4, 0}.Siguiente());
  EXPECT_TRUE(MismoContenido(poSer->aGenes[2], oSalto));
  EXPECT_EQ(poSer->aGenes[2].bEjecutado, 0u);
}

TEST_F(MutarGenTest, KindOneGivesTheOtherThreeLetters) {
  const Gen oAntes = HacerGen('I', 'W', '>', 'Y', "x+3", 0, 1);
  std::string sVistas;
  Semillas oSemillas{6, 1};
  for (int iVez = 0; iVez < 300; ++iVez) {
    Mutar(oAntes, oSemillas.Siguiente());
    const char c = poSer->aGenes[2].cVariable;
    ASSERT_NE(c, 'W');
    if (sVistas.find(c) == std::string::npos) sVistas += c;
  }
  EXPECT_EQ(sVistas.size(), 3u) << sVistas;
}

TEST_F(MutarGenTest, ANewJumpTargetOfASecondGene) {
  struct Caso {
    int iLinea;
    std::uint32_t iSaltoAntes;
    int aMinimo[3];  // least share in 1000 of targets 0, 1, 2
    int aMaximo[3];
  };
  const Caso kCasos[] = {
      {__LINE__, 0, {280, 280, 280}, {390, 390, 390}},
      {__LINE__, 2, {430, 430, 0}, {570, 570, 0}},  // a gene that jumps to itself must move
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    int aVeces[3] = {0, 0, 0};
    const int kVeces = 3000;
    Semillas oSemillas{6, 4};
    for (int iVez = 0; iVez < kVeces; ++iVez) {
      Mutar(HacerGen('I', 'X', '>', 'Y', "x+1", c.iSaltoAntes, 1), oSemillas.Siguiente());
      const std::uint32_t iSalto = poSer->aGenes[2].iSalto;
      ASSERT_LE(iSalto, 2u);
      ++aVeces[iSalto];
    }
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      EXPECT_GE(aVeces[t] * 1000 / kVeces, c.aMinimo[t]);
      EXPECT_LE(aVeces[t] * 1000 / kVeces, c.aMaximo[t]);
    }
  }
}

TEST_F(MutarGenTest, AnAssignmentNeverChangesItsComparatorOrJump) {
  const Gen oAntes = HacerGen('S', 'Y', '>', 'X', "x+3", 1, 1);
  int iVueltoSalto = 0;  // kind 0, one call in four
  for (std::uint32_t iSemilla = 0; iSemilla < 2000; ++iSemilla) {
    Mutar(oAntes, iSemilla * 48271u);
    const Gen& o = poSer->aGenes[2];
    ASSERT_EQ(o.cComparador, '>');
    ASSERT_EQ(o.iSalto, 1u);
    iVueltoSalto += o.cTipo == 'I';
  }
  EXPECT_GT(iVueltoSalto, 400);
  EXPECT_LT(iVueltoSalto, 600);
}

}  // namespace
