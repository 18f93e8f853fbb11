// A second, independent reading of what the program computes: the value of an
// expression text, a whole program run under a cycle limit, and the fitness of
// a program over a series. It is written from the rules of the language, not
// from the code under test, and shares nothing with it: it works on the texts
// directly, with strings and vectors, and makes no attempt to be fast. Tests
// and fuzz targets compare the program with it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace modelo {

// What a failed run of a program gives, whatever failed.
inline constexpr float kCastigo = 9999999.0f;

// Limits of a text the compiler takes; beyond any of them every evaluation
// fails as a division by zero does.
inline constexpr std::size_t kMaxTexto = 126;      // characters after normalising
inline constexpr std::size_t kMaxGrupos = 26;      // parenthesised groups
inline constexpr std::size_t kMaxSubTexto = 49;    // characters of one flat part, "@L" as 2
inline constexpr std::size_t kMaxOperandos = 20;   // operands of one flat part

// The text as compiling leaves it: capitals made small, and spaces, control
// characters (1 to 30) and bytes from 128 on taken out. A NUL ends the text.
inline std::string Normalizar(std::string_view sTexto) {
  std::string s;
  for (const char cOriginal : sTexto) {
    const auto c = static_cast<unsigned char>(cOriginal);
    if (c == 0) break;
    if (c == ' ' || (c >= 1 && c <= 30) || c >= 128) continue;
    s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  }
  return s;
}

// One flat part of an expression: its operand characters (a digit, ".", "x",
// "y", or the letter of an earlier part) and its operator characters, in the
// order of the text.
struct Parte {
  std::string sOperandos;
  std::string sOperadores;
};

struct Compilada {
  std::vector<Parte> aPartes;  // the groups in the order they were taken out, then the top level
  bool bFuera = false;         // beyond a limit: every evaluation fails
};

inline bool EsOperador(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

inline Compilada Compilar(std::string_view sTexto) {
  Compilada oC;
  const std::string sLimpio = Normalizar(sTexto);
  if (sLimpio.size() > kMaxTexto) oC.bFuera = true;

  // Take out the group whose "(" is rightmost, again and again; a "(" with no
  // ")" after it is marked "<" and left in place. Position 0 holds a mark of
  // its own that no search looks at.
  std::string t = "@" + sLimpio;
  std::vector<std::string> aTextos;
  for (;;) {
    std::size_t p = t.size();
    while (p > 1 && t[p - 1] != '(') --p;
    if (p <= 1) break;
    --p;
    t[p] = '<';
    const std::size_t q = t.find(')', p + 1);
    if (q == std::string::npos) continue;
    aTextos.push_back(t.substr(p + 1, q - p - 1));
    const std::string sReferencia = {'@', static_cast<char>('A' + (aTextos.size() - 1) % 64)};
    t.replace(p, q - p + 1, sReferencia);
  }
  if (aTextos.size() > kMaxGrupos) oC.bFuera = true;
  aTextos.push_back(t.substr(1));

  for (std::string& s : aTextos) {
    if (!s.empty() && s[0] == '-') s.insert(0, "0");  // a leading minus reads as 0 - ...
    if (s.size() > kMaxSubTexto) oC.bFuera = true;
    Parte oParte;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (EsOperador(s[i])) {
        oParte.sOperadores += s[i];
      } else if (s[i] == '@') {
        // The character after "@" names the part; "@" at the end names nothing.
        oParte.sOperandos += i + 1 < s.size() ? s[i + 1] : '\0';
        ++i;
      } else {
        oParte.sOperandos += s[i];
      }
    }
    if (oParte.sOperandos.size() > kMaxOperandos) oC.bFuera = true;
    oC.aPartes.push_back(std::move(oParte));
  }
  return oC;
}

struct Valor {
  float f = 0.0f;
  bool bFalla = false;  // a division by zero, or a value that is not there
};

