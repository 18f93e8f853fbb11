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

void GeneradorExpresion::GenerarEn(char* sDestino, std::uint32_t iLongMax, std::uint32_t iPosibX,
                                   std::uint32_t /*iPosibP: the table already holds it*/,
                                   std::uint32_t iPosibN) const {
  ComprobarTabla(*this, iPosibX, iPosibN);
  if (iLongMax > kMaxLongExpr) Precondicion("with a length limit above 87");
  azar::Racha oAzar;
  const char* T = sSimbolos;
  const std::uint32_t k = iPosibX + iPosibN;
  std::uint32_t i = 0;
  int iAbiertos = 0;
  for (;;) {
    char s;
    for (;;) {
      s = T[oAzar.Tirar() % 100u];
      if (!EsParentesis(s)) break;
      if (iAbiertos < kMaxAbiertos) {
        sDestino[i++] = '(';
        ++iAbiertos;
        continue;
      }
      s = T[oAzar.Tirar() % k];
      break;
    }
    sDestino[i] = s;
    // The closing draw is taken even when nothing is open.
    if (T[oAzar.Tirar() % 100u] == ')' && iAbiertos > 0) {
      sDestino[++i] = ')';
      --iAbiertos;
    }
    ++i;
    sDestino[i++] = kOperadores[oAzar.Tirar() % 4u];
    if (i > iLongMax) break;
  }
  sDestino[i++] = T[oAzar.Tirar() % k];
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
