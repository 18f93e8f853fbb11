#include "execution/Expresion.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kTamCopia = kMaxTextoLimpio + 2;  // "@", the text, NUL

inline bool EsOperador(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// The bytes that normalising leaves as they are; NUL is not one of them.
constexpr auto kLimpio = [] {
  std::array<bool, 256> a{};
  for (int c = ' ' + 1; c < 128; ++c) a[static_cast<std::size_t>(c)] = !(c >= 'A' && c <= 'Z');
  return a;
}();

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
  // Generated texts are already clean: find the first byte to change, if any,
  // before writing anything.
  while (kLimpio[static_cast<unsigned char>(*sTexto)]) ++sTexto;
  if (!*sTexto) return;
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
    Escrita(cUltimaSub);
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
  Escrita(cUltimaSub);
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
  std::uint8_t* aIdx = aIndices[iSub];
  int iPrimeraMala = kMaxOperandos;  // first operand that names nothing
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
    if (c >= '0' && c <= '9') {
      aIdx[d] = static_cast<std::uint8_t>(kBancoDigito + (c - '0'));  // as atof reads a digit
    } else if (c == '.') {
      aIdx[d] = kBancoDigito;  // a lone "." reads as 0
    } else if (c == 'x') {
      aIdx[d] = kBancoX;
    } else if (c == 'y') {
      aIdx[d] = kBancoY;
    } else {
      // Only a sub-expression computed before this one can be read.
      const int iRef = static_cast<unsigned char>(c) - 65;
      if (iRef >= 0 && iRef < iSub) {
        aIdx[d] = static_cast<std::uint8_t>(kBancoSub + iRef);
      } else {
        aIdx[d] = kBancoDigito;
        if (iPrimeraMala > d) iPrimeraMala = d;
      }
    }
    ++d;
  }
  aOperadores[iSub][k] = 'F';
  aNumOperadores[iSub] = static_cast<std::uint8_t>(k);
  // Only operands 0..k are read: one behind every operator. Operators without
  // an operand behind them read a value that is not there.
  aFalla[iSub] = iPrimeraMala <= k || d <= k;
  for (int g = d; g <= k; ++g) aIdx[g] = kBancoDigito;
}

void Expresion::CompilarNormalizado(const char* sTexto) {
  bInvalida = 0;
  bError = 0;
  cUltimaSub = 0;
  for (int i = 0; i < iFilasEscritas; ++i) aSubExpresiones[i][0] = '\0';
  iFilasEscritas = 0;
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
  for (int d = 0; d < 10; ++d) aBanco[kBancoDigito + d] = static_cast<float>(d);
  for (int s = 0; s <= cUltimaSub; ++s) {
    bool b = false;
    if (!aFalla[s])
      for (int g = 0; g <= aNumOperadores[s]; ++g) {
        const int i = aIndices[s][g];
        b |= i == kBancoX || i == kBancoY ||
             (i >= kBancoSub && i < kBancoDigito && aDepende[i - kBancoSub]);
      }
    aDepende[s] = b;
    if (b) {
      aVariables[iNumVariables++] = static_cast<std::uint8_t>(s);
    } else {
      aResultados[s] = static_cast<float>(EvaluarSub(s, 0.0f, 0.0f));
      aBanco[kBancoSub + s] = aResultados[s];
    }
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

