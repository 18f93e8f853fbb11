// The form in which a run executes one gene: its compiled expression as a
// short list of steps over three kinds of operand (the gene's input x, a
// number known when compiling, an earlier group of the same expression), then
// one step that assigns or compares and moves on to the next gene.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "execution/Expresion.h"

// Every step kind, in the order of the interpreter's jump table.
// Operand kinds: X the gene's input, K the step's constant, R a group value.
#define TAZEL12_PASOS(P)                                                                 \
  P(Compilar)                 /* a visit of a text not compiled yet: compile, go on */ \
  P(Texto)                    /* first visit since the text changed: its value from the text */ \
  P(Falla)                    /* the expression fails at every evaluation */           \
  P(CargaX) P(CargaK) P(CargaR)         /* c = operand: a term's first factor */       \
  P(DivX) P(DivK) P(DivR)               /* c = c / operand */                          \
  P(Mul1X) P(Mul1K) P(Mul1R)            /* p = c; c = operand */                       \
  P(MulX) P(MulK) P(MulR)               /* p = p * c; c = operand */                   \
  P(ComprobarX) P(ComprobarR)           /* fails on a zero divisor, value unused */    \
  /* The steps that end a row (Termino, Redondeo and those named ...Fin...)  */       \
  /* also store its value f as group c: a group's row needs no step of its own */     \
  /* to keep it. The top level's goes to group 0, which nothing reads after it. */    \
  P(Termino) P(TerminoM)                /* f = c, or p * c: a row of one term */       \
  P(Primero) P(PrimeroM)                /* s = c, or p * c, in double */               \
  P(Suma) P(SumaM)                      /* s += c, or p * c */                         \
  P(Resta) P(RestaM)                    /* s -= c, or p * c */                         \
  P(Redondeo)                           /* f = s as a float */                         \
  /* Two steps in one, as the translation finds them side by side. */                  \
  P(ProductoXX) P(ProductoXK) P(ProductoXR) P(ProductoKX) /* Carga, then Mul1 */         \
  P(ProductoKR) P(ProductoRX) P(ProductoRK) P(ProductoRR) /* second R in b */           \
  P(PrimeroX) P(PrimeroK) P(PrimeroR)   /* Carga, then Primero */                      \
  P(SumaX) P(SumaK) P(SumaR)            /* Carga, then Suma */                         \
  P(RestaX) P(RestaK) P(RestaR)         /* Carga, then Resta */                        \
  P(SumaFinX) P(SumaFinK) P(SumaFinR)   /* SumaX, SumaK or SumaR, then Redondeo */     \
  P(RestaFinX) P(RestaFinK) P(RestaFinR)                                               \
  P(SumaFinM) P(RestaFinM)              /* SumaM or RestaM, then Redondeo */           \
  P(SumaFin) P(RestaFin)                /* Suma or Resta, then Redondeo */             \
  /* A row of exactly two terms, summed in float: fs is the first one. */               \
  P(PrimeroF) P(PrimeroFM) P(PrimeroFX) P(PrimeroFK) P(PrimeroFR)                      \
  P(SumaFinF) P(SumaFinFM) P(SumaFinFX) P(SumaFinFK) P(SumaFinFR)                      \
  P(RestaFinF) P(RestaFinFM) P(RestaFinFX) P(RestaFinFK) P(RestaFinFR)                 \
  /* ProductoXX, ProductoXK or ProductoKX, then PrimeroFM, SumaFinFM or RestaFinFM. */   \
  P(PrimeroFXX) P(PrimeroFXK) P(PrimeroFKX)                                            \
  P(SumaFinFXX) P(SumaFinFXK) P(SumaFinFKX)                                            \
  P(RestaFinFXX) P(RestaFinFXK) P(RestaFinFKX)                                         \
  /* A row of one term: its last operand step and its end in one, as the code */    \
  /* of a gene has them (the translation writes the two). */                          \
  P(CargaFinX) P(CargaFinK) P(CargaFinR) /* Carga, then Termino */                    \
  P(DivFinX) P(DivFinK) P(DivFinR)      /* Div, then Termino */                        \
  P(Mul1FinX) P(Mul1FinK) P(Mul1FinR)   /* Mul1, then TerminoM */                      \
  P(MulFinX) P(MulFinK) P(MulFinR)      /* Mul, then TerminoM */                       \
  P(ProductoFinXX) P(ProductoFinXK) P(ProductoFinXR) P(ProductoFinKX) /* Producto, */  \
  P(ProductoFinKR) P(ProductoFinRX) P(ProductoFinRK) P(ProductoFinRR) /* TerminoM */   \
  P(Resultado)                          /* f = K: the top level is constant */         \
  P(SoloX)                              /* the whole expression is x */                \
  P(SumaXK) P(RestaXK) P(RestaKX) P(MulXK) P(DivXK) P(DivKX)                           \
  P(SumaXX) P(RestaXX) P(MulXX) P(DivXX)                                               \
  P(Asignar)                            /* variable a = f */                           \
  P(SiIgual) P(SiDistinto) P(SiMenor) P(SiMayor) P(SiNunca) /* compare variable a with f */ \
  P(AsignarSigue)            /* Asignar, and the next gene reads that variable: its x is f */

