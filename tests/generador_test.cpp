// The symbol table, random expression texts and their point mutation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "candidates/Azar.h"
#include "candidates/GeneradorExpresion.h"
#include "execution/Expresion.h"
#include "tests/apoyo/Lcg.h"

namespace {

using lcg::Lcg;

// Every text of Generar ends within this many characters of sTemporal.
constexpr std::size_t kLimpiados = 130;

// The digit range starts at 1 because the symbol table holds no "0"; upper-case "X" does not count
// as an operand here either.
bool EsOperando(char c) { return c == 'x' || (c >= '1' && c <= '9'); }
bool EsParentesis(char c) { return c == '(' || c == ')'; }
bool EsOperador(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

std::string Repetir(const std::string& sTrozo, int iVeces) {
  std::string s;
  for (int i = 0; i < iVeces; ++i) s += sTrozo;
  return s;
}

// azar::g_iEstado is one global state shared by all draws, so each test saves it before its body
// and puts it back afterwards. Tests can then set any seed without changing what a later test
// draws.
class GeneradorTest : public ::testing::Test {
 protected:
  void SetUp() override { iEstadoPrevio_ = azar::g_iEstado; }
  void TearDown() override { azar::g_iEstado = iEstadoPrevio_; }

  // The order is digits, variable, parentheses, while Generar takes length, variable, parentheses,
  // digits and Mutar takes variable, digits. A failed ASSERT here leaves this helper but does not
  // stop the test that called it.
  void Crear(std::uint32_t iN, std::uint32_t iX, std::uint32_t iP) {
    ASSERT_EQ(oGen.CrearTabla(iN, iX, iP), 1);
  }
  // Clears the whole buffer first, so nothing of an earlier, longer text stays behind the new
  // terminator. The text and its terminator must fit in sTemporal.
  void Cargar(const char* sTexto) {
    std::memset(oGen.sTemporal, 0, sizeof oGen.sTemporal);
    std::strcpy(oGen.sTemporal, sTexto);
  }

  GeneradorExpresion oGen{};

 private:
  std::uint32_t iEstadoPrevio_ = 0;
};

// ---------------------------------------------------------------- CrearTabla

TEST_F(GeneradorTest, CrearTablaFillsVariableDigitsAndParentheses) {
  // iLinea takes __LINE__, so that SCOPED_TRACE names the failing row of the table rather than the
  // loop that runs it.
  struct Caso {
    int iLinea;
    std::uint32_t iN, iX, iP;
    std::string sEsperada;
  };
  const Caso kCasos[] = {
      {__LINE__, 30, 40, 30,
       std::string(40, 'x') + "123456789123456789123456789123" + Repetir("()", 15)},
      // odd share of parentheses: one "(" more than ")"
      {__LINE__, 39, 30, 31,
       std::string(30, 'x') + "123456789123456789123456789123456789123" + Repetir("()", 15) + "("},
      // ten digits: "1" twice
      {__LINE__, 10, 45, 45, std::string(45, 'x') + "1234567891" + Repetir("()", 22) + "("},
      {__LINE__, 0, 100, 0, std::string(100, 'x')},
      {__LINE__, 100, 0, 0, Repetir("123456789", 11) + "1"},
      {__LINE__, 0, 0, 100, Repetir("()", 50)},
      {__LINE__, 1, 0, 99, "1" + Repetir("()", 49) + "("},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    // The "#" filling makes a cell that CrearTabla skips visible in the comparison, the
    // terminator's cell included.
    std::memset(oGen.sSimbolos, '#', sizeof oGen.sSimbolos);
    azar::g_iEstado = 777u;
    EXPECT_EQ(oGen.CrearTabla(c.iN, c.iX, c.iP), 1);
    EXPECT_EQ(std::string(oGen.sSimbolos, kNumSimbolos), c.sEsperada);
    EXPECT_EQ(oGen.sSimbolos[kNumSimbolos], '\0');
    EXPECT_EQ(azar::g_iEstado, 777u) << "the table is built without draws";
  }
}

// 31 parentheses make 15 pairs and one left over, which goes to "(": 16 against 15. Each
// comparison adds 0 or 1 to its count.
TEST_F(GeneradorTest, CrearTablaSplitsAnOddParenthesisCount) {
  Crear(39, 30, 31);
  int iAbre = 0, iCierra = 0;
  for (int i = 0; i < kNumSimbolos; ++i) {
    iAbre += oGen.sSimbolos[i] == '(';
    iCierra += oGen.sSimbolos[i] == ')';
  }
  EXPECT_EQ(iAbre, 16);
  EXPECT_EQ(iCierra, 15);
}

TEST_F(GeneradorTest, CrearTablaRefusesSumsOtherThanAHundredAndLeavesTheTable) {
  struct Caso {
    int iLinea;
    std::uint32_t iN, iX, iP;
  };
  const Caso kCasos[] = {
      {__LINE__, 30, 40, 31}, {__LINE__, 30, 40, 29}, {__LINE__, 0, 0, 0},
      {__LINE__, 100, 1, 0},  {__LINE__, 0, 0, 101},
  };
  // A valid table has to stand before the refused calls; otherwise an unchanged table would prove
  // little. The copy covers the whole array, so a lost terminator would show as well.
  Crear(10, 10, 80);
  char sAntes[sizeof oGen.sSimbolos];
  std::memcpy(sAntes, oGen.sSimbolos, sizeof sAntes);
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    EXPECT_EQ(oGen.CrearTabla(c.iN, c.iX, c.iP), -1);
    EXPECT_EQ(std::memcmp(sAntes, oGen.sSimbolos, sizeof sAntes), 0);
  }
}

// ------------------------------------------------------------------- Generar

// What one text says about itself, gathered while it is replayed.
struct Recuento {
  std::size_t iOperandos = 0;
  std::size_t iOperadores = 0;
  std::size_t iAperturas = 0;     // "(" in the whole text
  int iMaxAbiertos = 0;           // open at once
  std::size_t iSegundas = 0;      // operands drawn again from the operand part
};

// Walks a generated text from its start and checks each character against
// the draw that must have written it, consuming those draws from oAzar.
::testing::AssertionResult Reproducir(const char* sTexto, const char* sTabla, std::uint32_t iK,
                                      std::uint32_t iL, Lcg& oAzar, Recuento& r) {
  const std::string sVisto(sTexto);
  std::size_t i = 0;
  int n = 0;
  // Each turn replays one term: a run of "(", an operand, perhaps one ")", and an operator. The
  // length is compared only between terms, so a term that starts at iL is still written whole.
  // With iL 9, "2*x+(1+x-x/7)" has terms starting at 0, 2, 4, 7 and 9; the next start, 11, is past
  // 9 and gets the tail.
  for (;;) {
    if (i > iL) {
      // Tail: one operand drawn from the operand part, then every ")" still open.
      if (!EsOperando(sTexto[i]))
        return ::testing::AssertionFailure() << sVisto << ": no tail operand at " << i;
      // The table keeps "x" and the digits in its first iK cells, before the parentheses, so a
      // remainder by iK can give nothing but an operand. With 40 "x" and 30 digits, 2995 % 70 = 55
      // is the sixteenth digit cell, "7".
      if (sTabla[oAzar.Tirar() % iK] != sTexto[i])
        return ::testing::AssertionFailure() << sVisto << ": tail operand at " << i;
      ++r.iOperandos;
      ++i;
      for (int k = 0; k < n; ++k, ++i)
        if (sTexto[i] != ')') return ::testing::AssertionFailure() << sVisto << ": short closing run";
      if (sTexto[i] != '\0') return ::testing::AssertionFailure() << sVisto << ": text goes on after the tail";
      return ::testing::AssertionSuccess();
    }
    while (sTexto[i] == '(') {
      // A drawn ")" opens just as "(" does, which is why this asks for either parenthesis. The
      // draw that ends the run is not taken here but below, as the operand's draw.
      if (!EsParentesis(sTabla[oAzar.Tirar() % 100]))
        return ::testing::AssertionFailure() << sVisto << ": \"(\" at " << i << " without a parenthesis draw";
      if (n == kMaxAbiertos) return ::testing::AssertionFailure() << sVisto << ": more than 20 open";
      ++n;
      ++i;
      ++r.iAperturas;
      if (n > r.iMaxAbiertos) r.iMaxAbiertos = n;
    }
    // This draw ended the run of "(". It is either the operand itself or, with kMaxAbiertos
    // already open, a parenthesis that cannot open; then a second draw from the operand part
    // supplies the symbol.
    char cSimbolo = sTabla[oAzar.Tirar() % 100];
    if (EsParentesis(cSimbolo)) {
      if (n < kMaxAbiertos)
        return ::testing::AssertionFailure() << sVisto << ": parenthesis draw at " << i << " did not open";
      cSimbolo = sTabla[oAzar.Tirar() % iK];
      ++r.iSegundas;
    }
    if (cSimbolo != sTexto[i] || !EsOperando(sTexto[i]))
      return ::testing::AssertionFailure() << sVisto << ": operand at " << i;
    ++r.iOperandos;
    ++i;
    // The draw stands before the test of n because it is spent even when nothing is open. With the
    // two conditions swapped, the draw would be skipped at n = 0 and every later comparison would
    // be off by one draw.
    const bool bCierra = sTabla[oAzar.Tirar() % 100] == ')' && n > 0;
    if (bCierra != (sTexto[i] == ')'))
      return ::testing::AssertionFailure() << sVisto << ": closing draw disagrees at " << i;
    if (bCierra) {
      --n;
      ++i;
    }
    // A term has no way to end without its operator, so the text always needs the tail operand
    // after the last one.
    if (sTexto[i] != "+-*/"[oAzar.Tirar() % 4])
      return ::testing::AssertionFailure() << sVisto << ": operator at " << i;
    ++r.iOperadores;
    ++i;
  }
}

TEST_F(GeneradorTest, GenerarFollowsTheGrammarAndSpendsTheExpectedDraws) {
  struct Caso {
    int iLinea;
    std::uint32_t iN, iX, iP, iL;
  };
  const Caso kCasos[] = {
      {__LINE__, 30, 40, 30, 9},  {__LINE__, 30, 40, 30, 0},  {__LINE__, 30, 40, 30, 1},
      {__LINE__, 30, 40, 30, 27}, {__LINE__, 30, 40, 30, 86}, {__LINE__, 30, 40, 30, 87},
      {__LINE__, 9, 1, 90, 9},    {__LINE__, 9, 1, 90, 87},   {__LINE__, 0, 1, 99, 9},
      {__LINE__, 0, 1, 99, 87},   {__LINE__, 100, 0, 0, 10},  {__LINE__, 0, 100, 0, 0},
      {__LINE__, 50, 0, 50, 1},   {__LINE__, 0, 50, 50, 40},  {__LINE__, 1, 0, 99, 30},
      {__LINE__, 9, 0, 91, 87},   {__LINE__, 25, 25, 50, 87},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Crear(c.iN, c.iX, c.iP);
    const std::uint32_t iK = c.iX + c.iN;
    const std::size_t iMitad = c.iL / 2;
    int iMaxAbiertos = 0;
    std::size_t iSegundas = 0;
    for (std::uint32_t iSemilla = 1; iSemilla <= 400; ++iSemilla) {
      SCOPED_TRACE(iSemilla);
      // The multiplication wraps at 32 bits and spreads the small consecutive seeds over the whole
      // range of states.
      const std::uint32_t iEstado = iSemilla * 2654435761u;
      std::memset(oGen.sTemporal, '#', sizeof oGen.sTemporal);
      azar::g_iEstado = iEstado;
      oGen.Generar(c.iL, c.iX, c.iP, c.iN);

      const std::size_t iLargo = strnlen(oGen.sTemporal, kLimpiados);
      // This has to stop the test before the std::string below is built, since that constructor
      // reads on until it finds a terminator.
      ASSERT_LT(iLargo, kLimpiados) << "no terminator among the first 130 characters";
      const std::string sTexto(oGen.sTemporal);

      // Starts from the same state Generar started from, so the replay meets the same draws in the
      // same order; equal end states then show that none was added or left out.
      Lcg oAzar{iEstado};
      Recuento r;
      ASSERT_TRUE(Reproducir(oGen.sTemporal, oGen.sSimbolos, iK, c.iL, oAzar, r));
      ASSERT_EQ(azar::g_iEstado, oAzar.s) << sTexto << ": draws left over or missing";

      // Without parentheses there are iMitad + 1 terms of two characters and a tail: iL 9 gives 5
      // * 2 + 1 = 11. Up to twenty pairs add 40 more. For iL 87 the upper bound is 129, which
      // leaves the terminator inside kLimpiados.
      EXPECT_GE(iLargo, 2 * iMitad + 3) << sTexto;
      EXPECT_LE(iLargo, 2 * iMitad + 43) << sTexto;
      EXPECT_GE(r.iOperandos, 2u) << sTexto;
      EXPECT_LE(r.iOperandos, iMitad + 2) << sTexto;
      EXPECT_EQ(r.iOperadores + 1, r.iOperandos) << sTexto;
      // A term closes at most one pair, so each pair closed again costs at least four characters,
      // as in "(x)+". That allows iL / 4 of them besides the twenty that may be open at the end.
      EXPECT_LE(r.iAperturas, 20 + c.iL / 4) << sTexto;
      EXPECT_EQ(sTexto.find('0'), std::string::npos) << sTexto;
      // A new program's genes are run without normalising their texts.
      char sNormalizado[kTamTemporal];
      // The extra character is the terminator, which Normalizar needs because it gets no length.
      std::memcpy(sNormalizado, oGen.sTemporal, iLargo + 1);
      Expresion::Normalizar(sNormalizado);
      EXPECT_EQ(std::string(sNormalizado), sTexto);
      if (c.iX == 0) {
        EXPECT_EQ(sTexto.find('x'), std::string::npos) << sTexto;
      }
      if (c.iN == 0) {
        EXPECT_EQ(sTexto.find_first_of("123456789"), std::string::npos) << sTexto;
      }
      if (c.iP == 0) {
        EXPECT_EQ(iLargo, 2 * iMitad + 3) << sTexto;
        EXPECT_EQ(sTexto.find_first_of("()"), std::string::npos) << sTexto;
      }
      if (c.iL <= 1) {
        EXPECT_EQ(r.iOperadores, 1u) << sTexto;
      }
      // After twenty "(" the first operand and operator already reach position 22, past iL, so the
      // tail follows at once: 20 + 1 + 1 + 1 + 20 = 43. If the first term closes a pair, the
      // closing run is one shorter and the sum stays the same.
      if (c.iL < 22 && sTexto.compare(0, 20, std::string(20, '(')) == 0) {
        EXPECT_EQ(iLargo, 43u) << sTexto;
        EXPECT_EQ(r.iOperadores, 1u) << sTexto;
      }
      if (r.iMaxAbiertos > iMaxAbiertos) iMaxAbiertos = r.iMaxAbiertos;
      iSegundas += r.iSegundas;
    }
    if (c.iP >= 90) {
      // Rows rich in parentheses must have reached the cap and its second draw.
      EXPECT_EQ(iMaxAbiertos, kMaxAbiertos);
      EXPECT_GT(iSegundas, 0u);
    }
  }
}

TEST_F(GeneradorTest, GenerarTracesCheckedByHand) {
  struct Caso {
    int iLinea;
    std::uint32_t iN, iX, iP, iL, iSemilla;
    std::string sEsperado;
    // The draws the text must cost. The first row has four terms of three draws, one of four
    // because it opens a parenthesis, and one draw for the tail: 17.
    int iTiradas;
  };
  const Caso kCasos[] = {
      // 41->"2" 67 noclose 6334%4=2 "*" | 0->x 69 "+" | 78->"(" 58->"1" 62 "+" | 5->x 45 "-" |
      // 27->x 61 491%4=3 "/" | tail 2995%70=55->"7", one ")"
      {__LINE__, 30, 40, 30, 9, 1, "2*x+(1+x-x/7)", 17},
      // 84->"(" 25->x 92 "/" | 87 is ")" yet opens, 35->x 71->")" closes "/" | 36->x 75->")" "*" |
      // tail 28717%70=17->x
      {__LINE__, 30, 40, 30, 9, 14, "(x/(x)/x)*x", 12},
      // twenty parenthesis draws, then 26890->"(" with 20 open: 21054%10=4->"4",
      // 5225->")" closes, 11777%4=1 "-", tail 29853%10=3->"3", nineteen ")"
      {__LINE__, 9, 1, 90, 9, 12, std::string(20, '(') + "4)-3" + std::string(19, ')'), 25},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Crear(c.iN, c.iX, c.iP);
    azar::g_iEstado = c.iSemilla;
    oGen.Generar(c.iL, c.iX, c.iP, c.iN);
    EXPECT_EQ(std::string(oGen.sTemporal), c.sEsperado);
    Lcg oAzar{c.iSemilla};
    for (int i = 0; i < c.iTiradas; ++i) oAzar.Tirar();
    EXPECT_EQ(azar::g_iEstado, oAzar.s);
  }
}

TEST_F(GeneradorTest, GenerarWithoutParenthesesAlwaysGivesTheShortestLength) {
  struct Caso {
    int iLinea;
    std::uint32_t iL;
    std::size_t iLargo;
  };
  // An odd iL gives the same length as the even one below it, since terms start at even positions
  // here: 86 and 87 both end at 2 * 43 + 3 = 89.
  const Caso kCasos[] = {
      {__LINE__, 0, 3},   {__LINE__, 1, 3},   {__LINE__, 2, 5},   {__LINE__, 9, 11},
      {__LINE__, 10, 13}, {__LINE__, 86, 89}, {__LINE__, 87, 89},
  };
  Crear(40, 60, 0);
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    for (std::uint32_t iSemilla = 0; iSemilla < 200; ++iSemilla) {
      azar::g_iEstado = iSemilla * 40503u + 7u;
      // Copies the state before Generar moves it on.
      Lcg oAzar{azar::g_iEstado};
      oGen.Generar(c.iL, 60, 0, 40);
      const std::string sTexto(oGen.sTemporal);
      ASSERT_EQ(sTexto.size(), c.iLargo) << sTexto;
      for (std::size_t i = 0; i < sTexto.size(); ++i)
        ASSERT_TRUE(i % 2 == 0 ? EsOperando(sTexto[i]) : EsOperador(sTexto[i])) << sTexto;
      // three draws per term, one for the tail
      const std::size_t iTerminos = c.iLargo / 2;
      // The closing draw is spent although this table has no parentheses, which makes three per
      // term. A text of 11 characters has 5 terms and costs 16 draws.
      for (std::size_t i = 0; i < 3 * iTerminos + 1; ++i) oAzar.Tirar();
      ASSERT_EQ(azar::g_iEstado, oAzar.s) << sTexto;
    }
  }
}

