#include "execution/Expresion.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kTamCopia = kMaxTextoLimpio + 2;  // "@", the text, NUL

inline bool EsOperador(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

}  // namespace

// <texto> = any bytes; capitals become small letters.
void Expresion::Minusculas(char* sTexto) {
  for (; *sTexto; ++sTexto)
    if (*sTexto >= 'A' && *sTexto <= 'Z') *sTexto = static_cast<char>(*sTexto - 'A' + 'a');
}

// Spaces, control codes 1..30 and every byte from 128 on are taken out; code 31
// stays, as do 33..127.
void Expresion::QuitarEspacios(char* sTexto) {
  char* pDestino = sTexto;
  for (const char* p = sTexto; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == ' ' || (c >= 1 && c <= 30) || c >= 128) continue;
    *pDestino++ = *p;
  }
  *pDestino = '\0';
}

void Expresion::Normalizar(char* sTexto) {
  char* pDestino = sTexto;
  for (const char* p = sTexto; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == ' ' || (c >= 1 && c <= 30) || c >= 128) continue;
    *pDestino++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : *p;
  }
  *pDestino = '\0';
}

void Expresion::Invalidar() {
  bInvalida = 1;
  cUltimaSub = 0;
  aSubExpresiones[0][0] = '\0';
  aNumOperadores[0] = 0;
  aOperadores[0][0] = 'F';
}

// <grupo> = "(" <texto sin "("> ")". The rightmost "(" is always taken first,
// so the first ")" after it closes an innermost group; the group becomes a
// sub-expression and "@" and its letter stand in its place.
void Expresion::Aplanar(char* sCopia) {
  int n = static_cast<int>(std::strlen(sCopia));
  for (int p = n - 1; p >= 1; --p) {
    if (sCopia[p] != '(') continue;
    sCopia[p] = '<';  // stays when unmatched
    int q = p + 1;
    while (q < n && sCopia[q] != ')') ++q;
    if (q >= n) continue;
    const int iLargo = q - p - 1;
    if (cUltimaSub >= kMaxGrupos || iLargo >= kTamSubExpresion) {
      Invalidar();
      return;
    }
    std::memcpy(aSubExpresiones[cUltimaSub], sCopia + p + 1, static_cast<std::size_t>(iLargo));
    aSubExpresiones[cUltimaSub][iLargo] = '\0';
    sCopia[p] = '@';
    sCopia[p + 1] = static_cast<char>('A' + cUltimaSub);
    std::memmove(sCopia + p + 2, sCopia + q + 1, static_cast<std::size_t>(n - q));  // NUL too
    n -= iLargo;
    ++cUltimaSub;
  }
}

// The top level loses the "@" that guarded position 0; a sub-expression that
// starts with "-" reads as if "0" stood in front of it.
void Expresion::AjustarSignos(const char* sCopia) {
  const char* sNivel = sCopia + 1;
  const std::size_t iLargo = std::strlen(sNivel);
  if (iLargo >= kTamSubExpresion) {
    Invalidar();
    return;
  }
  std::memcpy(aSubExpresiones[cUltimaSub], sNivel, iLargo + 1);
  for (int s = 0; s <= cUltimaSub; ++s) {
    char* sSub = aSubExpresiones[s];
    if (sSub[0] != '-') continue;
    const std::size_t iSub = std::strlen(sSub);
    if (iSub + 1 >= kTamSubExpresion) {
      Invalidar();
      return;
    }
    std::memmove(sSub + 1, sSub, iSub + 1);
    sSub[0] = '0';
  }
}

void Expresion::Separar() {
  for (int s = 0; s <= cUltimaSub && !bInvalida; ++s) SepararSub(aSubExpresiones[s], s);
}

// <sub> = <operando> {<operador> <operando>}, with <operando> one character or
// "@" and a reference letter. Operand k and operand k+1 meet at operator k.
void Expresion::SepararSub(const char* sTexto, int iSub) {
  int d = 0;
  int k = 0;
  char (*aFila)[kTamOperando] = aOperandos[iSub];
  Operando* aComp = aCompilados[iSub];
  for (const char* p = sTexto; *p; ++p) {
    char c = *p;
    if (EsOperador(c) || c == '^') {
      // A row the evaluator could not hold: more operators than operands allow.
      if (k >= kMaxOperandos - 1) {
        Invalidar();
        return;
      }
      aOperadores[iSub][k++] = c;
      continue;
    }
    if (d >= kMaxOperandos) {
      Invalidar();
      return;
    }
    if (c == '@') {
      c = p[1];
      if (c != '\0') ++p;  // an "@" at the end refers to nothing
    }
    aFila[d][0] = c;
    aFila[d][1] = '\0';
    Operando& o = aComp[d];
    if (c == '.' || (c >= '0' && c <= '9')) {
      o.cClase = kConstante;
      o.fValor = c == '.' ? 0.0f : static_cast<float>(c - '0');  // as atof reads one character
    } else if (c == 'x') {
      o.cClase = kVariableX;
    } else if (c == 'y') {
      o.cClase = kVariableY;
    } else {
      // Only a sub-expression computed before this one can be read.
      const int iRef = static_cast<unsigned char>(c) - 65;
      if (iRef >= 0 && iRef < iSub) {
        o.cClase = kReferencia;
        o.iRef = static_cast<std::uint8_t>(iRef);
      } else {
        o.cClase = kFaltante;
      }
    }
    ++d;
  }
  aOperadores[iSub][k] = 'F';
  aNumOperadores[iSub] = static_cast<std::uint8_t>(k);
  // Operators without an operand behind them read a value that is not there.
  for (int g = d; g <= k; ++g) aComp[g].cClase = kFaltante;
}