enum class Paso : std::uint8_t {
#define TAZEL12_ENUMERAR(n) n,
  TAZEL12_PASOS(TAZEL12_ENUMERAR)
#undef TAZEL12_ENUMERAR
};

#define TAZEL12_CONTAR(n) +1
constexpr int kNumPasos = 0 TAZEL12_PASOS(TAZEL12_CONTAR);
#undef TAZEL12_CONTAR

// Each step follows the one before it in Paso.
constexpr bool Consecutivos(std::initializer_list<Paso> aPasos) {
  int iAnterior = -1;
  for (Paso e : aPasos) {
    if (iAnterior >= 0 && static_cast<int>(e) != iAnterior + 1) return false;
    iAnterior = static_cast<int>(e);
  }
  return true;
}

// A zeroed step is Compilar: a gene whose code was never written compiles first.
static_assert(static_cast<int>(Paso::Compilar) == 0);
// The translation reaches a step by adding to the first of its family: the
// operand kind (X 0, K 1, R 2), or 1 for a term that ends a product (M).
static_assert(Consecutivos({Paso::CargaX, Paso::CargaK, Paso::CargaR}));
static_assert(Consecutivos({Paso::DivX, Paso::DivK, Paso::DivR}));
static_assert(Consecutivos({Paso::Mul1X, Paso::Mul1K, Paso::Mul1R}));
static_assert(Consecutivos({Paso::MulX, Paso::MulK, Paso::MulR}));
static_assert(Consecutivos({Paso::PrimeroX, Paso::PrimeroK, Paso::PrimeroR}));
static_assert(Consecutivos({Paso::SumaX, Paso::SumaK, Paso::SumaR}));
static_assert(Consecutivos({Paso::RestaX, Paso::RestaK, Paso::RestaR}));
static_assert(Consecutivos({Paso::SumaFinX, Paso::SumaFinK, Paso::SumaFinR}));
static_assert(Consecutivos({Paso::RestaFinX, Paso::RestaFinK, Paso::RestaFinR}));
static_assert(Consecutivos({Paso::Termino, Paso::TerminoM}));
// A row of one term's ends, by the operand step they fold in.
static_assert(Consecutivos({Paso::CargaFinX, Paso::CargaFinK, Paso::CargaFinR, Paso::DivFinX,
                            Paso::DivFinK, Paso::DivFinR, Paso::Mul1FinX, Paso::Mul1FinK,
                            Paso::Mul1FinR, Paso::MulFinX, Paso::MulFinK, Paso::MulFinR}));
static_assert(Consecutivos({Paso::CargaX, Paso::CargaK, Paso::CargaR, Paso::DivX, Paso::DivK,
                            Paso::DivR, Paso::Mul1X, Paso::Mul1K, Paso::Mul1R, Paso::MulX,
                            Paso::MulK, Paso::MulR}));