TEST_F(GeneradorTest, GenerarDoesNotReadTheParenthesisPercentage) {
  Crear(30, 40, 30);
  // The share of parentheses comes from the table made above, so even 12345 must leave the text
  // and its draws as they are.
  for (std::uint32_t iP : {0u, 30u, 99u, 12345u}) {
    SCOPED_TRACE(iP);
    azar::g_iEstado = 4242u;
    oGen.Generar(9, 40, iP, 30);
    Lcg oAzar{4242u};
    Recuento r;
    EXPECT_TRUE(Reproducir(oGen.sTemporal, oGen.sSimbolos, 70, 9, oAzar, r));
    EXPECT_EQ(azar::g_iEstado, oAzar.s);
  }
}

using GeneradorDeathTest = GeneradorTest;

TEST_F(GeneradorDeathTest, GenerarOutsideItsLimitsAbortsWithAMessage) {
  // In this style the child process runs the test binary again from its start, so SetUp and the
  // lines before the EXPECT_DEATH are repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  {
    GeneradorExpresion oSinTabla{};
    // The pattern "." matches any one character: the process must end with some message, whatever
    // its words.
    EXPECT_DEATH(oSinTabla.Generar(9, 40, 30, 30), ".");
  }
  Crear(0, 0, 100);
  EXPECT_DEATH(oGen.Generar(9, 0, 100, 0), ".");  // empty operand part
  Crear(30, 40, 30);
  // By the upper bound used above, 88 would allow 2 * 44 + 43 = 131 characters, more than
  // kLimpiados.
  EXPECT_DEATH(oGen.Generar(88, 40, 30, 30), ".");
  EXPECT_DEATH(oGen.Generar(9, 71, 30, 30), ".");  // operand part beyond the table
}

