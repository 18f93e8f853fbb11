// A gene's expression as C, written from its compiled rows. This is the only
// file that reads the compiled form's tables: operand places, operators,
// failing rows, the rows that read x and the values of the others.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "execution/Expresion.h"
#include "programa/Programa.h"

namespace programa {
namespace {

// A float as a C literal that reads back to the same bits.
std::string Literal(float f, bool& bMath) {
  if (std::isnan(f)) {
    bMath = true;  // its sign and payload reach no result: a NaN only ever fails
    return "NAN";
  }
  if (std::isinf(f)) {
    bMath = true;
    return f < 0 ? "(-INFINITY)" : "INFINITY";
  }
  const float a = std::fabs(f);
  char s[48];
  for (int p = 1; p <= 9; ++p) {
    std::snprintf(s, sizeof s, "%.*g", p, static_cast<double>(a));
    if (std::strtof(s, nullptr) == a) break;
  }
  std::string r = s;
  if (r.find_first_of(".e") == std::string::npos) r += ".0";
  r += "f";
  return std::signbit(f) ? "(-" + r + ")" : r;
}

struct Operando {
  bool bConstante;
  float fValor;       // when bConstante
  std::string sTexto;
};

// A row as the evaluator takes it apart: terms, each a product of "/"
// chains, each chain an operand divided by the operands after it.
struct Termino {
  char cSigno;  // "=" for the first term; "+", "-", or an operator that adds nothing
  std::vector<std::vector<int>> aCadenas;  // places in the record's bank
};

std::vector<Termino> Terminos(const Expresion& e, int iFila) {
  std::vector<Termino> v{{'=', {{e.aIndices[iFila][0]}}}};
  for (int j = 0; j < e.aNumOperadores[iFila]; ++j) {
    const char c = e.aOperadores[iFila][j];
    const int i = e.aIndices[iFila][j + 1];
    if (c == '/') v.back().aCadenas.back().push_back(i);
    else if (c == '*') v.back().aCadenas.push_back({i});
    else v.push_back({c, {{i}}});
  }
  return v;
}

// Whether a term enters the row's value: a row of one term is that term, and
// in a sum only "+" and "-" terms after the first count.
bool Cuenta(const std::vector<Termino>& v, const Termino& t) {
  return v.size() == 1 || t.cSigno == '=' || t.cSigno == '+' || t.cSigno == '-';
}

class Traductor {
 public:
  Traductor(const Expresion& oExpr, char cVariable) : e(oExpr), sVariable(1, cVariable) {
    for (int i = 0; i < e.iNumVariables; ++i) aVariable[e.aVariables[i]] = true;
  }

  ExpresionC Traducir();

 private:
  const Expresion& e;
  std::string sVariable;
  ExpresionC r;
  bool aVariable[kMaxFilas] = {};   // rows that read x or y, computed at every evaluation
  bool aNecesaria[kMaxFilas] = {};  // rows whose value something reads
  Operando aAlias[kMaxFilas];       // the value of a row of one operand is that operand
  bool aEsAlias[kMaxFilas] = {};

  Operando Leer(int iBanco) {
    if (iBanco == Expresion::kBancoX) {
      r.bLeeX = true;
      return {false, 0.0f, sVariable};
    }
    // A run always evaluates with y = 0.
    if (iBanco == Expresion::kBancoY) return {true, 0.0f, Literal(0.0f, r.bMath)};
    if (iBanco >= Expresion::kBancoSub && iBanco < Expresion::kBancoDigito) {
      const int s = iBanco - Expresion::kBancoSub;
      if (aVariable[s]) return aEsAlias[s] ? aAlias[s] : Operando{false, 0.0f, "g" + std::to_string(s)};
    }
    // A digit, or a group computed when compiling.
    return {true, e.aBanco[iBanco], Literal(e.aBanco[iBanco], r.bMath)};
  }

  std::string TextoTermino(const Termino& t) {
    std::string s;
    const bool bVarias = t.aCadenas.size() > 1;
    for (std::size_t c = 0; c < t.aCadenas.size(); ++c) {
      const auto& aCadena = t.aCadenas[c];
      std::string sCadena = Leer(aCadena[0]).sTexto;
      for (std::size_t k = 1; k < aCadena.size(); ++k) sCadena += " / " + Leer(aCadena[k]).sTexto;
      if (bVarias && aCadena.size() > 1) sCadena = "(" + sCadena + ")";
      s += (c ? " * " : "") + sCadena;
    }
    return s;
  }