static_assert(Consecutivos({Paso::ProductoXX, Paso::ProductoXK, Paso::ProductoXR, Paso::ProductoKX,
                            Paso::ProductoKR, Paso::ProductoRX, Paso::ProductoRK, Paso::ProductoRR}));
static_assert(Consecutivos({Paso::ProductoFinXX, Paso::ProductoFinXK, Paso::ProductoFinXR,
                            Paso::ProductoFinKX, Paso::ProductoFinKR, Paso::ProductoFinRX,
                            Paso::ProductoFinRK, Paso::ProductoFinRR}));
static_assert(Consecutivos({Paso::Primero, Paso::PrimeroM}));
static_assert(Consecutivos({Paso::Suma, Paso::SumaM}));
static_assert(Consecutivos({Paso::Resta, Paso::RestaM}));
// ... and a two-factor term by the kind of its factors (XX 0, XK 1, KX 2).
static_assert(Consecutivos({Paso::PrimeroFXX, Paso::PrimeroFXK, Paso::PrimeroFKX}));
static_assert(Consecutivos({Paso::SumaFinFXX, Paso::SumaFinFXK, Paso::SumaFinFKX}));
static_assert(Consecutivos({Paso::RestaFinFXX, Paso::RestaFinFXK, Paso::RestaFinFKX}));
// The final steps come last: a gene without one (a step below Asignar where
// the final step belongs) was never closed.
static_assert(Consecutivos({Paso::Asignar, Paso::SiIgual, Paso::SiDistinto, Paso::SiMenor,
                            Paso::SiMayor, Paso::SiNunca, Paso::AsignarSigue}));
static_assert(static_cast<int>(Paso::AsignarSigue) == kNumPasos - 1);

struct PasoCodigo {
  Paso eTipo;
  std::uint8_t a;      // group or variable slot
  std::uint8_t b;      // next gene when the run goes on in order, 0 to end
  std::uint8_t c;      // next gene when the jump is taken, 0 to end; the group a row's end stores
  float fValor;        // the K operand
};

// Steps one expression may need. A row of k operators gives at most 2k + 4
// steps (an operand step and a term's end per operand, the rounding, and one
// to spare); a text of at most kMaxTextoLimpio characters with G
// groups holds at most (kMaxTextoLimpio - G) / 2 operators, so all its rows
// give at most kMaxTextoLimpio + 4 + 3G steps, and G is at most kMaxGrupos.
constexpr int kMaxPasosExpresion = static_cast<int>(kMaxTextoLimpio) + 4 + 3 * kMaxGrupos;
static_assert(kMaxPasosExpresion <= UINT8_MAX, "a gene's code holds the final step's place in a byte");

// The comparators of a conditional gene: equal, greater, less, not equal.
// ORDER COMPARADOR: the order of their weights in the settings (iPosIg,
// iPosMay, iPosMen, iPosDif) and of the quarters a mutation draws from.
inline constexpr char kComparadores[] = "=><!";
constexpr int kNumComparadores = sizeof kComparadores - 1;

// The final step of a conditional gene, by its comparator; any other
// character never jumps.
inline constexpr auto kComparaciones = [] {
  constexpr Paso kPasos[] = {Paso::SiIgual, Paso::SiMayor, Paso::SiMenor, Paso::SiDistinto};
  static_assert(std::size(kPasos) == kNumComparadores);
  std::array<Paso, 256> a{};
  a.fill(Paso::SiNunca);
  for (int i = 0; i < kNumComparadores; ++i) a[static_cast<unsigned char>(kComparadores[i])] = kPasos[i];
  return a;
}();

struct Codigo {
  std::uint8_t iRanuraX = 1;  // slot of the variable that "x" stands for
  std::uint8_t iFin = 1;      // place of the final step
  std::uint8_t bFuenteValida = 0;  // sFuente holds the text last compiled
  char sFuente[kTamFuente];        // normalised text of the last compile
  // The expression's steps, then the final step; the first one is Texto or
  // Compilar until the text is compiled.
  PasoCodigo aPasos[kMaxPasosExpresion + 1] = {};