TEST_F(GeneradorDeathTest, MutarWithoutATableAbortsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GeneradorExpresion oSinTabla{};
  std::strcpy(oSinTabla.sTemporal, "1+x");
  // No seed is set, so the abort is expected whichever symbol would be picked, even the "x" that
  // needs no new one.
  EXPECT_DEATH(oSinTabla.Mutar(40, 30), ".");
}

// --------------------------------------------------------------------- Mutar

TEST_F(GeneradorTest, MutarTracesCheckedByHand) {
  struct Caso {
    int iLinea;
    std::uint32_t iN, iX, iP, iSemilla;
    const char* sAntes;
    const char* sDespues;
    int iTiradas;
  };
  const Caso kCasos[] = {
      {__LINE__, 30, 40, 30, 1, "x+x", "x+x", 1},              // 41%3=2: the variable stays
      {__LINE__, 30, 40, 30, 6, "x+x", "x-x", 2},              // 58%3=1, 6673%4=1
      {__LINE__, 30, 40, 30, 14, "(x+7)", "(x/7)", 4},         // 84%5=4 ")", 27125%5=0 "(", then "+"
      {__LINE__, 30, 40, 30, 16, "(x+7)", "(x+4)", 4},         // two parentheses, "7", 27002%70=52
      {__LINE__, 30, 40, 30, 8, "(x+7)", "(x+7)", 3},          // two parentheses, then the "x"
      {__LINE__, 30, 40, 30, 19, "((7))*2-x", "((9))*2-x", 4}, // 100%9=1, 15331%9=4, 209%9=2, 888%70=48
      {__LINE__, 30, 40, 30, 3, "((7))*2-x", "((7))*2-x", 3},  // "*" drawn as "*" again: no second try
      {__LINE__, 30, 40, 30, 803, "7-7", "7-x", 4},            // "7" drawn twice before "x"
      {__LINE__, 9, 0, 91, 9, "(3*5)", "(3*7)", 4},            // "5" drawn twice before "7"
      {__LINE__, 30, 40, 30, 1, "X+X", "X+X", 1},              // upper case stays as well, no draw
      {__LINE__, 30, 40, 30, 6, "X+X", "X-X", 2},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Crear(c.iN, c.iX, c.iP);
    Cargar(c.sAntes);
    azar::g_iEstado = c.iSemilla;
    oGen.Mutar(c.iX, c.iN);
    EXPECT_STREQ(oGen.sTemporal, c.sDespues);
    Lcg oAzar{c.iSemilla};
    for (int i = 0; i < c.iTiradas; ++i) oAzar.Tirar();
    EXPECT_EQ(azar::g_iEstado, oAzar.s);
  }
}

