// A found program as a C99 source file: one block a gene, in the order of the
// listing, with the listing's line above it.
#include <set>

#include "candidates/SerVivo.h"
#include "programa/Programa.h"

namespace programa {
namespace {

// "W", "X", "Y", "Z" as the interpreter picks a gene's variable.
char Variable(char c) { return "WXYZ"[Codigo::Ranura(c)]; }

// Template for the optional main, in Latin-1 until ExportarC passes it through EnAscii. The marks
// @6, @5 and @L are filled in there with two exit statuses and the size of the line buffer, so the
// C text and the command take them from the same constants. A new mark needs its own replacement
// there, or it would reach the C compiler as it stands.
const char kMain[] =
    "\n"
    "#include <ctype.h>\n"
    "#include <stdio.h>\n"
    "#include <stdlib.h>\n"
    "#include <string.h>\n"
    "\n"
    "/* Lee un valor por l\xEDnea de la entrada est\xE1ndar (como lo lee strtof; las\n"
    " * l\xEDneas en blanco no cuentan) y escribe cada uno con su resultado, en una\n"
    " * forma que se lee de nuevo como el mismo float. Estado @6 si una l\xEDnea no es\n"
    " * un valor, @5 si la salida no se puede escribir. */\n"
    "int main(void)\n"
    "{\n"
    "  char sLinea[@L];\n"
    "  unsigned long iLinea = 0;\n"
    "  while (fgets(sLinea, sizeof sLinea, stdin) != NULL) {\n"
    "    char *p = sLinea, *pFin;\n"
    "    size_t n = strlen(sLinea);\n"
    "    float fX;\n"
    "    ++iLinea;\n"
    "    if (n > 0 && sLinea[n - 1] == '\\n') sLinea[--n] = '\\0';\n"
    "    else if (n + 1 == sizeof sLinea) {\n"
    "      fprintf(stderr, \"fSerVivo: la entrada %lu es demasiado larga\\n\", iLinea);\n"
    "      return @6;\n"
    "    }\n"
    "    while (isspace((unsigned char)*p)) ++p;\n"
    "    if (*p == '\\0') continue;\n"
    "    fX = strtof(p, &pFin);\n"
    "    while (pFin != p && isspace((unsigned char)*pFin)) ++pFin;\n"
    "    if (pFin == p || *pFin != '\\0') {\n"
    "      fprintf(stderr, \"fSerVivo: la entrada %lu no se puede leer como float: \\\"%s\\\"\\n\", iLinea, p);\n"
    "      return @6;\n"
    "    }\n"
    "    printf(\"%.9g %.9g\\n\", (double)fX, (double)fSerVivo(fX));\n"
    "  }\n"
    "  if (fflush(stdout) != 0 || ferror(stdout)) return @5;\n"
    "  return 0;\n"
    "}\n";

}  // namespace

// The cast to unsigned char comes before the tests because a plain char may be signed, and an
// accented letter would then count as less than 0x80 and pass unchanged. With it, 0xF1 gives index
// 0x31, which is "n", and 0xD7 gives index 0x17, which is "x". Codes from 0x80 to 0xBF become "?",
// save the angle quotes and the two opening marks.
std::string EnAscii(const std::string& sLatin1) {
  // Latin-1 0xC0..0xFF without accents.
  static constexpr char kLetras[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  // One letter for each code from 0xC0 to 0xFF, plus the closing zero. A letter missing from the
  // table would shift the ones after it and let the last index fall on the zero.
  static_assert(sizeof kLetras == 0x40 + 1);
  std::string r;
  for (const char ch : sLatin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) r += ch;
    else if (c >= 0xC0) r += kLetras[c - 0xC0];
    else if (c == 0xAB || c == 0xBB) r += '"';
    else if (c != 0xA1 && c != 0xBF) r += '?';  // no opening marks: "Cuanto?"
  }
  return r;
}

// A gene's comparison as C, or nullptr for one that never jumps.
const char* Compara(char cComparador) {
  switch (cComparador) {  // ORDER COMPARADOR
    case '=': return " == ";
    case '!': return " != ";
    case '<': return " < ";
    case '>': return " > ";
    default: return nullptr;
  }
}

// A constant out of range fails at every visit, as a failing text does.
bool FallaSiempre(const ExpresionC& x) {
  // Since constants are judged here, while the C text is being written, ExportarC writes the
  // fsv_fuera test only for values known at run time.
  return x.bFalla || (x.bConstante && FueraDeRango(x.fConstante));
}

// A text that can stand inside a /* */ comment: no "*/" ends it early, and
// no "/*" makes the compiler warn.
std::string EnComentario(const std::string& s) {
  // The test looks at the last character written, not the last one read, so an inserted space also
  // separates what follows: slash, star, slash comes out with a space between each two. Control
  // characters become "?", which keeps a text with a line break on one line.
  std::string r;
  for (const char c : s) {
    if (!r.empty() && ((r.back() == '*' && c == '/') || (r.back() == '/' && c == '*'))) r += ' ';
    r += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  }
  return r;
}

// Works in two passes over the genes, numbered from 1. The first translates each expression and
// collects the jump targets; the second writes the body and notes which helpers, headers and
// variables it uses. Only then is the text put together, with the declarations ahead of the body
// that called for them.
std::string ExportarC(const std::vector<Gen>& aGenes, const std::vector<std::string>& aListado,
                      std::uint32_t iNumCiclos, bool bMain, const std::vector<std::string>& aCabecera) {
  const std::uint32_t n = static_cast<std::uint32_t>(aGenes.size());
  std::vector<ExpresionC> aExpresiones;
  // The condition for entering a target must stay the same as the one under which the second pass
  // writes a goto. A looser one leaves labels that nothing uses, a stricter one a goto without its
  // label.
  std::set<std::uint32_t> oDestinos;  // genes that some goto names
  for (std::uint32_t j = 1; j <= n; ++j) {
    const Gen& g = aGenes[j - 1];
    aExpresiones.push_back(TraducirExpresion(g.sExpresion, Variable(g.cVarExpr)));
    // A jump to 0 or past the last gene ends the run: it needs no label.
    if (g.cTipo != 'S' && Compara(g.cComparador) && !FallaSiempre(aExpresiones.back()) && g.iSalto - 1u < n)
      oDestinos.insert(g.iSalto);
  }

  // The function's body first: it tells what the file must declare.
  bool bNulo = false, bMath = false, bFuera = false;
  std::set<char> oVariables = {'Y'};  // named by the body
  std::set<char> oLeidas = {'Y'};     // of them, those whose value is read
  std::string sCuerpo;
  for (std::uint32_t j = 1; j <= n; ++j) {
    const Gen& g = aGenes[j - 1];
    const ExpresionC& x = aExpresiones[j - 1];
    sCuerpo += "\n";
    if (oDestinos.count(j)) sCuerpo += "gen" + std::to_string(j) + ":\n";
    // A listing shorter than the genes gives an empty comment instead of a read past its end.
    sCuerpo += "  /* " + EnComentario(j <= aListado.size() ? aListado[j - 1] : "") + " */\n";
    // Stands after the label, so arriving by a goto counts as a visit too. With a limit of 3, the
    // fourth visit returns the failure value before its expression is evaluated.
    sCuerpo += std::string("  if (++iVisitas > FSV_CICLOS) return ") + kFalloC + ";\n";
    if (FallaSiempre(x)) {
      sCuerpo += std::string("  return ") + kFalloC + ";" + EnAscii("  /* falla en toda evaluaci\xF3n */\n");
      // Nothing after the return would run, so this gene adds no helper and no variable. Its label
      // is already written, since other genes may still jump to it.
      continue;
    }
    // These flags gather over all genes and decide whether the helper and math.h are written; a
    // static function that nobody calls would make compilers warn.
    bNulo |= x.bNulo;
    bMath |= x.bMath;
    // The partial results are named g0, g1 and so on in each gene, so the braces keep the names of
    // one gene from clashing with those of the next.
    const bool bBloque = !x.aSentencias.empty();
    const std::string sSangria = bBloque ? "    " : "  ";
    if (bBloque) sCuerpo += "  {\n";
    for (const auto& l : x.aSentencias) sCuerpo += sSangria + l + "\n";
    std::string sValor = x.sValor;
    // The result goes to f, declared at the top of the function, because sValor may name partial
    // results that end with the block. The range test comes before any assignment or comparison,
    // so a NaN or an oversized value never reaches a variable.
    if (!x.bConstante) {
      sCuerpo += sSangria + "f = " + sValor + ";\n";
      sCuerpo += sSangria + "if (fsv_fuera(f)) return " + kFalloC + ";\n";
      sValor = "f";
      bFuera = true;
    }
    if (bBloque) sCuerpo += "  }\n";
    if (x.bLeeX) {
      oVariables.insert(Variable(g.cVarExpr));
      oLeidas.insert(Variable(g.cVarExpr));
    }
    const char cVariable = Variable(g.cVariable);
    // An assignment makes the variable declared but not read. If no other gene reads it, the
    // (void) line further down mentions it.
    if (g.cTipo == 'S') {
      sCuerpo += std::string("  ") + cVariable + " = " + sValor + ";\n";
      oVariables.insert(cVariable);
      continue;
    }
    // The expression has been written out by now even if the gene cannot jump, since evaluating it
    // may still end the run with a failure.
    const char* sCompara = Compara(g.cComparador);
    if (!sCompara) continue;  // no comparison of this kind ever jumps
    oVariables.insert(cVariable);
    oLeidas.insert(cVariable);
    // The unsigned subtraction covers both ends in one test: with 5 genes, target 5 gives 4 and is
    // a goto, target 6 gives 5 and returns Y, and target 0 wraps to the largest unsigned value and
    // returns Y as well.
    const std::string sSalto = g.iSalto - 1u < n ? "goto gen" + std::to_string(g.iSalto) + ";" : "return Y;";
    sCuerpo += std::string("  if (") + cVariable + sCompara + sValor + ") " + sSalto + "\n";
  }

  std::string s = "/*\n";
  for (const auto& l : aCabecera) s += l.empty() ? " *\n" : " * " + EnComentario(l) + "\n";
  s += " */\n";
  s += "\n#include <float.h>\n";
  if (bMath) s += "#include <math.h>\n";
  s += EnAscii(
      "\n"
      "/* Los bits de la b\xFAsqueda salen solo de float y double sin precisi\xF3n de m\xE1s. */\n"
      "#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0\n"
      "#error \"fSerVivo necesita float y double sin precisi\xF3n de m\xE1s (x86-64 con SSE)\"\n"
      "#endif\n"
      "/* Ni -ffast-math ni sus partes: cambian los redondeos, el signo de cero, o\n"
      " * no ven los NaN ni los infinitos (gcc las anuncia todas; clang, -ffast-math\n"
      " * y -ffinite-math-only). */\n"
      "#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) || \\\n"
      "    defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)\n"
      "#error \"fSerVivo no da los mismos resultados con -ffast-math ni con sus partes\"\n"
      "#endif\n"
      "/* Ning\xFAn producto se funde con la suma que lo sigue (FMA), aun sin\n"
      " * -ffp-contract=off; clang hace caso omiso de esto con -ffp-contract=fast. */\n"
      "#if defined(__clang__)\n"
      "#pragma float_control(precise, on)\n"
      "#pragma STDC FP_CONTRACT OFF\n"
      "#elif defined(__GNUC__)\n"
      "#pragma GCC optimize (\"fp-contract=off\")\n"
      "#endif\n"
      "\n"
      "/* El resultado de toda ejecuci\xF3n que falla. */\n");
  char sFallo[64];
  // The second f is a literal suffix that makes the C constant a float: a value of 5 would be
  // written 5.0f.
  std::snprintf(sFallo, sizeof sFallo, "#define %s %.1ff\n", kFalloC, static_cast<double>(kPenalizacion));
  s += sFallo;
  if (n > 0) {
    char sCiclos[160];
    // The limit has 32 bits and the counter unsigned long long, so even at 4294967295 the next
    // visit counts 4294967296 and fails, where a 32-bit counter would wrap to 0 and go on.
    std::snprintf(sCiclos, sizeof sCiclos,
                  "/* Las visitas de genes que una ejecuci\xF3n puede hacer (\"N\xFAmero de ciclos CPU\"). */\n"
                  "#define FSV_CICLOS %uULL\n",
                  iNumCiclos);
    s += EnAscii(sCiclos);
  }
  // DivisorNulo (execution/Expresion.h) as C: the rule itself lives there.
  if (bNulo)
    s += EnAscii(
             "\n/* Un divisor que hace fallar: cero, de cualquier signo, o que no es un n\xFAmero. */\n") +
         "static int " + kNuloC + "(float v) { return v == 0.0f || v != v; }\n";
  // FueraDeRango (execution/Ejecutable.h) as C.
  if (bFuera)
    s += EnAscii(
             "\n/* Un valor que hace fallar: de " + grafico::TextoPenalizacion() +
             " o m\xE1s en tama\xF1o, o que no es un n\xFAmero. */\n") +
         "static int fsv_fuera(float v) { return !(v < " + kFalloC + " && v > -" + kFalloC + "); }\n";

  s += "\nfloat fSerVivo(float X);\n\nfloat fSerVivo(float X)\n{\n";
  // Y is always in the set, so the list is never empty and the semicolon after it always closes a
  // declaration. X is left out because it is the parameter.
  std::string sDeclaracion;
  for (const char c : {'W', 'Y', 'Z'})
    if (oVariables.count(c)) sDeclaracion += std::string(sDeclaracion.empty() ? "  float " : ", ") + c + " = 0.0f";
  s += sDeclaracion + ";\n";
  if (n > 0) s += "  unsigned long long iVisitas = 0;\n";
  if (bFuera) s += "  float f;\n";
  // A variable that genes assign but none reads would make compilers warn.
  std::string sSinLeer;
  // Y needs no mention because the function returns it. X is tested without oVariables since the
  // parameter exists whether or not a gene names it.
  for (const char c : {'W', 'X', 'Z'})
    if (!oLeidas.count(c) && (c == 'X' || oVariables.count(c))) sSinLeer += std::string(" (void)") + c + ";";
  if (!sSinLeer.empty()) s += " " + sSinLeer + EnAscii("  /* ning\xFAn gen lee su valor */\n");
  s += sCuerpo;
  s += "\n  return Y;\n}\n";
  if (bMain) {
    // The statuses are the command's own for the same cases.
    std::string sMain = EnAscii(kMain);
    // Each loop ends because the digits put in contain no mark. The buffer size appears once in
    // the template, so a single replacement does for it.
    for (std::size_t i; (i = sMain.find("@6")) != std::string::npos;) sMain.replace(i, 2, std::to_string(kEntradaIlegible));
    for (std::size_t i; (i = sMain.find("@5")) != std::string::npos;) sMain.replace(i, 2, std::to_string(kSinEscritura));
    sMain.replace(sMain.find("@L"), 2, std::to_string(kMaxLinea + 1));
    s += sMain;
  }
  return s;
}

}  // namespace programa