void Expresion::CompilarNormalizado(const char* sTexto) {
  bInvalida = 0;
  bError = 0;
  cUltimaSub = 0;
  for (auto& sSub : aSubExpresiones) sSub[0] = '\0';
  const std::size_t iLargo = std::strlen(sTexto);
  bFuenteValida = iLargo < kTamFuente;
  if (bFuenteValida) std::memcpy(sFuente, sTexto, iLargo + 1);
  if (iLargo > kMaxTextoLimpio) {
    Invalidar();
    return;
  }
  char sCopia[kTamCopia];
  sCopia[0] = '@';
  std::memcpy(sCopia + 1, sTexto, iLargo + 1);
  Aplanar(sCopia);
  if (!bInvalida) AjustarSignos(sCopia);
  if (!bInvalida) Separar();
  if (!bInvalida) Plegar();
}

// A sub-expression that reads neither x nor y, directly or through the groups
// it refers to, has the same value at every evaluation: it is computed here,
// by the same code and so to the same bits, and only the others are left to
// Evaluar.
void Expresion::Plegar() {
  bool aDepende[kMaxFilas];
  iNumVariables = 0;
  bError = 0;
  for (int s = 0; s <= cUltimaSub; ++s) {
    bool b = false;
    for (int g = 0; g <= aNumOperadores[s]; ++g) {
      const Operando& o = aCompilados[s][g];
      b |= o.cClase == kVariableX || o.cClase == kVariableY ||
           (o.cClase == kReferencia && aDepende[o.iRef]);
    }
    aDepende[s] = b;
    if (b)
      aVariables[iNumVariables++] = static_cast<std::uint8_t>(s);
    else
      aResultados[s] = static_cast<float>(EvaluarSub(s, 0.0f, 0.0f));
  }
  bSiempreError = bError;
  bError = 0;
}

float Expresion::Preparar(char* sTexto, float fX, float fY) {
  Minusculas(sTexto);
  QuitarEspacios(sTexto);
  CompilarNormalizado(sTexto);
  const float f = Evaluar(fX, fY);
  if (bError) {
    bError = 0;
    return 0.0f;
  }
  return f;
}

bool Expresion::Vigente(const char* sTexto) const {
  return bFuenteValida && std::strcmp(sTexto, sFuente) == 0;
}

void Expresion::Recompilar(char* sTexto) {
  if (Vigente(sTexto)) {
    bError = 0;
    return;
  }
  Normalizar(sTexto);
  CompilarNormalizado(sTexto);
}

float Expresion::Evaluar(float fX, float fY) {
  bError = 0;
  if (bInvalida) {
    bError = 1;
    return 0.0f;
  }
  // Every sub-expression is evaluated, also after a failure: aResultados
  // always holds the value of each one.
  for (int i = 0; i < iNumVariables; ++i) {
    const int s = aVariables[i];
    aResultados[s] = static_cast<float>(EvaluarSub(s, fX, fY));
  }
  if (bSiempreError) bError = 1;
  return bError ? 0.0f : aResultados[cUltimaSub];
}

// One pass over the row does what the three passes of the definition do: all
// divisions first (each "/" chain left to right, the divisor always an
// original operand), then the products of those quotients left to right, then
// the terms summed in double. Every quotient and product is a float.
double Expresion::EvaluarSub(int iSub, float fX, float fY) {
  const Operando* aComp = aCompilados[iSub];
  const char* aOps = aOperadores[iSub];
  const int k = aNumOperadores[iSub];

  bool bFalla = false;
  auto Valor = [&](const Operando& o) -> float {
    switch (o.cClase) {
      case kConstante: return o.fValor;
      case kVariableX: return fX;
      case kVariableY: return fY;
      case kReferencia: return aResultados[o.iRef];
      default: bFalla = true; return 0.0f;
    }
  };

  float fCadena = Valor(aComp[0]);
  float fProducto = 1.0f;  // 1 * v is v, to the bit
  double dSuma = 0.0;
  char cSigno = '=';       // the first term is taken as it is, sign of zero included
  for (int j = 0; j < k; ++j) {
    const char c = aOps[j];
    const float v = Valor(aComp[j + 1]);
    if (c == '/') {
      if (v == 0.0f || v != v) {  // zero of either sign, or not a number
        bFalla = true;
        break;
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
  if (bFalla) {
    bError = 1;
    return 0.0;
  }
  fProducto = fProducto * fCadena;
  if (cSigno == '+') dSuma += fProducto;
  else if (cSigno == '-') dSuma -= fProducto;
  else if (cSigno == '=') dSuma = fProducto;
  return dSuma;
}
