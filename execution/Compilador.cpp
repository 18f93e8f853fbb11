#include "execution/Compilador.h"

#include <array>
#include <cstring>

namespace {

Paso Con(Paso eFamilia, Fuente eFuente) {
  return static_cast<Paso>(static_cast<int>(eFamilia) + static_cast<int>(eFuente));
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

// The last step of a term that ends a row of several, and the rounding of
// the row's sum, as one step.
Paso ConRedondeo(Paso e) {
  switch (e) {
    case Paso::SumaX: return Paso::SumaFinX;
    case Paso::SumaK: return Paso::SumaFinK;
    case Paso::SumaR: return Paso::SumaFinR;
    case Paso::RestaX: return Paso::RestaFinX;
    case Paso::RestaK: return Paso::RestaFinK;
    case Paso::RestaR: return Paso::RestaFinR;
    case Paso::Suma: return Paso::SumaFin;
    case Paso::SumaM: return Paso::SumaFinM;
    case Paso::Resta: return Paso::RestaFin;
    case Paso::RestaM: return Paso::RestaFinM;
    default: return Paso::Redondeo;  // nothing to fold into: a step of its own
  }
}

}  // namespace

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

// <fila> = <termino> {("+" | "-" | "^") <termino>}
// <termino> = <factor> {("*" | "/") <factor>}
// The steps read the operands in the order the evaluator does. A term's
// first factor waits for what follows it, so that it goes into the step
// that follows: the term's end when it stands alone, the product when a "*"
// comes. A term after "^" adds nothing, so only its divisors are looked at.
// Whether the row has more than one term is known at its first "+", "-" or
// "^": only then does the first term's end become a double.
void EmisorPasos::Fila(bool bUltima, const OperandoPaso* aOperandos, const char* aOperadores,
                       int k) {
  if (bUltima && Corta(aOperandos, aOperadores, k)) return;
  // Where the term stands: its first factor still waiting, past it without
  // or with a product, or in a term that adds nothing.
  enum { kEsperando, kDentro, kProducto, kMudo } eTermino = kEsperando;
  OperandoPaso oPrimero = aOperandos[0];  // the waiting factor
  char cSigno = '=';                      // of the current term; "=" the first
  int iTerminos = 1;
  int iPrimero = -1;  // the step that ends the first term
  // The end of the current term as a step of its own (past its first
  // factor); the step after each of these ends a product.
  const auto Terminar = [&](Paso ePrimero, Paso eSuma, Paso eResta) {
    const Paso e = cSigno == '=' ? ePrimero : cSigno == '+' ? eSuma : eResta;
    Poner(static_cast<Paso>(static_cast<int>(e) + (eTermino == kProducto)));
    if (cSigno == '=') iPrimero = n - 1;
  };
  for (int j = 0; j < k; ++j) {
    const char c = aOperadores[j];
    const OperandoPaso& v = aOperandos[j + 1];
    if (c == '/' && v.eFuente == Fuente::kK && DivisorNulo(v.fValor)) bFalla = true;
    if (c == '/' || c == '*') {
      switch (eTermino) {
        case kEsperando:
          if (c == '/' || (oPrimero.eFuente == Fuente::kK && v.eFuente == Fuente::kK)) {
            Poner(Paso::CargaX, oPrimero);
            Poner(c == '/' ? Paso::DivX : Paso::Mul1X, v);
          } else {
            // One constant per step: a K factor lends its value, an R one its group.
            static constexpr Paso kProductos[3][3] = {
                {Paso::ProductoXX, Paso::ProductoXK, Paso::ProductoXR},
                {Paso::ProductoKX, Paso::Compilar, Paso::ProductoKR},
                {Paso::ProductoRX, Paso::ProductoRK, Paso::ProductoRR}};
            const Paso e = kProductos[static_cast<int>(oPrimero.eFuente)][static_cast<int>(v.eFuente)];
            const bool bK = v.eFuente == Fuente::kK;
            p[n++] = PasoCodigo{e, oPrimero.iFila,
                                static_cast<std::uint8_t>(v.eFuente == Fuente::kR ? v.iFila : 0), 0,
                                bK ? v.fValor : oPrimero.fValor};
          }
          eTermino = c == '/' ? kDentro : kProducto;
          break;
        case kDentro:
        case kProducto:
          if (c == '/') {
            Poner(Paso::DivX, v);
          } else {
            Poner(eTermino == kProducto ? Paso::MulX : Paso::Mul1X, v);
            eTermino = kProducto;
          }
          break;
        case kMudo:
          if (c == '/' && v.eFuente != Fuente::kK)
            Poner(v.eFuente == Fuente::kX ? Paso::ComprobarX : Paso::ComprobarR, v.iFila);
          break;
      }
      continue;
    }
    // "+", "-" or "^": the term ends and the next begins.
    if (eTermino == kEsperando) {
      const Paso e = cSigno == '=' ? Paso::PrimeroX : cSigno == '+' ? Paso::SumaX : Paso::RestaX;
      Poner(e, oPrimero);
      if (cSigno == '=') iPrimero = n - 1;
    } else if (eTermino != kMudo) {
      Terminar(Paso::Primero, Paso::Suma, Paso::Resta);
    }
    ++iTerminos;
    cSigno = c;
    eTermino = c == '+' || c == '-' ? kEsperando : kMudo;
    oPrimero = v;
  }
  if (iTerminos == 1) {
    if (eTermino == kEsperando) Poner(Paso::CargaX, oPrimero);
    Poner(static_cast<Paso>(static_cast<int>(Paso::Termino) + (eTermino == kProducto)));
    return;
  }
  // The last term's end and the rounding of the sum: one step.
  if (eTermino == kEsperando) {
    Poner(cSigno == '+' ? Paso::SumaFinX : Paso::RestaFinX, oPrimero);
  } else if (eTermino != kMudo) {
    Terminar(Paso::Primero, Paso::Suma, Paso::Resta);
    p[n - 1].eTipo = ConRedondeo(p[n - 1].eTipo);
  } else if (const Paso e = ConRedondeo(p[n - 1].eTipo); e != Paso::Redondeo) {
    p[n - 1].eTipo = e;  // behind a term that adds nothing
  } else {
    Poner(Paso::Redondeo);
  }
  if (iTerminos == 2 && eTermino != kMudo) {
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
  explicit Compilador(PasoCodigo* aPasos) : oEmisor(aPasos) {}

  // The steps of the text; -1 when every evaluation fails.
  int Compilar(const char* sTexto, std::size_t iLargo);
  // The same for a text without "@": -2 when it has one, or a ")" has no
  // "(" before it, which only Compilar reads.
  int CompilarSinArrobas(const char* sTexto, std::size_t iLargo);

 private:
  EmisorPasos oEmisor;
  bool aVariable[kMaxFilas];  // the row reads x or y, directly or through a group
  float aValor[kMaxFilas];    // the value of a row that does not

  bool Fila(const char* sAlReves, int iLargo, int iFila, bool bUltima);
  bool Terminar(int iFila, bool bUltima, const OperandoPaso* aOperandos, const bool* aLeeX,
                const char* aOperadores, int d, int k, int iPrimeraMala);
};

// The operand that a character is, as Fila reads it (but "@", which takes
// the character after it).
struct Lectura {
  OperandoPaso oOperando;
  bool bLeeX;      // x or y: a run always evaluates with y = 0
  bool bMala;      // names nothing (an operator, when "@" makes it an operand)
  bool bOperador;  // "+", "-", "*", "/" or "^", not an operand
  bool bArroba;    // "@", which takes the character after it
};

constexpr auto kLecturas = [] {
  std::array<Lectura, 256> a{};
  for (int c = 0; c < 256; ++c) a[static_cast<std::size_t>(c)] = {{Fuente::kK, 0, 0.0f}, false, true, false, false};
  for (int d = 0; d <= 9; ++d) a['0' + d].oOperando.fValor = static_cast<float>(d);  // as atof reads a digit
  for (int d = 0; d <= 9; ++d) a['0' + d].bMala = false;
  a['.'].bMala = false;  // a lone "." is 0
  a['x'] = {{Fuente::kX, 0, 0.0f}, true, false, false, false};
  a['y'] = {{Fuente::kK, 0, 0.0f}, true, false, false, false};
  for (char c : {'+', '-', '*', '/', '^'}) a[static_cast<unsigned char>(c)] = {{Fuente::kK, 0, 0.0f}, false, true, true, false};
  a['@'].bArroba = true;
  return a;
}();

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
    if (kLecturas[static_cast<unsigned char>(c)].bOperador) {
      if (k >= kMaxOperandos - 1) return false;
      aOperadores[k++] = c;
      continue;
    }
    if (d >= kMaxOperandos) return false;
    if (c == '@') c = i > 0 ? sAlReves[--i] : '\0';  // an "@" at the end names nothing
    const Lectura& l = kLecturas[static_cast<unsigned char>(c)];
    aOperandos[d] = l.oOperando;
    aLeeX[d] = l.bLeeX;
    if (l.bMala) {
      // Only a row numbered before this one can be read.
      const int iRef = static_cast<unsigned char>(c) - 65;
      if (iRef >= 0 && iRef < iFila) {
        aLeeX[d] = aVariable[iRef];
        if (aLeeX[d]) aOperandos[d] = {Fuente::kR, static_cast<std::uint8_t>(iRef), 0.0f};
        else aOperandos[d].fValor = aValor[iRef];
      } else if (iPrimeraMala > d) {
        iPrimeraMala = d;
      }
    }
    ++d;
  }
  return Terminar(iFila, bUltima, aOperandos, aLeeX, aOperadores, d, k, iPrimeraMala);
}

