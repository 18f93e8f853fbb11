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

struct Expresion {
  std::uint8_t bError;                                        // 1 after a division by zero
  char aSubExpresiones[kMaxSubExpresiones][kTamSubExpresion]; // groups, then the top level
  std::int8_t cUltimaSub;                                     // number of the top level (0..26)
  char aOperandos[kMaxFilas][kMaxOperandos][kTamOperando];    // one-character operand texts
  char aOperadores[kMaxFilas][kTamOperadores];                // operator characters, then "F"
  float aResultados[kMaxSubExpresiones];                      // value of each sub-expression

  // What Evaluar reads: the operand rows turned into values once, at compile
  // time, so that no evaluation looks at a text.
  enum : std::uint8_t { kConstante, kVariableX, kVariableY, kReferencia, kFaltante };
  struct Operando {
    std::uint8_t cClase;  // one of the kinds above
    std::uint8_t iRef;    // sub-expression read by kReferencia
    float fValor;         // value of kConstante
  };
  Operando aCompilados[kMaxFilas][kMaxOperandos];
  std::uint8_t aNumOperadores[kMaxFilas];  // operators before the "F" of each row
  // Sub-expressions that read x or y, in ascending order; the others are
  // computed once when compiled, their values kept in aResultados.
  std::uint8_t aVariables[kMaxFilas];
  std::int8_t iNumVariables;
  std::uint8_t bSiempreError;      // a constant part divides by zero
  std::uint8_t bInvalida = 1;      // not compiled, or beyond the limits: every evaluation fails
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
  void Invalidar();
  void Plegar();
};
