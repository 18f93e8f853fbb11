// Random expression texts and their point mutation.
#pragma once

#include <cstdint>
#include <cstring>

#include "candidates/Azar.h"

constexpr int kTamTemporal = 136;
constexpr int kNumSimbolos = 100;
constexpr std::uint32_t kMaxLongExpr = 87;  // longest text 2*43+43 = 129 characters
constexpr int kMaxAbiertos = 20;            // parentheses open at once
constexpr int kLimpiaTemporal = 130;        // scratch characters a generated text may use

struct GeneradorExpresion {
  char sTemporal[kTamTemporal];        // the text last generated or mutated
  char sSimbolos[kNumSimbolos + 1];    // "x", then digits, then "(" and ")"
  std::uint8_t bTablaCreada;           // CrearTabla has succeeded once
  // sSimbolos[v % 100] for every draw v, so that a draw's symbol is one
  // load: generation takes one for each of some 20 draws a text.
  char aPorTirada[azar::kNumValores];

  // Note the order: digits, variable, parentheses. 1 when built, -1 when the
  // three do not sum to 100 (the table is then left as it was).
  std::int32_t CrearTabla(std::uint32_t iPosibN, std::uint32_t iPosibX, std::uint32_t iPosibP);
  void Generar(std::uint32_t iLongMax, std::uint32_t iPosibX, std::uint32_t iPosibP,
               std::uint32_t iPosibN);
  // Generar into sDestino (room for 130 characters), such as a gene's text.
  void GenerarEn(char* sDestino, std::uint32_t iLongMax, std::uint32_t iPosibX,
                 std::uint32_t iPosibP, std::uint32_t iPosibN) const;
  void Mutar(std::uint32_t iPosibX, std::uint32_t iPosibN);

  // Aborts unless GenerarEn may be called with these settings.
  void Comprobar(std::uint32_t iLongMax, std::uint32_t iPosibX, std::uint32_t iPosibN) const;
  // GenerarEn once Comprobar has passed, k = iPosibX + iPosibN (azar::Modulo
  // or azar::ModuloFijo), with the random source's state s in place of the
  // source's own: the state after the text's draws. Inline, so that a
  // program's genes are written with one check for all of them and the state
  // stays in a register from gene to gene.
  template <class M>
  std::uint32_t Escribir(char* sDestino, std::uint32_t iLongMax, M k, std::uint32_t s) const;

  static constexpr char kOperadores[] = "+-*/";  // ORDER OP: draw % 4 = 0, 1, 2, 3
  static constexpr std::uint32_t kCierresJuntos = 24;  // at least kMaxAbiertos, whole words
  static constexpr char kCierres[kCierresJuntos + 1] = "))))))))))))))))))))))))";
  static_assert(kCierresJuntos >= kMaxAbiertos);
  static bool EsParentesis(char c) { return c == '(' || c == ')'; }
  // The same for a symbol of the table ("x", "1" to "9", "(", ")"), where
  // the parentheses alone come below "0": one comparison.
  static bool EsParentesisDeTabla(char c) { return c < '0'; }
  static_assert('(' < '0' && ')' < '0' && '1' > '0' && 'x' > '0');
};

// <texto> = <termino> {<termino>} <cola>
// <termino> = {"("} <operando> [")"] <operador>
// <cola> = <operando> {")"}, one ")" for each one still open
// Most terms have no "(": their three draws (operand, closing, operator)
// are computed from the state before the term side by side, so that a term
// waits for one step of the source, not three; a "(" sends the term the
// long way, one draw after the other. Until the first "(" nothing is open,
// and the terms go by a loop of their own that never looks at the closing
// draw. s is the state before the term's first draw.
template <class M>
inline std::uint32_t GeneradorExpresion::Escribir(char* sDestino, std::uint32_t iLongMax, M k,
                                                  std::uint32_t s) const {
  using azar::Adelantar;
  using azar::Valor;
  const char* T = sSimbolos;
  // The place of the next character; the text goes on while it is not past pUltimo.
  char* d = sDestino;
  const char* const pUltimo = sDestino + iLongMax;
  std::uint32_t iAbiertos = 0;
  bool bFin = false;
  for (;;) {
    const char c = aPorTirada[Valor(Adelantar<1>(s))];
    if (EsParentesisDeTabla(c)) [[unlikely]] break;
    const std::uint32_t sOperador = Adelantar<3>(s);
    d[0] = c;
    d[1] = kOperadores[Valor(sOperador) % 4u];
    d += 2;
    s = sOperador;
    if (d > pUltimo) {
      bFin = true;
      break;
    }
  }
  while (!bFin) {
    char c = aPorTirada[Valor(Adelantar<1>(s))];
    std::uint32_t sCierre = Adelantar<2>(s);
    std::uint32_t sOperador = Adelantar<3>(s);
    if (EsParentesisDeTabla(c)) [[unlikely]] {
      std::uint32_t t = s;
      for (;;) {
        t = Adelantar<1>(t);
        c = aPorTirada[Valor(t)];
        if (!EsParentesisDeTabla(c)) break;
        if (iAbiertos < static_cast<std::uint32_t>(kMaxAbiertos)) {
          *d++ = '(';
          ++iAbiertos;
          continue;
        }
        t = Adelantar<1>(t);
        c = T[k.Resto(Valor(t))];
        break;
      }
      sCierre = Adelantar<1>(t);
      sOperador = Adelantar<2>(t);
    }
    d[0] = c;
    // The closing draw is taken even when nothing is open; it is read only
    // when something is, which stays so for terms on end, and mostly no "("
    // has been opened at all. The ")" is written either way; the operator
    // overwrites it when it does not count.
    if (iAbiertos > 0) {
      const bool bCierra = aPorTirada[Valor(sCierre)] == ')';
      d[1] = ')';
      d += bCierra;
      iAbiertos -= bCierra;
    }
    d[1] = kOperadores[Valor(sOperador) % 4u];
    d += 2;
    s = sOperador;
    bFin = d > pUltimo;
  }
  s = Adelantar<1>(s);
  *d++ = T[k.Resto(Valor(s))];
  // Only the text up to its NUL is ever read, so the rest need not be
  // cleared, and the closing parentheses go as whole words, with no loop
  // whose count comes at random, where there is room for them all.
  if (d + kCierresJuntos <= sDestino + kLimpiaTemporal) [[likely]] {
    std::memcpy(d, kCierres, kCierresJuntos);
    d += iAbiertos;
  } else {
    while (iAbiertos-- > 0) *d++ = ')';
  }
  *d = '\0';
  return s;
}