// The value of part s: divisions left to right, then multiplications left to
// right, each rounded to float, then the sum in double. False when it fails.
// Within the limits a part that reads all its operands has at most 20 of
// them, so fixed lists hold it.
inline bool EvaluarParte(const Compilada& oC, std::size_t s, const float* aHechas, float fX,
                         float fY, double& r) {
  const Parte& oP = oC.aPartes[s];
  // Operator k stands between operands k and k + 1: every operator needs
  // the operand after it. Operands beyond that are never read.
  std::size_t n = oP.sOperadores.size() + 1;
  if (oP.sOperandos.size() < n) return false;
  float v[kMaxOperandos];
  char o[kMaxOperandos];
  for (std::size_t g = 0; g < n; ++g) {
    const char c = oP.sOperandos[g];
    if (c >= '0' && c <= '9') {
      v[g] = static_cast<float>(c - '0');
    } else if (c == '.') {
      v[g] = 0.0f;
    } else if (c == 'x') {
      v[g] = fX;
    } else if (c == 'y') {
      v[g] = fY;
    } else {
      const int iParte = static_cast<unsigned char>(c) - 'A';
      if (iParte < 0 || static_cast<std::size_t>(iParte) >= s) return false;  // nothing there yet
      v[g] = aHechas[iParte];
    }
    if (g + 1 < n) o[g] = oP.sOperadores[g];
  }
  // Operand j + 1 and operator j leave the lists, the rest move up.
  auto Quitar = [&](std::size_t j) {
    for (std::size_t k = j + 1; k + 1 < n; ++k) {
      v[k] = v[k + 1];
      o[k - 1] = o[k];
    }
    --n;
  };
  for (std::size_t j = 0; j + 1 < n;) {
    if (o[j] != '/') {
      ++j;
      continue;
    }
    const float fDivisor = v[j + 1];
    if (fDivisor == 0.0f || std::isnan(fDivisor)) return false;
    v[j] = static_cast<float>(static_cast<double>(v[j]) / static_cast<double>(fDivisor));
    Quitar(j);
  }
  for (std::size_t j = 0; j + 1 < n;) {
    if (o[j] != '*') {
      ++j;
      continue;
    }
    v[j] = static_cast<float>(static_cast<double>(v[j]) * static_cast<double>(v[j + 1]));
    Quitar(j);
  }
  r = v[0];
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (o[k] == '+') r += static_cast<double>(v[k + 1]);
    if (o[k] == '-') r -= static_cast<double>(v[k + 1]);
    // "^" takes part in no pass: the operand after it adds nothing.
  }
  return true;
}

inline Valor Evaluar(const Compilada& oC, float fX, float fY = 0.0f) {
  if (oC.bFuera) return {0.0f, true};
  float aHechas[kMaxGrupos + 1];
  for (std::size_t s = 0; s < oC.aPartes.size(); ++s) {
    double r = 0.0;
    if (!EvaluarParte(oC, s, aHechas, fX, fY, r)) return {0.0f, true};
    aHechas[s] = static_cast<float>(r);
  }
  return {aHechas[oC.aPartes.size() - 1], false};
}

inline Valor ValorDe(std::string_view sTexto, float fX, float fY = 0.0f) {
  return Evaluar(Compilar(sTexto), fX, fY);
}

// One gene: "S" assigns the expression's value to cVariable; any other type
// compares cVariable with it by cComparador and jumps to iSalto when it holds.
struct Gen {
  char cTipo = 'S';
  char cVariable = 'Y';
  char cComparador = '=';
  char cVarExpr = 'X';  // the variable that "x" stands for
  std::string sExpresion;
  std::uint32_t iSalto = 0;
};

struct Programa {
  std::vector<Gen> aGenes;  // gene n is aGenes[n - 1]
  std::uint32_t iNumCiclos = 0;
};

inline float& Variable(float (&aVariables)[4], char c) {
  switch (c) {
    case 'W': return aVariables[0];
    case 'X': return aVariables[1];
    case 'Y': return aVariables[2];
    default: return aVariables[3];
  }
}

inline std::vector<Compilada> CompilarGenes(const Programa& oP) {
  std::vector<Compilada> a;
  for (const Gen& g : oP.aGenes) a.push_back(Compilar(g.sExpresion));
  return a;
}

