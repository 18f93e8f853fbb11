// The way from an expression text to steps before the one-pass compiler,
// kept for the tests as its reference: the text compiled into an
// Expresion's rows (Aplanar, AjustarSignos, Separar and the constant rows
// folded by Plegar), then the rows that read x translated, in the order of
// their numbers, into steps.
#pragma once

#include <memory>

#include "execution/Compilador.h"
#include "execution/Expresion.h"

namespace referencia {

// The steps of an expression's rows as they were written before the
// one-pass compiler: each step put after the one before, and folded into it
// when a single step does both.
class EmisorReferencia {
 public:
  EmisorReferencia(PasoCodigo* aPasos, int iTam) : p(aPasos), iCapacidad(iTam) {}
  void Fila(bool bUltima, const OperandoPaso* aOperandos, const char* aOperadores, int k);
  void Guardar(int iFila) {
    if (n > 0 && n <= iCapacidad) p[n - 1].c = static_cast<std::uint8_t>(iFila);
  }
  void Resultado(float f) { Poner(Paso::Resultado, 0, f); }
  int Fin() const { return bFalla ? -1 : n; }

 private:
  PasoCodigo* p;
  int iCapacidad;
  int n = 0;
  bool bFalla = false;

  void Poner(Paso eTipo, std::uint8_t a = 0, float fValor = 0.0f);
  void Poner(Paso eFamilia, const OperandoPaso& o);
  bool Corta(const OperandoPaso* aOperandos, const char* aOperadores, int k);
};

inline Paso Con(Paso eFamilia, Fuente eFuente) {
  return static_cast<Paso>(static_cast<int>(eFamilia) + static_cast<int>(eFuente));
}

// Folds a step into the one before it when a single step does both.
inline bool Fundir(PasoCodigo& u, Paso eTipo, std::uint8_t a, float fValor) {
  // The operand kind of ePaso within a family that starts with its X step, or -1.
  const auto Tipo = [](Paso ePaso, Paso eFamilia) {
    const int i = static_cast<int>(ePaso) - static_cast<int>(eFamilia);
    return i >= 0 && i < 3 ? i : -1;
  };
  const int s = Tipo(u.eTipo, Paso::CargaX);
  if (s >= 0) {
    const Fuente eFuente = static_cast<Fuente>(s);
    switch (eTipo) {
      case Paso::Primero: u.eTipo = Con(Paso::PrimeroX, eFuente); return true;
      case Paso::Suma: u.eTipo = Con(Paso::SumaX, eFuente); return true;
      case Paso::Resta: u.eTipo = Con(Paso::RestaX, eFuente); return true;
      default: break;
    }
    const int t = Tipo(eTipo, Paso::Mul1X);
    if (t < 0 || (s == 1 && t == 1)) return false;  // one constant per step
    static constexpr Paso kProductos[3][3] = {
        {Paso::ProductoXX, Paso::ProductoXK, Paso::ProductoXR},
        {Paso::ProductoKX, Paso::Compilar, Paso::ProductoKR},
        {Paso::ProductoRX, Paso::ProductoRK, Paso::ProductoRR}};
    u.eTipo = kProductos[s][t];
    if (t == static_cast<int>(Fuente::kR)) u.b = a;
    if (t == static_cast<int>(Fuente::kK)) u.fValor = fValor;
    return true;
  }
  if (eTipo != Paso::Redondeo) return false;
  if (const int i = Tipo(u.eTipo, Paso::SumaX); i >= 0) {
    u.eTipo = Con(Paso::SumaFinX, static_cast<Fuente>(i));
  } else if (const int r = Tipo(u.eTipo, Paso::RestaX); r >= 0) {
    u.eTipo = Con(Paso::RestaFinX, static_cast<Fuente>(r));
  } else if (u.eTipo == Paso::SumaM) {
    u.eTipo = Paso::SumaFinM;
  } else if (u.eTipo == Paso::RestaM) {
    u.eTipo = Paso::RestaFinM;
  } else if (u.eTipo == Paso::Suma) {
    u.eTipo = Paso::SumaFin;
  } else if (u.eTipo == Paso::Resta) {
    u.eTipo = Paso::RestaFin;
  } else {
    return false;
  }
  return true;
}

// The same step for a row of two terms, where the double sum rounded to float
// is the float sum: double has more than twice float's precision, so the
// second rounding never changes the first.
inline Paso EnFloat(Paso e) {
  switch (e) {
    case Paso::Primero: return Paso::PrimeroF;
    case Paso::PrimeroM: return Paso::PrimeroFM;
    case Paso::PrimeroX: return Paso::PrimeroFX;
    case Paso::PrimeroK: return Paso::PrimeroFK;
    case Paso::PrimeroR: return Paso::PrimeroFR;
    case Paso::SumaFin: return Paso::SumaFinF;
    case Paso::SumaFinM: return Paso::SumaFinFM;
    case Paso::SumaFinX: return Paso::SumaFinFX;
    case Paso::SumaFinK: return Paso::SumaFinFK;
    case Paso::SumaFinR: return Paso::SumaFinFR;
    case Paso::RestaFin: return Paso::RestaFinF;
    case Paso::RestaFinM: return Paso::RestaFinFM;
    case Paso::RestaFinX: return Paso::RestaFinFX;
    case Paso::RestaFinK: return Paso::RestaFinFK;
    case Paso::RestaFinR: return Paso::RestaFinFR;
    default: return e;
  }
}

// Folds the end of a term of two factors into the product step before it.
inline bool FundirProducto(PasoCodigo& u, Paso eFin) {
  int iProducto;
  switch (u.eTipo) {
    case Paso::ProductoXX: iProducto = 0; break;
    case Paso::ProductoXK: iProducto = 1; break;
    case Paso::ProductoKX: iProducto = 2; break;
    default: return false;
  }
  Paso eFamilia;
  switch (eFin) {
    case Paso::PrimeroFM: eFamilia = Paso::PrimeroFXX; break;
    case Paso::SumaFinFM: eFamilia = Paso::SumaFinFXX; break;
    case Paso::RestaFinFM: eFamilia = Paso::RestaFinFXX; break;
    default: return false;
  }
  u.eTipo = static_cast<Paso>(static_cast<int>(eFamilia) + iProducto);
  return true;
}


inline void EmisorReferencia::Poner(Paso eTipo, std::uint8_t a, float fValor) {
  if (n > 0 && n <= iCapacidad && Fundir(p[n - 1], eTipo, a, fValor)) return;
  if (n < iCapacidad) p[n] = PasoCodigo{eTipo, a, 0, 0, fValor};
  ++n;
}

inline void EmisorReferencia::Poner(Paso eFamilia, const OperandoPaso& o) {
  Poner(Con(eFamilia, o.eFuente), o.iFila, o.fValor);
}

// A top level of one operator between x and a constant, or x and x: one step.
inline bool EmisorReferencia::Corta(const OperandoPaso* aOperandos, const char* aOperadores, int k) {
  if (k > 1) return false;
  const OperandoPaso& a = aOperandos[0];
  if (k == 0) {
    if (a.eFuente != Fuente::kX) return false;
    Poner(Paso::SoloX);
    return true;
  }
  const OperandoPaso& b = aOperandos[1];
  if (a.eFuente == Fuente::kR || b.eFuente == Fuente::kR ||
      (a.eFuente == Fuente::kK && b.eFuente == Fuente::kK))
    return false;
  const char c = aOperadores[0];
  // Sums and differences in float, as in EnFloat.
  Paso eTipo;
  if (a.eFuente == Fuente::kX && b.eFuente == Fuente::kX) {
    switch (c) {
      case '+': eTipo = Paso::SumaXX; break;
      case '-': eTipo = Paso::RestaXX; break;
      case '*': eTipo = Paso::MulXX; break;
      case '/': eTipo = Paso::DivXX; break;
      default: return false;
    }
    Poner(eTipo);
    return true;
  }
  const bool bXPrimero = a.eFuente == Fuente::kX;
  const float k0 = bXPrimero ? b.fValor : a.fValor;
  switch (c) {
    case '+': eTipo = Paso::SumaXK; break;  // k + x is x + k, to the bit
    case '-': eTipo = bXPrimero ? Paso::RestaXK : Paso::RestaKX; break;
    case '*': eTipo = Paso::MulXK; break;
    case '/':
      if (bXPrimero && DivisorNulo(k0)) {
        bFalla = true;
        return true;
      }
      eTipo = bXPrimero ? Paso::DivXK : Paso::DivKX;
      break;
    default: return false;
  }
  Poner(eTipo, 0, k0);
  return true;
}

// The steps of one row read its operands in the order the evaluator does:
// terms split by "+", "-" and "^", each a product of "/" chains. A term after
// "^" adds nothing, so only its divisors are looked at. Whether the row has
// more than one term is known at its first "+", "-" or "^": only then does
// the first term's end become a double.
inline void EmisorReferencia::Fila(bool bUltima, const OperandoPaso* aOperandos, const char* aOperadores,
                       int k) {
  if (bUltima && Corta(aOperandos, aOperadores, k)) return;
  Poner(Paso::CargaX, aOperandos[0]);
  bool bProducto = false;
  bool bVarios = false;
  bool bMudo = false;  // in a term after "^"
  char cSigno = '=';
  int iTerminos = 1;
  int iPrimero = -1;  // the step that ends the first term
  for (int j = 0; j < k; ++j) {
    const char c = aOperadores[j];
    const OperandoPaso& v = aOperandos[j + 1];
    if (c == '/') {
      if (v.eFuente == Fuente::kK) {
        if (DivisorNulo(v.fValor)) bFalla = true;
        if (!bMudo) Poner(Paso::DivK, 0, v.fValor);
      } else if (bMudo) {
        Poner(v.eFuente == Fuente::kX ? Paso::ComprobarX : Paso::ComprobarR, v.iFila);
      } else {
        Poner(Paso::DivX, v);
      }
      continue;
    }
    if (c == '*') {
      if (!bMudo) Poner(bProducto ? Paso::MulX : Paso::Mul1X, v);
      bProducto = true;
      continue;
    }
    if (!bMudo) {
      const Paso eFin = cSigno == '=' ? Paso::Primero : cSigno == '+' ? Paso::Suma : Paso::Resta;
      Poner(static_cast<Paso>(static_cast<int>(eFin) + bProducto));
      if (cSigno == '=') iPrimero = n - 1;
    }
    ++iTerminos;
    bVarios = true;
    bProducto = false;
    cSigno = c;
    bMudo = c != '+' && c != '-';
    if (!bMudo) Poner(Paso::CargaX, v);
  }
  if (!bVarios) {
    Poner(static_cast<Paso>(static_cast<int>(Paso::Termino) + bProducto));
    return;
  }
  if (!bMudo) {
    const Paso eFin = cSigno == '+' ? Paso::Suma : Paso::Resta;
    Poner(static_cast<Paso>(static_cast<int>(eFin) + bProducto));
  }
  Poner(Paso::Redondeo);
  if (iTerminos == 2 && !bMudo && n <= iCapacidad && EnFloat(p[n - 1].eTipo) != p[n - 1].eTipo) {
    p[iPrimero].eTipo = EnFloat(p[iPrimero].eTipo);
    p[n - 1].eTipo = EnFloat(p[n - 1].eTipo);
    // A term that is the product of two operands, x or a constant, goes into
    // the step that ends it: the last term, then the first.
    if (referencia::FundirProducto(p[n - 2], p[n - 1].eTipo)) --n;
    if (iPrimero >= 1 && referencia::FundirProducto(p[iPrimero - 1], p[iPrimero].eTipo)) {
      for (int i = iPrimero; i + 1 < n; ++i) p[i] = p[i + 1];
      --n;
    }
  }
}


// The steps of a normalised text into aPasos (room for kMaxPasosExpresion):
// how many, or -1 when every evaluation fails.
inline int PasosDeTexto(const char* sTexto, PasoCodigo* aPasos) {
  auto pExpr = std::make_unique<Expresion>();
  const Expresion& e = *pExpr;
  pExpr->CompilarNormalizado(sTexto);
  if (e.bInvalida || e.bSiempreError) return -1;
  EmisorReferencia oEmisor(aPasos, kMaxPasosExpresion);
  bool aVariable[kMaxFilas] = {};
  for (int v = 0; v < e.iNumVariables; ++v) {
    const int s = e.aVariables[v];
    if (e.aFalla[s]) return -1;
    OperandoPaso aOperandos[kMaxOperandos];
    for (int g = 0; g <= e.aNumOperadores[s]; ++g) {
      const int iBanco = e.aIndices[s][g];
      OperandoPaso& o = aOperandos[g];
      if (iBanco == Expresion::kBancoX) {
        o = {Fuente::kX, 0, 0.0f};
      } else if (iBanco == Expresion::kBancoY) {
        o = {Fuente::kK, 0, 0.0f};  // a run always evaluates with y = 0
      } else if (iBanco >= Expresion::kBancoSub && iBanco < Expresion::kBancoDigito &&
                 aVariable[iBanco - Expresion::kBancoSub]) {
        o = {Fuente::kR, static_cast<std::uint8_t>(iBanco - Expresion::kBancoSub), 0.0f};
      } else {
        o = {Fuente::kK, 0, e.aBanco[iBanco]};  // a digit, or a row computed when compiling
      }
    }
    oEmisor.Fila(s == e.cUltimaSub, aOperandos, e.aOperadores[s], e.aNumOperadores[s]);
    if (s != e.cUltimaSub) oEmisor.Guardar(s);
    aVariable[s] = true;
  }
  if (!aVariable[e.cUltimaSub]) oEmisor.Resultado(e.aResultados[e.cUltimaSub]);
  return oEmisor.Fin();
}

}  // namespace referencia
