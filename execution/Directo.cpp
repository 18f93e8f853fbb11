#include "execution/Directo.h"

#include <array>
#include <bit>
#include <cstdint>

#include "execution/Expresion.h"

namespace {

// The operators; any other character after an operand ends the text or is
// left to the compiler.
constexpr auto kEsOperador = [] {
  std::array<bool, 256> a{};
  for (char c : {'+', '-', '*', '/'}) a[static_cast<unsigned char>(c)] = true;
  return a;
}();

// An operand's bits: a digit's own, as atof reads it, or those of x where
// iMascaraX has ones. By masks: digits and "x" come at random. A character
// that is no operand has a mask of kNoOperando, which no operand has.
struct Operando {
  std::uint32_t iBits;
  std::uint32_t iMascaraX;
};
constexpr std::uint32_t kNoOperando = 1u;
constexpr auto kOperandos = [] {
  std::array<Operando, 256> a{};
  for (auto& o : a) o.iMascaraX = kNoOperando;
  for (int d = 0; d <= 9; ++d) a['0' + d] = Operando{std::bit_cast<std::uint32_t>(static_cast<float>(d)), 0u};
  a['x'] = Operando{0u, ~0u};
  return a;
}();

// A row being read. The terms are summed in double, as EvaluarFila sums
// them, from -0: -0 + t is t for every t, the sign of a zero included, so
// that the first term needs no case of its own and a row of one term is its
// term as it is. Adding -0 changes nothing either, which lets a "*" add its
// term without a branch.
struct Fila {
  double dSuma;           // the terms before the current one
  float fProducto;        // the product of the term's earlier chains; 1 * v is v, to the bit
  float fCadena;          // the "/" chain being formed
  std::uint32_t iSigno;   // the sign bit of the current term
  // The operator before the next operand: whether it is "/", and as masks
  // for the other three, all ones for a "*" (which goes on with the term),
  // the sign bit for a "-" (which begins a negative one).
  char cOperador;
  std::uint32_t iMul;
  std::uint32_t iSignoSiguiente;
};

constexpr std::uint32_t kBitSigno = 0x80000000u;
constexpr std::uint32_t kBitsUno = 0x3F800000u;  // 1.0f

// Before its first operand a row reads as "1 * 1 *": the first operand then
// leaves the product at 1 and itself as the chain.
constexpr Fila kFilaNueva{-0.0, 1.0f, 1.0f, 0u, '*', ~0u, 0u};

// The operator masks of Fila by character (iMul, iSignoSiguiente): operators
// come at random, so that a branch on them would be mispredicted every other
// time.
struct Mascaras {
  std::uint32_t iMul;
  std::uint32_t iSigno;
};
constexpr auto kMascaras = [] {
  std::array<Mascaras, 256> a{};
  a['*'].iMul = ~0u;
  a['-'].iSigno = kBitSigno;
  return a;
}();

// The current term with its sign.
inline float ConSigno(const Fila& o, float t) {
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(t) ^ o.iSigno);
}

// Operand v after the row's pending operator.
inline void Aplicar(Fila& o, float v, bool& bFalla) {
  if (o.cOperador == '/') {
    if (DivisorNulo(v)) bFalla = true;
    else o.fCadena = o.fCadena / v;
    return;
  }
  // "*" goes on with the term; "+" and "-" end it and begin the next.
  const std::uint32_t m = o.iMul;
  const std::uint32_t t = std::bit_cast<std::uint32_t>(o.fProducto * o.fCadena);
  o.dSuma += static_cast<double>(std::bit_cast<float>(((t ^ o.iSigno) & ~m) | (kBitSigno & m)));
  o.iSigno = (o.iSigno & m) | o.iSignoSiguiente;
  o.fProducto = std::bit_cast<float>((t & m) | (kBitsUno & ~m));
  o.fCadena = v;
}

// The value of a row read whole, rounded once.
inline float Valor(const Fila& o) {
  return static_cast<float>(o.dSuma + static_cast<double>(ConSigno(o, o.fProducto * o.fCadena)));
}

}  // namespace

// <fila> = <operando> {<operador> <operando>}
// <operando> = "x" | <digito> | "(" <fila> ")"
// Every row is evaluated, as compiled steps evaluate every group: a zero
// divisor anywhere fails the text, and the rest of it is still read so that
// a text outside the grammar goes to the compiler whatever it holds.
Directo EvaluarDirecto(const char* sTexto, float fX, float* pf) {
  Fila aAbiertas[kMaxTextoDirecto + 1];  // the rows around the current one
  int iAbiertas = 0;
  Fila o = kFilaNueva;
  bool bFalla = false;
  const char* p = sTexto;
  // One past the place of the NUL of the longest text read: p is always one
  // past the character just read.
  const char* const pFin = sTexto + kMaxTextoDirecto + 1;
  const std::uint32_t iX = std::bit_cast<std::uint32_t>(fX);
  for (;;) {
    unsigned char c = static_cast<unsigned char>(*p++);
    while (c == '(') {
      if (p > pFin) return Directo::kCompilar;
      aAbiertas[iAbiertas++] = o;
      o = kFilaNueva;
      c = static_cast<unsigned char>(*p++);
    }
    const Operando& oOperando = kOperandos[c];
    if (oOperando.iMascaraX == kNoOperando) return Directo::kCompilar;
    Aplicar(o, std::bit_cast<float>(oOperando.iBits | (oOperando.iMascaraX & iX)), bFalla);
    c = static_cast<unsigned char>(*p++);
    while (c == ')') {
      if (iAbiertas == 0) return Directo::kCompilar;
      const float v = Valor(o);
      o = aAbiertas[--iAbiertas];
      Aplicar(o, v, bFalla);
      c = static_cast<unsigned char>(*p++);
    }
    if (kEsOperador[c]) {
      o.cOperador = static_cast<char>(c);
      o.iMul = kMascaras[c].iMul;
      o.iSignoSiguiente = kMascaras[c].iSigno;
      continue;
    }
    // Only the text's length is left to check: a text that is longer is
    // read to its end all the same, and every "(" was checked as it came.
    if (c != '\0' || iAbiertas > 0 || p > pFin) return Directo::kCompilar;
    if (bFalla) return Directo::kFalla;
    *pf = Valor(o);
    return Directo::kValor;
  }
}
