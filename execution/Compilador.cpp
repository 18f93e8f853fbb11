#include "execution/Compilador.h"

#include <cstring>

namespace {

Paso Con(Paso eFamilia, Fuente eFuente) {
  return static_cast<Paso>(static_cast<int>(eFamilia) + static_cast<int>(eFuente));
}

// Folds a step into the one before it when a single step does both.
bool Fundir(PasoCodigo& u, Paso eTipo, std::uint8_t a, float fValor) {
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

}  // namespace

void EmisorPasos::Poner(Paso eTipo, std::uint8_t a, float fValor) {
  if (n > 0 && n <= iCapacidad && Fundir(p[n - 1], eTipo, a, fValor)) return;
  if (n < iCapacidad) p[n] = PasoCodigo{eTipo, a, 0, 0, fValor};
  ++n;
}

void EmisorPasos::Poner(Paso eFamilia, const OperandoPaso& o) {
  Poner(Con(eFamilia, o.eFuente), o.iFila, o.fValor);
}

// A top level of one operator between x and a constant, or x and x: one step.
bool EmisorPasos::Corta(const OperandoPaso* aOperandos, const char* aOperadores, int k) {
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
void EmisorPasos::Fila(bool bUltima, const OperandoPaso* aOperandos, const char* aOperadores,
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
    if (FundirProducto(p[n - 2], p[n - 1].eTipo)) --n;
    if (iPrimero >= 1 && FundirProducto(p[iPrimero - 1], p[iPrimero].eTipo)) {
      for (int i = iPrimero; i + 1 < n; ++i) p[i] = p[i + 1];
      --n;
    }
  }
}

namespace {

// The rows of a text, as the text is read from its end to its start: a ")"
// opens a group, the "(" that meets it closes it. Groups so close in the
// order of their "(" from right to left, which is the order of their
// numbers, and each is complete, its inner groups already numbered, when it
// closes: its steps can be written at once.
class Compilador {
 public:
  explicit Compilador(PasoCodigo* aPasos) : oEmisor(aPasos, kMaxPasosExpresion) {}

  int Compilar(const char* sTexto);

 private:
  EmisorPasos oEmisor;
  bool aVariable[kMaxFilas];  // the row reads x or y, directly or through a group
  float aValor[kMaxFilas];    // the value of a row that does not

  bool Fila(const char* sAlReves, int iLargo, int iFila, bool bUltima);
};

// <fila> = ["-"] <operando> {<operador> <operando>}, with <operando> one
// character or "@" and the character after it, and the "0" that a leading
// "-" stands for. sAlReves holds the row's characters from its last to its
// first, an inner group as "@" and its letter. Operators and operands are
// paired by their place among their own kind: operand j + 1 stands after
// operator j, wherever the characters were. False when every evaluation of
// the text fails.
bool Compilador::Fila(const char* sAlReves, int iLargo, int iFila, bool bUltima) {
  OperandoPaso aOperandos[kMaxOperandos];
  bool aLeeX[kMaxOperandos];  // the operand is x, y or a row that reads them
  char aOperadores[kMaxOperandos - 1];
  int d = 0;
  int k = 0;
  int iPrimeraMala = kMaxOperandos;  // first operand that names nothing
  int i = iLargo - 1;
  if (i >= 0 && sAlReves[i] == '-') {
    if (iLargo + 1 >= kTamSubExpresion) return false;
    aOperandos[d] = {Fuente::kK, 0, 0.0f};
    aLeeX[d++] = false;
  }
  for (; i >= 0; --i) {
    char c = sAlReves[i];
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
      if (k >= kMaxOperandos - 1) return false;
      aOperadores[k++] = c;
      continue;
    }
    if (d >= kMaxOperandos) return false;
    if (c == '@') c = i > 0 ? sAlReves[--i] : '\0';  // an "@" at the end names nothing
    OperandoPaso& o = aOperandos[d];
    bool& bLeeX = aLeeX[d];
    o = {Fuente::kK, 0, 0.0f};
    bLeeX = false;
    if (c >= '0' && c <= '9') {
      o.fValor = static_cast<float>(c - '0');  // as atof reads a digit; a lone "." is 0
    } else if (c == 'x') {
      o.eFuente = Fuente::kX;
      bLeeX = true;
    } else if (c == 'y') {
      bLeeX = true;  // a run always evaluates with y = 0
    } else if (c != '.') {
      // Only a row numbered before this one can be read.
      const int iRef = static_cast<unsigned char>(c) - 65;
      if (iRef >= 0 && iRef < iFila) {
        bLeeX = aVariable[iRef];
        if (bLeeX) o = {Fuente::kR, static_cast<std::uint8_t>(iRef), 0.0f};
        else o.fValor = aValor[iRef];
      } else if (iPrimeraMala > d) {
        iPrimeraMala = d;
      }
    }
    ++d;
  }
  // Only operands 0..k are read, one behind every operator: one that names
  // nothing, or an operator with no operand behind it, fails every time.
  if (iPrimeraMala <= k || d <= k) return false;
  bool bLeeX = false;
  for (int g = 0; g <= k; ++g) bLeeX |= aLeeX[g];
  aVariable[iFila] = bLeeX;
  if (bLeeX) {
    oEmisor.Fila(bUltima, aOperandos, aOperadores, k);
    if (!bUltima) oEmisor.Guardar(iFila);
    return true;
  }
  // The same value, to the bit, as every evaluation would compute.
  std::uint8_t bError = 0;
  aValor[iFila] = static_cast<float>(
      EvaluarFila(k, aOperadores, [&](int g) { return aOperandos[g].fValor; }, bError));
  if (bError) return false;
  if (bUltima) oEmisor.Resultado(aValor[iFila]);
  return true;
}

// <texto> = <fila>, where a group "(" <fila> ")" counts as one operand. A
// "(" that no ")" follows stays in its row as "<", and a ")" that no "("
// comes before as itself.
int Compilador::Compilar(const char* sTexto) {
  const std::size_t iLargo = std::strlen(sTexto);
  if (iLargo > kMaxTextoLimpio) return -1;
  // The rows being read, each after the one that holds it: from its end to
  // its start, every ")" stays behind in the row before as the place of its
  // group, replaced by "@" and the letter if the group closes.
  char aPila[kMaxTextoLimpio];
  std::uint8_t aInicio[kMaxTextoLimpio];  // where each open group's row starts in aPila
  int iFin = 0;
  int iAbiertos = 0;
  int iGrupos = 0;
  for (std::size_t i = iLargo; i-- > 0;) {
    const char c = sTexto[i];
    if (c == ')') {
      aPila[iFin++] = ')';
      aInicio[iAbiertos++] = static_cast<std::uint8_t>(iFin);
    } else if (c == '(' && iAbiertos > 0) {
      const int iInicio = aInicio[--iAbiertos];
      if (iGrupos >= kMaxGrupos || iFin - iInicio >= kTamSubExpresion) return -1;
      if (!Fila(aPila + iInicio, iFin - iInicio, iGrupos, false)) return -1;
      iFin = iInicio - 1;
      aPila[iFin++] = static_cast<char>('A' + iGrupos);
      aPila[iFin++] = '@';
      ++iGrupos;
    } else {
      aPila[iFin++] = c == '(' ? '<' : c;
    }
  }
  if (iFin >= kTamSubExpresion) return -1;
  if (!Fila(aPila, iFin, iGrupos, true)) return -1;
  return oEmisor.Fin();
}

}  // namespace

int CompilarPasos(const char* sTexto, PasoCodigo* aPasos) { return Compilador(aPasos).Compilar(sTexto); }
