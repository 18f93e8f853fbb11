#include "candidates/GeneradorExpresion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "candidates/Azar.h"

namespace {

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

void GeneradorExpresion::Generar(std::uint32_t iLongMax, std::uint32_t iPosibX,
                                 std::uint32_t iPosibP, std::uint32_t iPosibN) {
  GenerarEn(sTemporal, iLongMax, iPosibX, iPosibP, iPosibN);
}

void GeneradorExpresion::Comprobar(std::uint32_t iLongMax, std::uint32_t iPosibX,
                                   std::uint32_t iPosibN) const {
  ComprobarTabla(*this, iPosibX, iPosibN);
  if (iLongMax > kMaxLongExpr) Precondicion("with a length limit above 87");
}

void GeneradorExpresion::GenerarEn(char* sDestino, std::uint32_t iLongMax, std::uint32_t iPosibX,
                                   std::uint32_t /*iPosibP: the table already holds it*/,
                                   std::uint32_t iPosibN) const {
  Comprobar(iLongMax, iPosibX, iPosibN);
  azar::g_iEstado = Escribir(sDestino, iLongMax, azar::Modulo{iPosibX + iPosibN}, azar::g_iEstado);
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
