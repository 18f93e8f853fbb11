// Compiling an expression text straight into the steps that a run executes,
// in one scan of the text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "execution/Codigo.h"
#include "execution/Expresion.h"

// Where a step takes an operand from, in the order X, K, R that each family
// of steps in Paso has.
enum class Fuente : std::uint8_t { kX = 0, kK = 1, kR = 2 };

struct OperandoPaso {
  Fuente eFuente;
  std::uint8_t iFila;  // the group, for kR
  float fValor;        // the constant, for kK
};

// Writes the steps of an expression's rows, one row after the other in the
// order of their numbers; only rows that read x are written, the others are
// constants of the rows that read them. aPasos has room for
// kMaxPasosExpresion steps, which every text fits.
class EmisorPasos {
 public:
  explicit EmisorPasos(PasoCodigo* aPasos) : p(aPasos) {}

  // Row iFila: operand j and operand j + 1 meet at operator j (k operators).
  // bUltima for the top level, which keeps its value instead of storing it.
  void Fila(bool bUltima, const OperandoPaso* aOperandos, const char* aOperadores, int k);
  // The row just written is group iFila: its last step stores its value there.
  void Guardar(int iFila) { p[n - 1].c = static_cast<std::uint8_t>(iFila); }
  void Resultado(float f) { Poner(Paso::Resultado, 0, f); }  // a top level that reads no x
  // Steps written, or -1 when a constant divisor is zero and so every
  // evaluation fails.
  int Fin() const { return bFalla ? -1 : n; }

 private:
  PasoCodigo* p;
  int n = 0;
  bool bFalla = false;

  void Poner(Paso eTipo, std::uint8_t a = 0, float fValor = 0.0f) {
    p[n++] = PasoCodigo{eTipo, a, 0, 0, fValor};
  }
  void Poner(Paso eFamilia, const OperandoPaso& o);
  bool Corta(const OperandoPaso* aOperandos, const char* aOperadores, int k);
};

// The end of a two-term row's term of two factors, x or a constant (a
// PrimeroFM, SumaFinFM or RestaFinFM after ProductoXX, ProductoXK or
// ProductoKX), folded into the product step u: false where they do not fold.
bool FundirProducto(PasoCodigo& u, Paso eFin);

// The steps of a normalised expression text: how many were written into
// aPasos (room for kMaxPasosExpresion), or -1 when every evaluation of the
// text fails (beyond the limits, an operand that names nothing, a constant
// part that divides by zero). The same steps as the text's rows in an
// Expresion would give, with the same values.
int CompilarPasos(const char* sTexto, PasoCodigo* aPasos);
// The same for a text of iLargo characters.
int CompilarPasos(const char* sTexto, std::size_t iLargo, PasoCodigo* aPasos);
