// The C-like listing of a candidate program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "candidates/Gen.h"
#include "candidates/SerVivo.h"
#include "tests/apoyo/Ayuda.h"

namespace {

using ayuda::HacerGen;

// These tests check the text that SerVivo::Listar writes for a candidate: a fixed head, one
// numbered line per gene and a fixed tail. Each test fills poSer->aGenes from index 1, sets
// iNumGenes to the count, and then lists, since that count decides how many slots are printed.
// Expected texts are compared whole, so a changed space or newline fails. The later tests pass a
// size smaller than the buffer behind it and look for '#' filler that was overwritten past that
// size.
const char kCabeza[] = "float fSerVivo(float X)\n{\nfloat W=0, Y=0, Z=0;\n";
const char kCola[] = "return Y;\n}\n";

class ListadoTest : public ::testing::Test {
 protected:
  void SetUp() override { poSer = std::make_unique<SerVivo>(); }

  // Lists into a buffer full of garbage, so that a missing terminator shows.
  std::string Listar() {
    // strnlen stops at the buffer's end, so without a terminator iLargo equals the size and the
    // check below fails. That check is not fatal, and building the string from an explicit length
    // keeps the read in bounds even then.
    std::vector<char> aBuffer(kTamListado, '#');
    poSer->Listar(aBuffer.data(), aBuffer.size());
    const std::size_t iLargo = strnlen(aBuffer.data(), aBuffer.size());
    EXPECT_LT(iLargo, aBuffer.size()) << "listing without a terminator";
    return std::string(aBuffer.data(), iLargo);
  }

  // The four genes of the example listing; gene 3 carries a comparison and a
  // target that an assignment does not show.
  void CuatroGenes() {
    // The arguments run: kind, variable, comparison, the letter that replaces x, expression, jump
    // target. Gene 3 has 'Y' and "(x-2)/4", so its line reads "3: Z = (Y-2)/4;".
    poSer->aGenes[1] = HacerGen('S', 'Y', '=', 'X', "x*2+1", 0, 1);
    poSer->aGenes[2] = HacerGen('I', 'W', '>', 'Y', "x+3", 4, 1);
    poSer->aGenes[3] = HacerGen('S', 'Z', '<', 'Y', "(x-2)/4", 2, 1);
    poSer->aGenes[4] = HacerGen('I', 'Z', '!', 'X', "x*5", 0, 1);
    poSer->iNumGenes = 4;
  }