// One run for the input fX, with the genes' expressions as CompilarGenes
// gives them: the final Y, or kCastigo. aEjecutados (one flag per gene, grown
// to fit) gets every gene the run reaches; flags are never cleared, so they
// pile up over the runs of one evaluation.
inline float Ejecutar(const Programa& oP, const std::vector<Compilada>& aCompiladas, float fX,
                      std::vector<std::uint8_t>& aEjecutados) {
  const std::size_t n = oP.aGenes.size();
  if (aEjecutados.size() < n) aEjecutados.resize(n, 0);
  float aVar[4] = {0.0f, fX, 0.0f, 0.0f};
  std::uint64_t iVisitas = 0;
  std::uint64_t j = 1;
  for (;;) {
    // A jump to 0 or past the last gene, or the fall through it, ends the run.
    if (j == 0 || j > n) return Variable(aVar, 'Y');
    const Gen& g = oP.aGenes[j - 1];
    aEjecutados[j - 1] = 1;
    if (++iVisitas > oP.iNumCiclos) return kCastigo;
    const Valor v = Evaluar(aCompiladas[j - 1], Variable(aVar, g.cVarExpr), 0.0f);
    if (v.bFalla || !(v.f < kCastigo && v.f > -kCastigo)) return kCastigo;
    if (g.cTipo == 'S') {
      Variable(aVar, g.cVariable) = v.f;
      ++j;
    } else {
      const float a = Variable(aVar, g.cVariable);
      const bool bSalta = g.cComparador == '='   ? a == v.f
                          : g.cComparador == '!' ? a != v.f
                          : g.cComparador == '<' ? a < v.f
                          : g.cComparador == '>' ? a > v.f
                                                 : false;
      j = bSalta ? g.iSalto : j + 1;
    }
  }
}

inline float Ejecutar(const Programa& oP, float fX, std::vector<std::uint8_t>& aEjecutados) {
  return Ejecutar(oP, CompilarGenes(oP), fX, aEjecutados);
}

// The sum over the samples of |result - target|, each step in double and
// stored back as a float; the targets are read at the inputs' indices.
inline float Aproximacion(const Programa& oP, const std::vector<float>& aEntrada,
                          const std::vector<float>& aSalida,
                          std::vector<std::uint8_t>* pEjecutados = nullptr) {
  const std::vector<Compilada> aCompiladas = CompilarGenes(oP);
  std::vector<std::uint8_t> aEjecutados;
  float f = 0.0f;
  for (std::size_t i = 0; i < aEntrada.size(); ++i) {
    const float r = Ejecutar(oP, aCompiladas, aEntrada[i], aEjecutados);
    f = static_cast<float>(static_cast<double>(f) +
                           std::fabs(static_cast<double>(r) - static_cast<double>(aSalida[i])));
  }
  if (pEjecutados) *pEjecutados = aEjecutados;
  return f;
}

// A gene line of a listing read back: "n: V = E;" or "n: if( V K E ) goto T;".
// The listing shows "x" as the gene's variable; the texts the search writes
// hold no other letter, so a letter of E names cVarExpr. False when the line
// has another form.
inline bool LeerGen(std::string_view sLinea, std::uint32_t iNumero, Gen& oGen) {
  const std::string sNumero = std::to_string(iNumero) + ": ";
  if (sLinea.substr(0, sNumero.size()) != sNumero) return false;
  std::string_view r = sLinea.substr(sNumero.size());
  if (r.empty() || r.back() != ';') return false;
  r.remove_suffix(1);
  std::string_view sExpr;
  oGen = Gen{};
  if (r.substr(0, 4) == "if( ") {
    const std::size_t iGoto = r.rfind(" ) goto ");
    if (r.size() < 9 || r[5] != ' ' || r[7] != ' ' || iGoto == std::string_view::npos || iGoto < 8)
      return false;
    oGen.cTipo = 'I';
    oGen.cVariable = r[4];
    oGen.cComparador = r[6];
    sExpr = r.substr(8, iGoto - 8);
    const std::string sSalto(r.substr(iGoto + 8));
    if (sSalto.empty() || sSalto.size() > 10 ||
        sSalto.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const unsigned long long iSalto = std::strtoull(sSalto.c_str(), nullptr, 10);
    if (iSalto > UINT32_MAX) return false;
    oGen.iSalto = static_cast<std::uint32_t>(iSalto);
  } else {
    if (r.size() < 4 || r.substr(1, 3) != " = ") return false;
    oGen.cTipo = 'S';
    oGen.cVariable = r[0];
    sExpr = r.substr(4);
  }
  if (std::string_view("WXYZ").find(oGen.cVariable) == std::string_view::npos) return false;
  oGen.sExpresion.assign(sExpr);
  for (char& c : oGen.sExpresion)
    if (c >= 'W' && c <= 'Z') {
      oGen.cVarExpr = c;
      c = 'x';
    }
  return true;
}

}  // namespace modelo