  // A term, a float, widened to double; said in the text, so that no
  // compiler warns of an implicit widening.
  std::string EnDouble(const Termino& t) {
    const bool bSolo = t.aCadenas.size() == 1 && t.aCadenas[0].size() == 1;
    return "(double)" + (bSolo ? TextoTermino(t) : "(" + TextoTermino(t) + ")");
  }

  // A row's value: a single term is a float product; several are summed in
  // double, from the first term on, and the sum rounded to float once.
  std::string Valor(const std::vector<Termino>& v) {
    if (v.size() == 1) return TextoTermino(v[0]);
    std::string s = "(float)(" + EnDouble(v[0]);
    for (std::size_t i = 1; i < v.size(); ++i)
      if (Cuenta(v, v[i])) s += std::string(" ") + v[i].cSigno + " " + EnDouble(v[i]);
    return s + ")";
  }
};

ExpresionC Traductor::Traducir() {
  // A text beyond the limits, outside the language, or with a constant part
  // that divides by zero: every evaluation fails.
  if (e.bInvalida || e.bSiempreError) {
    r.bFalla = true;
    return r;
  }
  const int iTope = e.cUltimaSub;
  // What is read: the top level's value, the values in the terms that count
  // of every row that is read, and every divisor, read or not.
  aNecesaria[iTope] = true;
  for (int s = iTope; s >= 0; --s) {
    if (!aVariable[s]) continue;
    const auto v = Terminos(e, s);
    for (const auto& t : v)
      for (const auto& aCadena : t.aCadenas)
        for (std::size_t k = 0; k < aCadena.size(); ++k) {
          const int i = aCadena[k];
          if (i < Expresion::kBancoSub || i >= Expresion::kBancoDigito) continue;
          if ((aNecesaria[s] && Cuenta(v, t)) || k > 0) aNecesaria[i - Expresion::kBancoSub] = true;
        }
  }
  std::set<std::string> oComprobados;
  for (int s = 0; s <= iTope; ++s) {
    if (!aVariable[s]) continue;
    const auto v = Terminos(e, s);
    for (const auto& t : v)
      for (const auto& aCadena : t.aCadenas)
        for (std::size_t k = 1; k < aCadena.size(); ++k) {
          // Each row that reads x is evaluated at every evaluation, read or
          // not: a constant divisor of zero, or not a number, fails them all.
          const Operando o = Leer(aCadena[k]);
          if (o.bConstante && DivisorNulo(o.fValor)) {
            r = ExpresionC{};
            r.bFalla = true;
            return r;
          }
          if (o.bConstante || !oComprobados.insert(o.sTexto).second) continue;
          r.aSentencias.push_back(std::string("if (") + kNuloC + "(" + o.sTexto + ")) return " + kFalloC + ";");
          r.bNulo = true;
        }
    if (!aNecesaria[s]) continue;
    if (v.size() == 1 && v[0].aCadenas.size() == 1 && v[0].aCadenas[0].size() == 1) {
      aAlias[s] = Leer(v[0].aCadenas[0][0]);
      aEsAlias[s] = true;
      continue;
    }
    if (s == iTope) {
      r.sValor = Valor(v);
      return r;
    }
    r.aSentencias.push_back("const float g" + std::to_string(s) + " = " + Valor(v) + ";");
  }
  const Operando o = aVariable[iTope] ? aAlias[iTope] : Operando{true, e.aResultados[iTope], ""};
  r.bConstante = o.bConstante;
  r.fConstante = o.fValor;
  r.sValor = o.bConstante ? Literal(o.fValor, r.bMath) : o.sTexto;
  return r;
}

}  // namespace

ExpresionC TraducirExpresion(const char* sTexto, char cVariable) {
  auto p = std::make_unique<Expresion>();
  char s[kTamFuente] = {};
  std::strncpy(s, sTexto, kTamFuente - 1);
  p->Preparar(s, 0.0f, 0.0f);
  return Traductor(*p, cVariable).Traducir();
}

}  // namespace programa