// The expected outcome of one point mutation, drawn from a copy of the source.
std::string MutacionEsperada(std::string sTexto, const char* sTabla, std::uint32_t iK, Lcg& oAzar) {
  std::size_t p;
  // Parentheses are drawn again until another symbol comes up. The text must hold one: an empty
  // text would divide by zero and "()" would loop for ever. Texts from Generar have at least two
  // operands.
  do p = oAzar.Tirar() % sTexto.size();
  while (EsParentesis(sTexto[p]));
  const char c = sTexto[p];
  if (EsOperador(c)) {
    // The same operator may come up again and is then kept, so a mutation can leave the text
    // unchanged. An "x" enters neither branch and costs no further draw.
    sTexto[p] = "+-*/"[oAzar.Tirar() % 4];
  } else if (c >= '1' && c <= '9') {
    char d;
    // Unlike an operator, a digit is drawn again until it differs, and it may turn into "x". This
    // ends only if the operand part holds some other symbol, as it does in the rows of the test
    // below.
    do d = sTabla[oAzar.Tirar() % iK];
    while (d == c);
    sTexto[p] = d;
  }
  return sTexto;
}

TEST_F(GeneradorTest, MutarKeepsLengthAndParenthesesAndChangesOneSymbol) {
  struct Caso {
    int iLinea;
    std::uint32_t iN, iX, iP, iL;
  };
  const Caso kCasos[] = {
      {__LINE__, 30, 40, 30, 9},  {__LINE__, 30, 40, 30, 87}, {__LINE__, 9, 0, 91, 27},
      {__LINE__, 0, 50, 50, 27},  {__LINE__, 90, 10, 0, 40},  {__LINE__, 10, 1, 89, 60},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Crear(c.iN, c.iX, c.iP);
    const std::uint32_t iK = c.iX + c.iN;
    int iDigitosCambiados = 0;
    for (std::uint32_t iSemilla = 1; iSemilla <= 400; ++iSemilla) {
      azar::g_iEstado = iSemilla * 2246822519u;
      oGen.Generar(c.iL, c.iX, c.iP, c.iN);
      const std::string sAntes(oGen.sTemporal);
      SCOPED_TRACE(sAntes);

      // Generar has moved the state on, so the mutation's draws start here and not at the seed.
      const std::uint32_t iEstado = azar::g_iEstado;
      Lcg oAzar{iEstado};
      const std::string sEsperado = MutacionEsperada(sAntes, oGen.sSimbolos, iK, oAzar);
      oGen.Mutar(c.iX, c.iN);
      const std::string sDespues(oGen.sTemporal);
      ASSERT_EQ(sDespues, sEsperado);
      ASSERT_EQ(azar::g_iEstado, oAzar.s);

      ASSERT_EQ(sDespues.size(), sAntes.size());
      int iCambios = 0;
      for (std::size_t i = 0; i < sAntes.size(); ++i) {
        if (sAntes[i] == sDespues[i]) continue;
        ++iCambios;
        EXPECT_NE(sAntes[i], 'x');
        EXPECT_FALSE(EsParentesis(sAntes[i]) || EsParentesis(sDespues[i]));
        // An operator may become only an operator and an operand only an operand, which keeps the
        // text a valid expression.
        EXPECT_EQ(EsOperador(sAntes[i]), EsOperador(sDespues[i]));
        if (c.iX == 0) {
          EXPECT_NE(sDespues[i], 'x');
        }
        iDigitosCambiados += sAntes[i] != 'x' && !EsOperador(sAntes[i]);
      }
      EXPECT_LE(iCambios, 1);
    }
    // Guards against a test that passes because no digit was ever picked; with a table of "x"
    // alone there is none to change.
    if (c.iN > 0) {
      EXPECT_GT(iDigitosCambiados, 0);
    } else {
      EXPECT_EQ(iDigitosCambiados, 0);
    }
  }
}

