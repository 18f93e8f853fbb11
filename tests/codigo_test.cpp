// The steps a run executes for a gene: the exact list each expression text
// translates to, so that any change to how steps are chosen and merged shows
// here, and the final step each kind of gene ends with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "execution/Codigo.h"
#include "execution/Expresion.h"

namespace {

#define TAZEL12_NOMBRE_PASO(n) #n,
const char* const kNombresPaso[] = {TAZEL12_PASOS(TAZEL12_NOMBRE_PASO)};
#undef TAZEL12_NOMBRE_PASO

// "Name a=.. b=.. k=..", the fields that are not zero.
std::string Describir(const PasoCodigo& p) {
  std::string s = kNombresPaso[static_cast<int>(p.eTipo)];
  char a[48];
  if (p.a) s += (std::snprintf(a, sizeof a, " a=%d", p.a), a);
  if (p.b) s += (std::snprintf(a, sizeof a, " b=%d", p.b), a);
  if (p.c) s += (std::snprintf(a, sizeof a, " c=%d", p.c), a);
  if (p.fValor != 0.0f) s += (std::snprintf(a, sizeof a, " k=%g", static_cast<double>(p.fValor)), a);
  return s;
}

// The steps before the final one, as the first visit of a gene makes them.
std::string Pasos(const char* sTexto) {
  char s[kTamFuente];
  std::strcpy(s, sTexto);
  Expresion::Normalizar(s);
  auto pCodigo = std::make_unique<Codigo>();
  Codigo& oCodigo = *pCodigo;
  oCodigo.Compilar(s);
  std::string r;
  for (int i = 0; i < oCodigo.iFin; ++i) r += (i ? ", " : "") + Describir(oCodigo.aPasos[i]);
  return r;
}

TEST(CodigoTest, ExpressionTextsTranslateToTheseSteps) {
  struct Caso {
    int iLinea;
    const char* sTexto;
    const char* sPasos;
  };
  const Caso kCasos[] = {
      // One step for the whole expression.
      {__LINE__, "x", "SoloX"},
      {__LINE__, "7", "Resultado k=7"},
      {__LINE__, "(9+1)*2", "Resultado k=20"},
      {__LINE__, "x+1", "SumaXK k=1"},
      {__LINE__, "1+x", "SumaXK k=1"},
      {__LINE__, "x-1", "RestaXK k=1"},
      {__LINE__, "1-x", "RestaKX k=1"},
      {__LINE__, "x*3", "MulXK k=3"},
      {__LINE__, "3*x", "MulXK k=3"},
      {__LINE__, "x/2", "DivXK k=2"},
      {__LINE__, "2/x", "DivKX k=2"},
      {__LINE__, "x/0", "Falla"},
      {__LINE__, "0/x", "DivKX"},
      {__LINE__, "x+x", "SumaXX"},
      {__LINE__, "x-x", "RestaXX"},
      {__LINE__, "x*x", "MulXX"},
      {__LINE__, "x/x", "DivXX"},
      {__LINE__, "x+y", "SumaXK"},
      // Chains and products: a product starts from its first two factors.
      {__LINE__, "y", "CargaFinK"},  // y is 0 in a run
      {__LINE__, "x*x*x", "ProductoXX, MulFinX"},
      {__LINE__, "x/2/3", "CargaX, DivK k=2, DivFinK k=3"},
      {__LINE__, "x*2*3", "ProductoXK k=2, MulFinK k=3"},
      // Rows of two terms are summed in float; a term of two factors, x or a
      // constant, folds into the step that ends it.
      {__LINE__, "x*x+1", "PrimeroFXX, SumaFinFK k=1"},
      {__LINE__, "1-x*x", "PrimeroFK k=1, RestaFinFXX"},
      {__LINE__, "x*3+x*2", "PrimeroFXK k=3, SumaFinFXK k=2"},
      {__LINE__, "x/3+x", "CargaX, DivK k=3, PrimeroF, SumaFinFX"},
      {__LINE__, "x+x/3", "PrimeroFX, CargaX, DivK k=3, SumaFinF"},
      // Rows of more terms are summed in double, the last step rounding.
      {__LINE__, "x-1-x", "PrimeroX, RestaK k=1, RestaFinX"},
      {__LINE__, "x+1+x", "PrimeroX, SumaK k=1, SumaFinX"},
      {__LINE__, "x+x+x", "PrimeroX, SumaX, SumaFinX"},
      {__LINE__, "x*2+x*3-x", "ProductoXK k=2, PrimeroM, ProductoXK k=3, SumaM, RestaFinX"},
      // Each group's row ends by storing it in its slot (c), read back later; a
      // constant group is folded.
      {__LINE__, "(x+1)*(x-1)", "PrimeroFX, RestaFinFK k=1, PrimeroFX, SumaFinFK c=1 k=1, ProductoFinRR a=1"},
      {__LINE__, "(x+1)/x", "PrimeroFX, SumaFinFK k=1, CargaR, DivFinX"},
      {__LINE__, "x/(x-1)", "PrimeroFX, RestaFinFK k=1, CargaX, DivFinR"},
      {__LINE__, "(x*x)-(x/3)", "CargaX, DivFinK k=3, ProductoFinXX c=1, PrimeroFR a=1, RestaFinFR"},
      // A term after "^" adds nothing: only its divisors are checked.
      {__LINE__, "x^2", "PrimeroX, Redondeo"},
      {__LINE__, "2^x", "PrimeroK k=2, Redondeo"},
      {__LINE__, "x^2/x", "PrimeroX, ComprobarX, Redondeo"},
      {__LINE__, "x^(x-1)/x", "PrimeroFX, RestaFinFK k=1, PrimeroX, ComprobarX, Redondeo"},
      {__LINE__, "x-2^(x)/x", "CargaFinX, PrimeroX, RestaK k=2, ComprobarX, Redondeo"},
      // A group that no operand reads is still computed; a chain within a product.
      {__LINE__, "1(x)", "CargaFinX, Resultado k=1"},
      {__LINE__, "x/(x-x)*2", "PrimeroFX, RestaFinFX, CargaX, DivR, Mul1FinK k=2"},
      {__LINE__, "2*x/x", "ProductoKX k=2, DivX, TerminoM"},
      {__LINE__, "(x+1)*2*x", "PrimeroFX, SumaFinFK k=1, ProductoRK k=2, MulFinX"},
      // Constant factors that lead a term are multiplied and divided once,
      // when compiling, in the order a run would.
      {__LINE__, "2*3*x", "ProductoFinKX k=6"},
      {__LINE__, "1/3*x", "ProductoFinKX k=0.333333"},
      {__LINE__, "2*3/x", "CargaK k=2, Mul1K k=3, DivX, TerminoM"},  // p and c both wait for x
      {__LINE__, "2*3*4/x", "CargaK k=6, Mul1K k=4, DivX, TerminoM"},
      {__LINE__, "2/4/x", "CargaK k=0.5, DivFinX"},
      {__LINE__, "2*3*(x+1)", "PrimeroFX, SumaFinFK k=1, ProductoFinKR k=6"},
      {__LINE__, "x-2*3*x", "PrimeroFX, RestaFinFKX k=6"},
      {__LINE__, "2*3*x+x", "PrimeroFKX k=6, SumaFinFX"},
      {__LINE__, "x+2*3-x", "PrimeroX, SumaK k=6, RestaFinX"},
      {__LINE__, "x+x+9/2", "PrimeroX, SumaX, SumaFinK k=4.5"},
      {__LINE__, "x-9/2", "PrimeroFX, RestaFinFK k=4.5"},
      {__LINE__, "2*3*x*x", "ProductoKX k=6, MulFinX"},
      {__LINE__, "x*2*3", "ProductoXK k=2, MulFinK k=3"},  // x first: nothing to fold
      {__LINE__, "2*x*3", "ProductoKX k=2, MulFinK k=3"},
      {__LINE__, "(x-2*3*x)*(x+1)", "PrimeroFX, SumaFinFK k=1, PrimeroFX, RestaFinFKX c=1 k=6, ProductoFinRR a=1"},
      {__LINE__, "2*3*(x+1)*(x)", "CargaFinX, PrimeroFX, SumaFinFK c=1 k=1, ProductoKR b=1 k=6, MulFinR"},
      {__LINE__, "(2*3*y)+(x)", "CargaFinX, CargaFinK c=1, PrimeroFR a=1, SumaFinFR"},  // y is 0: a constant that reads y
      // Texts that fail at every evaluation, and a long text, which has steps too.
      {__LINE__, "x+", "Falla"},
      {__LINE__, "(1/0)*x", "Falla"},
      {__LINE__, "x*-1", "Falla"},
      {__LINE__, "-x", "RestaKX"},
      {__LINE__,
       "(x+x+x+x+x+x+x+x+x)*(x-x-x-x-x-x-x-x-x)+(x*x*x*x*x*x*x*x*x)/(x/x/x/x/x/x/x/x)-x*x*x*x",
       "CargaX, DivX, DivX, DivX, DivX, DivX, DivX, DivFinX, ProductoXX, MulX, MulX, "
       "MulX, MulX, MulX, MulX, MulFinX c=1, PrimeroX, RestaX, RestaX, RestaX, "
       "RestaX, RestaX, RestaX, RestaX, RestaFinX c=2, PrimeroX, SumaX, SumaX, SumaX, "
       "SumaX, SumaX, SumaX, SumaX, SumaFinX c=3, ProductoRR a=3 b=2, PrimeroM, "
       "CargaR a=1, DivR, Suma, ProductoXX, MulX, MulX, RestaFinM"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(testing::Message() << "line " << c.iLinea << ": " << c.sTexto);
    EXPECT_EQ(Pasos(c.sTexto), c.sPasos);
  }
}

// The final step of gene 2 of a program of three genes, after its steps.
TEST(CodigoTest, EachKindOfGeneEndsWithItsFinalStep) {
  struct Caso {
    int iLinea;
    char cTipo, cVariable, cComparador, cVarExpr;
    std::uint32_t iSalto;
    char cVarSiguiente;  // what gene 3 reads
    const char* sFinal;
  };
  const Caso kCasos[] = {
      {__LINE__, 'S', 'Y', '=', 'X', 0, 'X', "Asignar a=2 b=3"},
      // The next gene reads the variable just assigned: the value goes on.
      {__LINE__, 'S', 'Y', '=', 'X', 0, 'Y', "AsignarSigue a=2 b=3"},
      // An assignment keeps a jump target that it never reads.
      {__LINE__, 'S', 'W', '>', 'Z', 1, 'W', "AsignarSigue b=3 c=1"},
      {__LINE__, 'I', 'Z', '=', 'X', 1, 'X', "SiIgual a=3 b=3 c=1"},
      {__LINE__, 'I', 'Z', '>', 'X', 1, 'X', "SiMayor a=3 b=3 c=1"},
      {__LINE__, 'I', 'Z', '<', 'X', 1, 'X', "SiMenor a=3 b=3 c=1"},
      {__LINE__, 'I', 'Z', '!', 'X', 1, 'X', "SiDistinto a=3 b=3 c=1"},
      {__LINE__, 'I', 'Z', '?', 'X', 1, 'X', "SiNunca a=3 b=3 c=1"},  // no comparator: never jumps
      // A jump to 0 or past the last gene ends the run.
      {__LINE__, 'I', 'X', '=', 'W', 0, 'X', "SiIgual a=1 b=3"},
      {__LINE__, 'I', 'X', '=', 'W', 3, 'X', "SiIgual a=1 b=3 c=3"},
      {__LINE__, 'I', 'X', '=', 'W', 4, 'X', "SiIgual a=1 b=3"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    auto pCodigo = std::make_unique<Codigo>();
    Codigo& oCodigo = *pCodigo;
    oCodigo.Cerrar(c.cTipo, c.cVariable, c.cComparador, c.cVarExpr, 2, c.iSalto, 3, c.cVarSiguiente);
    EXPECT_EQ(Describir(oCodigo.aPasos[1]), c.sFinal) << "before the steps";
    oCodigo.Compilar("x+1");
    ASSERT_EQ(oCodigo.iFin, 1);  // "x+1" is one step
    EXPECT_EQ(Describir(oCodigo.aPasos[1]), c.sFinal) << "after the steps";
    EXPECT_EQ(oCodigo.iRanuraX, Codigo::Ranura(c.cVarExpr));
  }
  // The last gene goes on to no gene.
  Codigo oCodigo;
  oCodigo.Cerrar('S', 'Y', '=', 'X', 3, 0, 3, 'Y');
  EXPECT_EQ(Describir(oCodigo.aPasos[1]), "Asignar a=2");
}


// A copy is the code in every part that a run or a check of the text reads,
// over a code that held longer steps of another text: compiled, failed,
// waiting to be read or compiled.
TEST(CodigoTest, ACopyRunsAndChecksAsTheCodeItCopies) {
  struct Caso {
    int iLinea;
    const char* sTexto;
    int iPendiente;  // -1 compiled, else Pendiente's argument
  };
  const Caso kCasos[] = {
      {__LINE__, "x+1", -1},
      {__LINE__, "x*x*x/8*(7*x)", -1},
      {__LINE__, "(x+1-8+x/5+8)*(x-2)+x/(3-x)", -1},
      {__LINE__, "x/0", -1},
      {__LINE__, "x*2", 0},
      {__LINE__, "x*2", 1},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.iLinea);
    auto pOriginal = std::make_unique<Codigo>();
    auto pCopia = std::make_unique<Codigo>();
    Codigo& o = *pOriginal;
    Codigo& oCopia = *pCopia;
    o.Cerrar('I', 'Z', '<', 'W', 2, 1, 3, 'X');
    o.Compilar(c.sTexto);
    if (c.iPendiente >= 0) o.Pendiente(static_cast<std::uint8_t>(c.iPendiente));
    oCopia.Cerrar('S', 'Y', '=', 'X', 2, 0, 3, 'Y');
    oCopia.Compilar("(x+2)*(x+3)*(x+4)-x/7+9*x*x-(x-1)/(x+5)");
    ASSERT_GT(oCopia.iFin, o.iFin);
    oCopia.Copiar(o);
    EXPECT_EQ(oCopia.iFin, o.iFin);
    EXPECT_EQ(oCopia.iRanuraX, o.iRanuraX);
    for (int i = 0; i <= o.iFin; ++i) EXPECT_EQ(Describir(oCopia.aPasos[i]), Describir(o.aPasos[i])) << "step " << i;
    // Revisar reads a gene's whole text field.
    char sCampo[kTamFuente] = {};
    std::strcpy(sCampo, c.sTexto);
    EXPECT_EQ(oCopia.Revisar(sCampo), o.Revisar(sCampo));
    char sOtro[kTamFuente] = "x+3";
    EXPECT_EQ(oCopia.Revisar(sOtro), o.Revisar(sOtro));
  }
}

}  // namespace

namespace {

// Whether a gene's text needs normalising, and whether it is the text last
// compiled, for every byte at every place of texts of every length a gene
// holds, beside a plain check of each byte.
TEST(CodigoTest, ATextIsTheSameCleanOrToBeNormalised) {
  auto pCodigo = std::make_unique<Codigo>();
  Codigo& o = *pCodigo;
  const auto Esperado = [&](const char* sTexto) {
    for (const char* p = sTexto; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c < 33 || c >= 128 || (c >= 'A' && c <= 'Z')) return Codigo::Revision::kSucio;
    }
    return o.bFuenteValida && std::strcmp(sTexto, o.sFuente) == 0 ? Codigo::Revision::kIgual
                                                                  : Codigo::Revision::kLimpio;
  };
  int iCasos = 0;
  for (std::size_t iLargo = 0; iLargo < kTamFuente; ++iLargo) {
    char s[kTamFuente];
    std::memset(s, 'q', sizeof s);  // what lies past the NUL is never read as text
    for (std::size_t i = 0; i < iLargo; ++i) s[i] = "x+1*(2)/"[i % 8];
    s[iLargo] = '\0';
    // The same text compiled, another of the same length, none compiled.
    for (int iFuente = 0; iFuente < 3; ++iFuente) {
      o.Compilar(s);
      if (iFuente == 1 && iLargo > 0) o.sFuente[iLargo - 1] = '9';
      if (iFuente == 2) o.bFuenteValida = 0;
      for (std::size_t iLugar = 0; iLugar <= iLargo; ++iLugar)
        for (int c = 1; c < 256; c += (iLugar == iLargo ? 1 : 3)) {
          // A byte in the text, or past its NUL, where it changes nothing; a
          // text that fills the gene has no byte past its NUL.
          if (iLugar == iLargo && iLargo + 1 == kTamFuente) break;
          char t[kTamFuente];
          std::memcpy(t, s, sizeof t);
          t[iLugar == iLargo ? iLargo + 1 : iLugar] = static_cast<char>(c);
          ASSERT_EQ(o.Revisar(t), Esperado(t)) << "length " << iLargo << ", byte " << c << " at " << iLugar;
          ++iCasos;
        }
      ASSERT_EQ(o.Revisar(s), Esperado(s)) << "length " << iLargo;
    }
  }
  EXPECT_GT(iCasos, 1000000);
}

}  // namespace
