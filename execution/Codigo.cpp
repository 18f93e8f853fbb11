#include "execution/Codigo.h"

namespace {

// Operand kinds of a step, in the order X, K, R of each family in Paso.
enum Fuente { kX = 0, kK = 1, kR = 2 };

struct Operando {
  Fuente eFuente;
  std::uint8_t iFila;
  float fValor;
};

Paso Con(Paso eFamilia, Fuente eFuente) {
  return static_cast<Paso>(static_cast<int>(eFamilia) + static_cast<int>(eFuente));
}

class Traductor {
 public:
  Traductor(const Expresion& oExpr, PasoCodigo* aPasos) : e(oExpr), p(aPasos) {}

  // Number of steps written, or -1 when they do not fit.
  int Traducir();

 private:
  const Expresion& e;
  PasoCodigo* p;
  int n = 0;
  bool bFalla = false;  // a constant divisor is zero: every evaluation fails
  bool aVariable[kMaxFilas] = {};

  Operando Leer(int iBanco) const {
    if (iBanco == Expresion::kBancoX) return {kX, 0, 0.0f};
    // A run always evaluates with y = 0.
    if (iBanco == Expresion::kBancoY) return {kK, 0, 0.0f};
    if (iBanco >= Expresion::kBancoSub && iBanco < Expresion::kBancoDigito &&
        aVariable[iBanco - Expresion::kBancoSub])
      return {kR, static_cast<std::uint8_t>(iBanco - Expresion::kBancoSub), 0.0f};
    return {kK, 0, e.aBanco[iBanco]};  // a digit, or a group computed when compiling
  }
  void Poner(Paso eTipo, std::uint8_t a = 0, float fValor = 0.0f) {
    if (n > 0 && n <= kMaxPasos && Fundir(p[n - 1], eTipo, a, fValor)) return;
    if (n < kMaxPasos) p[n] = PasoCodigo{eTipo, a, 0, 0, fValor};
    ++n;
  }
  static bool Fundir(PasoCodigo& u, Paso eTipo, std::uint8_t a, float fValor);
  void Poner(Paso eFamilia, const Operando& o) { Poner(Con(eFamilia, o.eFuente), o.iFila, o.fValor); }
  bool Corta(int iFila);
  void Fila(int iFila);
};

// Folds a step into the one before it when a single step does both.
bool Traductor::Fundir(PasoCodigo& u, Paso eTipo, std::uint8_t a, float fValor) {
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
    if (t < 0 || (s == kK && t == kK)) return false;  // one constant per step
    static constexpr Paso kProductos[3][3] = {
        {Paso::ProductoXX, Paso::ProductoXK, Paso::ProductoXR},
        {Paso::ProductoKX, Paso::Compilar, Paso::ProductoKR},
        {Paso::ProductoRX, Paso::ProductoRK, Paso::ProductoRR}};
    u.eTipo = kProductos[s][t];
    if (t == kR) u.b = a;
    if (t == kK) u.fValor = fValor;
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
Paso EnFloat(Paso e) {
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
bool FundirProducto(PasoCodigo& u, Paso eFin) {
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

// A row of one operator between x and a constant, or x and x: one step.
bool Traductor::Corta(int iFila) {
  const int k = e.aNumOperadores[iFila];
  if (k > 1 || iFila != e.cUltimaSub) return false;
  const Operando a = Leer(e.aIndices[iFila][0]);
  if (k == 0) {
    if (a.eFuente != kX) return false;
    Poner(Paso::SoloX);
    return true;
  }
  const Operando b = Leer(e.aIndices[iFila][1]);
  if (a.eFuente == kR || b.eFuente == kR || (a.eFuente == kK && b.eFuente == kK)) return false;
  const char c = e.aOperadores[iFila][0];
  // Sums and differences in float, as in EnFloat.
  Paso eTipo;
  if (a.eFuente == kX && b.eFuente == kX) {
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
  const bool bXPrimero = a.eFuente == kX;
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
void Traductor::Fila(int iFila) {
  if (Corta(iFila)) return;
  const int k = e.aNumOperadores[iFila];
  const char* aOps = e.aOperadores[iFila];
  const std::uint8_t* aIdx = e.aIndices[iFila];
  Poner(Paso::CargaX, Leer(aIdx[0]));
  bool bProducto = false;
  bool bVarios = false;
  bool bMudo = false;  // in a term after "^"
  char cSigno = '=';
  int iTerminos = 1;
  int iPrimero = -1;  // the step that ends the first term
  for (int j = 0; j < k; ++j) {
    const char c = aOps[j];
    const Operando v = Leer(aIdx[j + 1]);
    if (c == '/') {
      if (v.eFuente == kK) {
        if (DivisorNulo(v.fValor)) bFalla = true;
        if (!bMudo) Poner(Paso::DivK, 0, v.fValor);
      } else if (bMudo) {
        Poner(v.eFuente == kX ? Paso::ComprobarX : Paso::ComprobarR, v.iFila);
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
  if (iTerminos == 2 && !bMudo && n <= kMaxPasos && EnFloat(p[n - 1].eTipo) != p[n - 1].eTipo) {
    p[iPrimero].eTipo = EnFloat(p[iPrimero].eTipo);
    p[n - 1].eTipo = EnFloat(p[n - 1].eTipo);
    // A term that is the product of two operands, x or a constant, goes into
    // the step that ends it: the last term, then the first.
    if (FundirProducto(p[n - 2], p[n - 1].eTipo)) --n;
    if (iPrimero >= 1 && FundirProducto(p[iPrimero - 1], p[iPrimero].eTipo)) {
      for (int i = iPrimero; i + 1 < n; ++i) p[i] = p[i + 1];
      --n;
    }
  }
}

int Traductor::Traducir() {
  if (e.bInvalida || e.bSiempreError) return -1;
  for (int v = 0; v < e.iNumVariables; ++v) {
    const int s = e.aVariables[v];
    if (e.aFalla[s]) return -1;
    Fila(s);
    if (s != e.cUltimaSub) Poner(Paso::Guardar, static_cast<std::uint8_t>(s));
    aVariable[s] = true;
  }
  if (!aVariable[e.cUltimaSub]) Poner(Paso::Resultado, 0, e.aResultados[e.cUltimaSub]);
  return bFalla ? -1 : n;
}

}  // namespace

void Codigo::Traducir(const Expresion& oExpr) {
  const PasoCodigo oFinal = aPasos[iFin];  // the steps may write over it
  const int n = Traductor(oExpr, aPasos).Traducir();
  if (n < 0) {
    aPasos[0] = PasoCodigo{Paso::Falla, 0, 0, 0, 0.0f};
    iFin = 1;
  } else if (n > kMaxPasos) {
    aPasos[0] = PasoCodigo{Paso::Generico, 0, 0, 0, 0.0f};
    iFin = 1;
  } else {
    iFin = static_cast<std::uint8_t>(n);
  }
  aPasos[iFin] = oFinal;
}