  // What a gene's text (in kTamFuente bytes) is beside the text this code
  // was last compiled from: the same, another that normalising would leave
  // as it is, or one that it would change.
  enum class Revision { kIgual, kLimpio, kSucio };
  Revision Revisar(const char* sTexto) const;
  // Steps for a normalised text, then the final step that Cerrar made last.
  void Compilar(const char* sTexto);
  // The final step: assignment, or comparison and jump. Genes run from 1 to
  // iNumGenes; a next gene of 0 or beyond iNumGenes ends the run. cVarSiguiente
  // is the cVarExpr of gene iGen + 1, if there is one.
  void Cerrar(char cTipo, char cVariable, char cComparador, char cVarExpr, std::uint32_t iGen,
              std::uint32_t iSalto, std::uint32_t iNumGenes, char cVarSiguiente) {
    iRanuraX = Ranura(cVarExpr);
    const std::uint8_t a = Ranura(cVariable);
    const auto b = static_cast<std::uint8_t>(iGen < iNumGenes ? iGen + 1 : 0);
    const auto c = static_cast<std::uint8_t>(iSalto - 1u < iNumGenes ? iSalto : 0);
    // Chosen from a table, by integers: the kinds and letters of a new
    // program come at random, and a branch on them would be mispredicted.
    const unsigned bAsignar = cTipo == 'S';
    // The value then goes on in a register, not through the variable.
    const unsigned bSigue = bAsignar & static_cast<unsigned>(b != 0) &
                            static_cast<unsigned>(Ranura(cVarSiguiente) == a);
    const Paso aTipos[] = {kComparaciones[static_cast<unsigned char>(cComparador)], Paso::Asignar,
                           Paso::AsignarSigue};
    aPasos[iFin] = PasoCodigo{aTipos[bAsignar + bSigue], a, b, c, 0.0f};
  }
  // Pendiente and Cerrar in one, for a gene that generation has just
  // written, with the final step as its draws give it: an assignment's kind
  // is Asignar until the next gene's variable is drawn (Seguir).
  void Generado(std::uint8_t bTexto, std::uint8_t iRanura, PasoCodigo oFinal) {
    aPasos[0].eTipo = bTexto ? Paso::Texto : Paso::Compilar;
    iFin = 1;
    iRanuraX = iRanura;
    aPasos[1] = oFinal;
  }
  // The next gene's variable, iRanuraSiguiente, is the one this assignment
  // sets: Cerrar's AsignarSigue.
  void Seguir(std::uint8_t iRanuraSiguiente) {
    PasoCodigo& o = aPasos[1];
    const unsigned bSigue = static_cast<unsigned>(o.eTipo == Paso::Asignar) &
                            static_cast<unsigned>(o.a == iRanuraSiguiente);
    constexpr unsigned kDistancia = static_cast<unsigned>(Paso::AsignarSigue) - static_cast<unsigned>(Paso::Asignar);
    o.eTipo = static_cast<Paso>(static_cast<unsigned>(o.eTipo) + bSigue * kDistancia);
  }
  // "W", "X", "Y", "Z" are slots 0..3 of the run's variables.
  static std::uint8_t Ranura(char c) { return static_cast<std::uint8_t>((c - 'W') & 3); }
  // Read the text at the next visit and compile it at the one after (most
  // genes a search makes are visited once, if at all), or with bTexto 0
  // compile it at the next visit. The final step then follows the first.
  void Pendiente(std::uint8_t bTexto) {
    aPasos[0].eTipo = bTexto ? Paso::Texto : Paso::Compilar;
    iFin = 1;
  }
  // The same code as o, its steps up to the final one: no run reads further.
  void Copiar(const Codigo& o) {
    iRanuraX = o.iRanuraX;
    iFin = o.iFin;
    bFuenteValida = o.bFuenteValida;
    std::memcpy(sFuente, o.sFuente, sizeof sFuente);
    std::memcpy(aPasos, o.aPasos, (o.iFin + 1u) * sizeof aPasos[0]);
  }
};
