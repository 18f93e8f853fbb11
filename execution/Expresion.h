// A compiled arithmetic expression: flat sub-expressions, their operand and
// operator rows, and the values of the latest evaluation.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMaxSubExpresiones = 30;  // entries of aSubExpresiones and aResultados
constexpr int kTamSubExpresion = 50;    // 49 characters and the NUL
constexpr int kMaxGrupos = 26;          // parenthesised groups, "A".."Z"
constexpr int kMaxFilas = kMaxGrupos + 1;
constexpr int kMaxOperandos = 20;       // operands of one sub-expression
constexpr int kTamOperando = 10;
constexpr int kTamOperadores = 27;
constexpr std::size_t kMaxTextoLimpio = 126;  // characters after normalising
constexpr std::size_t kTamFuente = 131;       // longest gene text and its NUL

// A divisor that fails the division: zero of either sign, or not a number.
inline bool DivisorNulo(float v) { return v == 0.0f || v != v; }

struct Expresion {
  std::uint8_t bError;                                        // 1 after a division by zero
  char aSubExpresiones[kMaxSubExpresiones][kTamSubExpresion]; // groups, then the top level
  std::int8_t cUltimaSub;                                     // number of the top level (0..26)
  char aOperandos[kMaxFilas][kMaxOperandos][kTamOperando];    // one-character operand texts
  char aOperadores[kMaxFilas][kTamOperadores];                // operator characters, then "F"
  float aResultados[kMaxSubExpresiones];                      // value of each sub-expression

  // What Evaluar reads: every operand is a place in aBanco, which holds x,
  // y, the value of each sub-expression and the ten digits, so that no
  // evaluation looks at a text or asks what kind of operand it meets.
  static constexpr int kBancoX = 0;
  static constexpr int kBancoY = 1;
  static constexpr int kBancoSub = 2;
  static constexpr int kBancoDigito = kBancoSub + kMaxSubExpresiones;
  static constexpr int kTamBanco = kBancoDigito + 10;
  float aBanco[kTamBanco];
  std::uint8_t aIndices[kMaxFilas][kMaxOperandos];
  // A row with an operand that names nothing already computed, or with an
  // operator that has no operand behind it: it always fails.
  std::uint8_t aFalla[kMaxFilas];
  std::uint8_t aNumOperadores[kMaxFilas];  // operators before the "F" of each row
  // Sub-expressions that read x or y, in ascending order; the others are
  // computed once when compiled, their values kept in aResultados.
  std::uint8_t aVariables[kMaxFilas];
  std::int8_t iNumVariables;
  std::uint8_t bSiempreError;      // a constant part divides by zero
  std::uint8_t bInvalida = 1;      // not compiled, or beyond the limits: every evaluation fails
  // Sub-expression texts from this one on are empty, so that a compile
  // clears only the few rows the last one wrote.
  std::int8_t iFilasEscritas = kMaxSubExpresiones;
  char sFuente[kTamFuente];        // normalised text of the last compile
  std::uint8_t bFuenteValida = 0;  // sFuente holds it

  float Preparar(char* sTexto, float fX, float fY);
  // Preparar without its trial evaluation, skipped entirely when sTexto is the
  // text this record already holds. Leaves bError clear.
  void Recompilar(char* sTexto);
  // Whether sTexto is the normalised text this record was last compiled from.
  bool Vigente(const char* sTexto) const;
  // Minusculas and QuitarEspacios in one pass.
  static void Normalizar(char* sTexto);
  // Compiles a text that is already normalised, without the trial evaluation.
  void CompilarNormalizado(const char* sTexto);

  float Evaluar(float fX, float fY);
  double EvaluarSub(int iSub, float fX, float fY);

  static void Minusculas(char* sTexto);
  static void QuitarEspacios(char* sTexto);
  void Aplanar(char* sCopia);
  void AjustarSignos(const char* sCopia);
  void Separar();
  void SepararSub(const char* sTexto, int iSub);

 private:
  void Escrita(int iFila) {
    if (iFilasEscritas <= iFila) iFilasEscritas = static_cast<std::int8_t>(iFila + 1);
  }
  void Invalidar();
  void Plegar();
};

// Evaluation runs at every gene visit: defined here so that the interpreter
// loop can have it inlined.
inline float Expresion::Evaluar(float fX, float fY) {
  bError = 0;
  if (bInvalida) {
    bError = 1;
    return 0.0f;
  }
  // Every sub-expression is evaluated, also after a failure: aResultados
  // always holds the value of each one.
  aBanco[kBancoX] = fX;
  aBanco[kBancoY] = fY;
  for (int i = 0; i < iNumVariables; ++i) {
    const int s = aVariables[i];
    const float f = static_cast<float>(EvaluarSub(s, fX, fY));
    aResultados[s] = f;
    aBanco[kBancoSub + s] = f;
  }
  // Not the last value computed: a group that no operand reads (as in "1(x)")
  // may depend on x while the top level does not.
  if (bSiempreError) bError = 1;
  return bError ? 0.0f : aResultados[cUltimaSub];
}

// One pass over a row does what the three passes of the definition do: all
// divisions first (each "/" chain left to right, the divisor always an
// original operand), then the products of those quotients left to right, then
// the terms summed in double. Every quotient and product is a float.
// fOperando(g) is operand g; k operators in aOperadores. Returns the value,
// or 0 after setting bError on a zero divisor.
template <class FOperando>
inline double EvaluarFila(int k, const char* aOperadores, FOperando fOperando, std::uint8_t& bError) {
  float fCadena = fOperando(0);
  float fProducto = 1.0f;  // 1 * v is v, to the bit
  double dSuma = 0.0;
  char cSigno = '=';  // the first term is taken as it is, sign of zero included
  for (int j = 0; j < k; ++j) {
    const char c = aOperadores[j];
    const float v = fOperando(j + 1);
    if (c == '/') {
      if (DivisorNulo(v)) {
        bError = 1;
        return 0.0;
      }
      fCadena = fCadena / v;
      continue;
    }
    fProducto = fProducto * fCadena;
    fCadena = v;
    if (c == '*') continue;
    // "^" and any other operator end a term but add nothing.
    if (cSigno == '+') dSuma += fProducto;
    else if (cSigno == '-') dSuma -= fProducto;
    else if (cSigno == '=') dSuma = fProducto;
    fProducto = 1.0f;
    cSigno = c;
  }
  fProducto = fProducto * fCadena;
  if (cSigno == '+') dSuma += fProducto;
  else if (cSigno == '-') dSuma -= fProducto;
  else if (cSigno == '=') return fProducto;  // a single term: no sum to round
  return dSuma;
}

inline double Expresion::EvaluarSub(int iSub, float fX, float fY) {
  if (aFalla[iSub]) {
    bError = 1;
    return 0.0;
  }
  aBanco[kBancoX] = fX;
  aBanco[kBancoY] = fY;
  const std::uint8_t* aIdx = aIndices[iSub];
  const float* b = aBanco;
  return EvaluarFila(aNumOperadores[iSub], aOperadores[iSub], [&](int g) { return b[aIdx[g]]; }, bError);
}