TEST_F(GeneradorTest, MutarLeavesAloneWhatCannotChange) {
  struct Caso {
    int iLinea;
    std::uint32_t iN, iX, iP;
    const char* sTexto;
  };
  // In these rows the redraw loops of MutacionEsperada would not end, so the expected text is
  // given directly. That the test finishes at all shows that Mutar gives up by itself.
  const Caso kCasos[] = {
      {__LINE__, 30, 40, 30, ""},
      {__LINE__, 30, 40, 30, "()"},
      {__LINE__, 30, 40, 30, "((()))"},
      {__LINE__, 1, 0, 99, "1"},      // the only operand symbol is the digit itself
      {__LINE__, 1, 0, 99, "(1)"},
      {__LINE__, 1, 0, 99, "((1))"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    Crear(c.iN, c.iX, c.iP);
    for (std::uint32_t iSemilla = 0; iSemilla < 50; ++iSemilla) {
      Cargar(c.sTexto);
      azar::g_iEstado = iSemilla;
      oGen.Mutar(c.iX, c.iN);
      ASSERT_STREQ(oGen.sTemporal, c.sTexto);
    }
  }
}

TEST_F(GeneradorTest, MutarWithASingleDigitChangesOnlyOperators) {
  Crear(1, 0, 99);
  for (std::uint32_t iSemilla = 0; iSemilla < 200; ++iSemilla) {
    // Loaded anew for each seed, so that changes do not pile up. The operators stand at positions
    // 2 and 5; the other five characters must stay, as "1" is the one operand symbol of this
    // table.
    Cargar("(1+1)*1");
    azar::g_iEstado = iSemilla;
    oGen.Mutar(0, 1);
    const std::string s(oGen.sTemporal);
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s.substr(0, 2), "(1");
    EXPECT_EQ(s.substr(3, 2), "1)");
    EXPECT_EQ(s[6], '1');
    EXPECT_TRUE(EsOperador(s[2]) && EsOperador(s[5])) << s;
  }
}

}  // namespace