// A row read: its steps, or its value when it reads no x.
bool Compilador::Terminar(int iFila, bool bUltima, const OperandoPaso* aOperandos,
                          const bool* aLeeX, const char* aOperadores, int d, int k,
                          int iPrimeraMala) {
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
int Compilador::Compilar(const char* sTexto, std::size_t iLargo) {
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

// Compilar for the texts that the search writes, and most others: without an
// "@", every character is an operand or an operator on its own, so the
// operands and operators of each row are taken as the text is read, with no
// branch on which of them a character is, and a group is one operand of the
// row around it.
int Compilador::CompilarSinArrobas(const char* sTexto, std::size_t iLargo) {
  if (iLargo > kMaxTextoLimpio) return -1;
  // The open rows' operands and operators, written from the top of their
  // arrays down as the text is read from its end, so that each row's lie in
  // order from left to right, below those of the row that holds it. One
  // place is left below them for the "0" of a leading "-".
  constexpr int kTope = static_cast<int>(kMaxTextoLimpio) + 1;
  OperandoPaso aOperandos[kTope];
  bool aLeeX[kTope];
  char aOperadores[kTope];
  struct Abierta {
    std::uint8_t iOperando, iOperador;  // where the row's own end, above them
    std::uint8_t iLargo;                // characters, a group two
    std::int16_t iMala;                 // the first operand that names nothing, or -1
    char cPrimero;                      // the row's first character so far
  };
  Abierta aAbiertas[kMaxTextoLimpio];
  int iAbiertos = 0;
  Abierta oFila{kTope, kTope, 0, -1, '\0'};  // the row being read
  int d = kTope;  // the row's first operand so far
  int k = kTope;  // and operator
  int iGrupos = 0;
  // Row oFila read whole.
  const auto Leida = [&](int iFila, bool bUltima) {
    const bool bMenos = oFila.cPrimero == '-';  // reads as "0-"
    if (bMenos && oFila.iLargo + 1 >= kTamSubExpresion) return false;
    const int iOperandos = oFila.iOperando - d + bMenos;
    const int iOperadores = oFila.iOperador - k;
    if (iOperandos > kMaxOperandos || iOperadores > kMaxOperandos - 1) return false;
    const int iInicio = d - bMenos;
    if (bMenos) {
      aOperandos[iInicio] = {Fuente::kK, 0, 0.0f};
      aLeeX[iInicio] = false;
    }
    const int iMala = oFila.iMala < 0 ? kMaxOperandos : oFila.iMala - iInicio;
    return Terminar(iFila, bUltima, aOperandos + iInicio, aLeeX + iInicio, aOperadores + k,
                    iOperandos, iOperadores, iMala);
  };
  for (std::size_t i = iLargo; i-- > 0;) {
    const char c = sTexto[i];
    if (c == ')') {
      aAbiertas[iAbiertos++] = oFila;
      oFila = Abierta{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(k), 0, -1, '\0'};
      continue;
    }
    if (c == '(' && iAbiertos > 0) {
      if (iGrupos >= kMaxGrupos || oFila.iLargo >= kTamSubExpresion) return -1;
      if (!Leida(iGrupos, false)) return -1;
      d = oFila.iOperando;
      k = oFila.iOperador;
      oFila = aAbiertas[--iAbiertos];
      // The group as one operand of the row around it.
      --d;
      aLeeX[d] = aVariable[iGrupos];
      aOperandos[d] = aLeeX[d] ? OperandoPaso{Fuente::kR, static_cast<std::uint8_t>(iGrupos), 0.0f}
                               : OperandoPaso{Fuente::kK, 0, aValor[iGrupos]};
      oFila.iLargo = static_cast<std::uint8_t>(oFila.iLargo + 2);
      oFila.cPrimero = '@';
      ++iGrupos;
      continue;
    }
    // "(" with no ")" after it is "<", which names nothing.
    const Lectura& l = kLecturas[static_cast<unsigned char>(c)];
    if (l.bArroba) return -2;
    // Written as both kinds; only the one it is counts.
    aOperadores[k - 1] = c;
    aOperandos[d - 1] = l.oOperando;
    aLeeX[d - 1] = l.bLeeX;
    if (l.bMala && !l.bOperador) oFila.iMala = static_cast<std::int16_t>(d - 1);
    k -= l.bOperador;
    d -= !l.bOperador;
    ++oFila.iLargo;
    oFila.cPrimero = c;
  }
  if (iAbiertos > 0) return -2;
  if (oFila.iLargo >= kTamSubExpresion) return -1;
  if (!Leida(iGrupos, true)) return -1;
  return oEmisor.Fin();
}

}  // namespace

int CompilarPasos(const char* sTexto, std::size_t iLargo, PasoCodigo* aPasos) {
  const int n = Compilador(aPasos).CompilarSinArrobas(sTexto, iLargo);
  if (n != -2) return n;
  return Compilador(aPasos).Compilar(sTexto, iLargo);
}

int CompilarPasos(const char* sTexto, PasoCodigo* aPasos) {
  return CompilarPasos(sTexto, std::strlen(sTexto), aPasos);
}