  std::unique_ptr<SerVivo> poSer;
};

const char kCuatroGenes[] =
    "float fSerVivo(float X)\n"
    "{\n"
    "float W=0, Y=0, Z=0;\n"
    "1: Y = X*2+1;\n"
    "2: if( W > Y+3 ) goto 4;\n"
    "3: Z = (Y-2)/4;\n"
    "4: if( Z ! X*5 ) goto 0;\n"
    "return Y;\n"
    "}\n";

TEST_F(ListadoTest, AFourGeneExampleIsListedByteForByte) {
  CuatroGenes();
  EXPECT_EQ(Listar(), kCuatroGenes);
}

TEST_F(ListadoTest, ExecutedFlagsDoNotChangeTheListing) {
  const std::uint8_t kMarcas[][4] = {{1, 1, 1, 1}, {0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0}};
  CuatroGenes();
  for (const auto& aMarcas : kMarcas) {
    // Genes count from 1 but the flags from 0, hence g - 1. The same genes are listed four times,
    // so a listing that altered them would also show up here.
    for (int g = 1; g <= 4; ++g) poSer->aGenes[g].bEjecutado = aMarcas[g - 1];
    EXPECT_EQ(Listar(), kCuatroGenes);
  }
}

TEST_F(ListadoTest, NoGenesGiveOnlyTheHeadAndTheTail) {
  poSer->aGenes[1] = HacerGen('S', 'Y', '=', 'X', "x", 0, 1);  // beyond the count: not listed
  poSer->iNumGenes = 0;
  EXPECT_EQ(Listar(), std::string(kCabeza) + kCola);
}

TEST_F(ListadoTest, AGeneLineShowsItsKindVariablesAndJump) {
  // iLinea holds the source line of the row, which SCOPED_TRACE prints on a failure to tell which
  // case broke.
  struct Caso {
    int iLinea;
    char cTipo, cVariable, cComparador, cVarExpr;
    const char* sExpresion;
    std::uint32_t iSalto;
    const char* sLinea;
  };
  const Caso kCasos[] = {
      {__LINE__, 'I', 'Y', '=', 'X', "x+1", 3, "1: if( Y = X+1 ) goto 3;\n"},
      {__LINE__, 'I', 'Y', '!', 'X', "x+1", 3, "1: if( Y ! X+1 ) goto 3;\n"},
      {__LINE__, 'I', 'X', '<', 'W', "x", 0, "1: if( X < W ) goto 0;\n"},
      {__LINE__, 'S', 'W', '>', 'Z', "x+X*2-(X/x)", 1, "1: W = Z+Z*2-(Z/Z);\n"},  // both cases of the letter
      {__LINE__, 'S', 'Y', '=', 'X', "((x+9)*(x-1))", 0, "1: Y = ((X+9)*(X-1));\n"},
      {__LINE__, 'I', 'Z', '>', 'Y', "(((1)))", 1, "1: if( Z > (((1))) ) goto 1;\n"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    poSer->aGenes[1] =
        HacerGen(c.cTipo, c.cVariable, c.cComparador, c.cVarExpr, c.sExpresion, c.iSalto, 1);
    poSer->iNumGenes = 1;
    EXPECT_EQ(Listar(), std::string(kCabeza) + c.sLinea + kCola);
    EXPECT_STREQ(poSer->aGenes[1].sExpresion, c.sExpresion) << "listing must not touch the gene";
  }
}

// Gene 10 puts two digits both in its own number and in its target, while genes 1 to 9 show that
// single digits get no padding.
TEST_F(ListadoTest, TwoDigitNumbersHaveNoLeadingZerosOrSpaces) {
  std::string sEsperado = kCabeza;
  for (std::uint32_t g = 1; g <= 12; ++g) {
    if (g == 10) {
      poSer->aGenes[g] = HacerGen('I', 'X', '>', 'Z', "x-1", 12, 1);
      sEsperado += "10: if( X > Z-1 ) goto 12;\n";
    } else {
      poSer->aGenes[g] = HacerGen('S', 'Y', '=', 'Y', "x+1", 0, 1);
      sEsperado += std::to_string(g) + ": Y = Y+1;\n";
    }
  }
  poSer->iNumGenes = 12;
  sEsperado += kCola;
  EXPECT_EQ(Listar(), sEsperado);
}

// The longest listing: every gene a conditional jump with a two-digit target
// and a 129-character expression, the longest that a length limit of 87 lets
// the generator write (43 terms, then 20 "(" opened by the last one).
class ListadoMasLargoTest : public ListadoTest {
 protected:
  void SetUp() override {
    // The base SetUp creates poSer, so it must run before the genes are filled in.
    ListadoTest::SetUp();
    std::string sTexto;
    for (int i = 0; i < 43; ++i) sTexto += "x+";
    sTexto += std::string(20, '(') + "x*x" + std::string(20, ')');
    // 43 times "x+" is 86 characters, then 20 + 3 + 20 for the brackets and "x*x" make 129.
    ASSERT_EQ(sTexto.size(), 129u);
    std::string sEnW = sTexto;
    for (char& c : sEnW)
      if (c == 'x') c = 'W';

    sEsperado = kCabeza;
    for (std::uint32_t g = 1; g <= kMaxGenes; ++g) {
      // Both targets have two digits, so line lengths differ only by the gene number: 152
      // characters for genes 1 to 9, 153 from 10 on. Gene 66 takes 65, so no gene jumps to itself.
      const std::uint32_t iSalto = g == 66 ? 65 : 66;
      poSer->aGenes[g] = HacerGen('I', 'Z', '<', 'W', sTexto.c_str(), iSalto, 0);
      sEsperado += std::to_string(g) + ": if( Z < " + sEnW + " ) goto " + std::to_string(iSalto) + ";\n";
    }
    poSer->iNumGenes = kMaxGenes;
    sEsperado += kCola;
  }

  std::string sEsperado;
};

TEST_F(ListadoMasLargoTest, FitsWholeInTheListingBuffer) {
  // head 47, nine genes of 152 and 57 of 153 characters, tail 12
  ASSERT_EQ(sEsperado.size(), 47u + 9u * 152u + 57u * 153u + 12u);
  // The extra 1 is the terminator, which the length does not count.
  ASSERT_LE(sEsperado.size() + 1, kTamListado);

  const std::size_t kGuarda = 64;
  std::vector<char> aBuffer(kTamListado + kGuarda, '#');
  poSer->Listar(aBuffer.data(), kTamListado);
  // This must stay fatal: it proves the terminator lies within the buffer, and the next line
  // builds a string that relies on it.
  ASSERT_EQ(strnlen(aBuffer.data(), kTamListado), sEsperado.size());
  EXPECT_EQ(std::string(aBuffer.data()), sEsperado);
  for (std::size_t i = kTamListado; i < aBuffer.size(); ++i) ASSERT_EQ(aBuffer[i], '#') << "at " << i;

  // the default size is the same buffer
  std::vector<char> aOtro(kTamListado, '#');
  poSer->Listar(aOtro.data());
  EXPECT_EQ(std::string(aOtro.data(), strnlen(aOtro.data(), aOtro.size())), sEsperado);
}

TEST_F(ListadoMasLargoTest, AShortBufferNeverOverflows) {
  const std::size_t kGuarda = 256;
  // The sizes sit around the edges of the text: the first line ends after 24 characters and the
  // head after 47. The last size holds every character but leaves no room for the terminator, and
  // with 0 not even a terminator may be written.
  const std::size_t kTamanos[] = {0, 1, 2, 23, 24, 25, 47, 48, 200, 4500, sEsperado.size() - 1, sEsperado.size()};
  for (std::size_t iTam : kTamanos) {
    SCOPED_TRACE(iTam);
    std::vector<char> aBuffer(iTam + kGuarda, '#');
    poSer->Listar(aBuffer.data(), iTam);
    for (std::size_t i = iTam; i < aBuffer.size(); ++i) ASSERT_EQ(aBuffer[i], '#') << "at " << i;
  }
}

TEST_F(ListadoTest, AShortBufferWithFewGenesNeverOverflowsEither) {
  CuatroGenes();
  const std::size_t iTotal = std::strlen(kCuatroGenes) + 1;
  // Every size from 0 to the exact fit is tried, so a cut can fall at any character of the text.
  // Only the bytes past iTam are checked here, not what a cut listing contains.
  for (std::size_t iTam = 0; iTam <= iTotal; ++iTam) {
    SCOPED_TRACE(iTam);
    std::vector<char> aBuffer(iTam + 32, '#');
    poSer->Listar(aBuffer.data(), iTam);
    for (std::size_t i = iTam; i < aBuffer.size(); ++i) ASSERT_EQ(aBuffer[i], '#') << "at " << i;
  }
  // with room for the terminator the whole text is there
  std::vector<char> aJusto(iTotal, '#');
  poSer->Listar(aJusto.data(), iTotal);
  EXPECT_STREQ(aJusto.data(), kCuatroGenes);
}

}  // namespace
