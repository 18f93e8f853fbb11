#include "candidates/GeneradorExpresion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "candidates/Azar.h"

namespace {

constexpr char kOperadores[] = "+-*/";  // ORDER OP: draw % 4 = 0, 1, 2, 3

inline bool EsParentesis(char c) { return c == '(' || c == ')'; }

// Generating from a table that does not hold what the arguments say would
// read undefined symbols or divide by zero; the start-up refuses the settings
// that lead here, so reaching it is a fault of the program.
[[noreturn]] void Precondicion(const char* sQue) {
  std::fprintf(stderr, "tazel12: internal error: expression generator called %s\n", sQue);
  std::abort();
}

void ComprobarTabla(const GeneradorExpresion& oGen, std::uint32_t iPosibX, std::uint32_t iPosibN) {
  if (!oGen.bTablaCreada) Precondicion("before its symbol table was built");
  const std::uint64_t k = std::uint64_t{iPosibX} + iPosibN;
  if (k < 1 || k > kNumSimbolos) Precondicion("with an operand part outside 1..100");
}

}  // namespace

std::int32_t GeneradorExpresion::CrearTabla(std::uint32_t iPosibN, std::uint32_t iPosibX,
                                            std::uint32_t iPosibP) {
  if (iPosibN + iPosibX + iPosibP != 100u) return -1;
  std::memset(sSimbolos, 0, sizeof sSimbolos);
  char cDigito = '1';
  char cParentesis = '(';
  for (std::uint32_t i = 0; i < kNumSimbolos; ++i) {
    if (i < iPosibX) {
      sSimbolos[i] = 'x';
    } else if (i < iPosibX + iPosibN) {
      sSimbolos[i] = cDigito;
      cDigito = cDigito == '9' ? '1' : static_cast<char>(cDigito + 1);
    } else {
      sSimbolos[i] = cParentesis;
      cParentesis = cParentesis == '(' ? ')' : '(';
    }
  }
  for (std::uint32_t v = 0; v < azar::kNumValores; ++v) aPorTirada[v] = sSimbolos[v % kNumSimbolos];
  bTablaCreada = 1;
  return 1;
}

// <texto> = <termino> {<termino>} <cola>
// <termino> = {"("} <operando> [")"] <operador>
// <cola> = <operando> {")"}, one ")" for each one still open
void GeneradorExpresion::Generar(std::uint32_t iLongMax, std::uint32_t iPosibX,
                                 std::uint32_t iPosibP, std::uint32_t iPosibN) {
  GenerarEn(sTemporal, iLongMax, iPosibX, iPosibP, iPosibN);
}

// Most terms have no "(": their three draws (operand, closing, operator)
// are computed from the state before the term side by side, so that a term
// waits for one step of the source, not three; a "(" sends the term the
// long way, one draw after the other. The state stays in a local: through a
// store of a character the compiler must assume that the global changed.
void GeneradorExpresion::GenerarEn(char* sDestino, std::uint32_t iLongMax, std::uint32_t iPosibX,
                                   std::uint32_t /*iPosibP: the table already holds it*/,
                                   std::uint32_t iPosibN) const {
  ComprobarTabla(*this, iPosibX, iPosibN);
  if (iLongMax > kMaxLongExpr) Precondicion("with a length limit above 87");
  using azar::Adelantar;
  using azar::Valor;
  const char* T = sSimbolos;
  const std::uint32_t k = iPosibX + iPosibN;
  std::uint32_t s = azar::g_iEstado;  // the state before the term's first draw
  std::uint32_t i = 0;
  std::uint32_t iAbiertos = 0;
  for (;;) {
    char c = aPorTirada[Valor(Adelantar<1>(s))];
    std::uint32_t sCierre = Adelantar<2>(s);
    std::uint32_t sOperador = Adelantar<3>(s);
    if (EsParentesis(c)) [[unlikely]] {
      std::uint32_t t = s;
      for (;;) {
        t = Adelantar<1>(t);
        c = T[Valor(t) % 100u];
        if (!EsParentesis(c)) break;
        if (iAbiertos < static_cast<std::uint32_t>(kMaxAbiertos)) {
          sDestino[i++] = '(';
          ++iAbiertos;
          continue;
        }
        t = Adelantar<1>(t);
        c = T[Valor(t) % k];
        break;
      }
      sCierre = Adelantar<1>(t);
      sOperador = Adelantar<2>(t);
    }
    sDestino[i] = c;
    // The closing draw is taken even when nothing is open. The ")" is
    // written either way; the operator overwrites it when it does not count.
    const bool bCierra = (aPorTirada[Valor(sCierre)] == ')') & (iAbiertos > 0);
    sDestino[i + 1] = ')';
    i += 1 + bCierra;
    iAbiertos -= bCierra;
    sDestino[i++] = kOperadores[Valor(sOperador) % 4u];
    s = sOperador;
    if (i > iLongMax) break;
  }
  s = Adelantar<1>(s);
  sDestino[i++] = T[Valor(s) % k];
  azar::g_iEstado = s;
  while (iAbiertos-- > 0) sDestino[i++] = ')';
  // Only the text up to its NUL is ever read, so the rest need not be cleared.
  sDestino[i] = '\0';
}

void GeneradorExpresion::Mutar(std::uint32_t iPosibX, std::uint32_t iPosibN) {
  ComprobarTabla(*this, iPosibX, iPosibN);
  const std::uint32_t iLargo = static_cast<std::uint32_t>(std::strlen(sTemporal));
  // A text of parentheses alone has no position to pick.
  bool bHayPosicion = false;
  for (std::uint32_t i = 0; i < iLargo && !bHayPosicion; ++i) bHayPosicion = !EsParentesis(sTemporal[i]);
  if (!bHayPosicion) return;

  std::uint32_t p;
  do p = azar::Tirar() % iLargo;
  while (EsParentesis(sTemporal[p]));

  const char c = sTemporal[p];
  if (c == '+' || c == '-' || c == '*' || c == '/') {
    sTemporal[p] = kOperadores[azar::Tirar() % 4u];  // may draw the same operator
    return;
  }
  if (c >= '0' && c <= '9') {
    const std::uint32_t k = iPosibX + iPosibN;
    // With no other operand symbol in the table the digit cannot change.
    std::uint32_t i = 0;
    while (i < k && sSimbolos[i] == c) ++i;
    if (i == k) return;
    char d;
    do d = sSimbolos[azar::Tirar() % k];
    while (d == c);
    sTemporal[p] = d;
  }
  // The variable, in either case, stays as it is.
}
