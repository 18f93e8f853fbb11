// Random genes and programs.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "candidates/Azar.h"
#include "candidates/SerVivo.h"

namespace {

// The last letter of each group takes what the first three leave, so its own
// setting is never read. The letter is the number of thresholds the draw
// passes in a row, found without a branch: the draws come at random, so
// branches on them would be mispredicted every other time.
struct Umbrales {
  std::uint32_t i1, i2, i3;  // the first share, the first two, the first three
  Umbrales(std::uint32_t iPrimero, std::uint32_t iSegundo, std::uint32_t iTercero)
      : i1(iPrimero), i2(iPrimero + iSegundo), i3(iPrimero + iSegundo + iTercero) {}
  char Elegir(const char* sLetras, std::uint32_t v) const {
    const bool b1 = v > i1;
    const bool b2 = b1 & (v > i2);
    const bool b3 = b2 & (v > i3);
    return sLetras[b1 + b2 + b3];
  }
};

// What generating a gene reads of the settings, worked out once a program.
// L gives the letters of the percentage draws: Umbrales, or for a whole
// program, where it pays, the table of SerVivo::Letras. M takes the
// remainders by the operand symbols' count and by the jump targets' (genes
// and 0): azar::Modulo, or for a whole program azar::ModuloFijo, from
// kModulos, in place of two divisions a gene.
template <class L, class M>
struct AjustesGen {
  L oLetras;
  std::uint32_t iPosibIf, iLongExpr;
  M oOperandos, oSaltos;
  std::uint8_t bLeerTexto = 1;  // how a code readied by generation reads its text first
};

// The letters of percentage draws v % 100 + 1 straight from the thresholds.
struct PorUmbrales {
  Umbrales oVariables, oComparadores;
  char Variable(std::uint32_t v) const { return oVariables.Elegir("WXYZ", v % 100u + 1u); }
  char Comparador(std::uint32_t v) const { return oComparadores.Elegir(kComparadores, v % 100u + 1u); }  // ORDER COMPARADOR
};

// The remainders by every divisor from 1 to 100, for the operand symbols'
// count and the jump targets' (at most 67).
constexpr auto kModulos = [] {
  std::array<azar::ModuloFijo, kNumSimbolos + 1> a{};
  for (std::uint32_t d = 1; d <= kNumSimbolos; ++d) a[d] = azar::ModuloFijo{d};
  return a;
}();
static_assert(kMaxGenes + 1 <= kNumSimbolos);
constexpr azar::ModuloFijo kCien = kModulos[100];

// The letters from the table that the thresholds fill: one load a draw.
struct PorTabla {
  const SerVivo::Letras& oTabla;
  char Variable(std::uint32_t v) const { return oTabla.aVariables[kCien.Resto(v)]; }
  char Comparador(std::uint32_t v) const { return oTabla.aComparadores[kCien.Resto(v)]; }
};

// The table for these shares, filled again only when they differ from the
// last ones.
const SerVivo::Letras& Tabla(SerVivo::Letras& l, const PorUmbrales& oUmbrales,
                             const std::uint32_t (&aPartes)[6]) {
  if (l.bHechas && std::memcmp(l.aPartes, aPartes, sizeof aPartes) == 0) return l;
  for (std::uint32_t r = 0; r < 100; ++r) {
    l.aVariables[r] = oUmbrales.oVariables.Elegir("WXYZ", r + 1);
    l.aComparadores[r] = oUmbrales.oComparadores.Elegir(kComparadores, r + 1);  // ORDER COMPARADOR
  }
  std::memcpy(l.aPartes, aPartes, sizeof aPartes);
  l.bHechas = 1;
  return l;
}

void ComprobarGen(std::uint32_t iGen, std::uint32_t n) {
  if (iGen < 1 || iGen > kMaxGenes || n > kMaxGenes) {
    std::fprintf(stderr, "tazel12: internal error: gene %u of %u asked for\n", iGen, n);
    std::abort();
  }
}

// Gene iGen from the random source's state s; the state after its draws.
// The state stays in a local: after a store of a character the global's
// would have to be read again. The draws that do not wait for a text or a
// choice are computed side by side. With bCerrar the gene's code is also
// readied as Pendiente and Cerrar ready it, from the fields at hand (gene
// iGen - 1's, if it was readied too, learns this gene's variable).
template <bool bCerrar, class L, class M>
inline std::uint32_t EscribirGen(SerVivo& o, std::uint32_t iGen, const AjustesGen<L, M>& a,
                                 std::uint32_t s) {
  using azar::Adelantar;
  using azar::Valor;
  Gen& oGen = o.aGenes[iGen];
  const std::uint32_t sInicio = s;
  s = o.oGenerador.Escribir(oGen.sExpresion, a.iLongExpr, a.oOperandos, Adelantar<2>(s));
  // Drawn before the text, read after it: fewer values wait through it.
  const char cVariable = a.oLetras.Variable(Valor(Adelantar<1>(sInicio)));
  const char cComparador = a.oLetras.Comparador(Valor(Adelantar<2>(sInicio)));
  const char cVarExpr = a.oLetras.Variable(Valor(Adelantar<1>(s)));
  // A jump never compares a variable with an expression in that same
  // variable, and then the kind takes no draw. Chosen by masks, as the
  // letters and the kind's draw come at random: the compiler turns a choice
  // between two values into a branch.
  const std::uint32_t iPuede = 0u - static_cast<std::uint32_t>(cVarExpr != cVariable);
  const std::uint32_t iSalta =
      iPuede & (0u - static_cast<std::uint32_t>(kCien.Resto(Valor(Adelantar<2>(s))) < a.iPosibIf));
  const char cTipo = static_cast<char>('S' - (iSalta & ('S' - 'I')));
  s = Adelantar<1>(s) + (iPuede & (Adelantar<2>(s) - Adelantar<1>(s)));
  std::uint32_t r;
  do {
    s = Adelantar<1>(s);
    r = a.oSaltos.Resto(Valor(s));
  } while (r == iGen);
  oGen.bEjecutado = 0;
  oGen.cVariable = cVariable;
  oGen.cComparador = cComparador;
  oGen.cVarExpr = cVarExpr;
  oGen.cTipo = cTipo;
  oGen.iSalto = r;
  if constexpr (bCerrar) {
    const std::uint8_t iRanuraX = Codigo::Ranura(cVarExpr);
    if (iGen > 2) o.aCodigos[iGen - 1].Seguir(iRanuraX);
    // A jump's kind by its comparator, an assignment's Asignar: by a mask,
    // as the kind came by one. A gene's jump target is 0 to n and never
    // itself, so it is the step's as it is.
    const auto iComparacion = static_cast<std::uint32_t>(kComparaciones[static_cast<unsigned char>(cComparador)]);
    const auto iAsignar = static_cast<std::uint32_t>(Paso::Asignar);
    const auto eTipo = static_cast<Paso>(iAsignar ^ ((iAsignar ^ iComparacion) & iSalta));
    const auto b = static_cast<std::uint8_t>(iGen < o.iNumGenes ? iGen + 1 : 0);
    o.aCodigos[iGen].Generado(a.bLeerTexto, iRanuraX,
                              PasoCodigo{eTipo, Codigo::Ranura(cVariable), b, static_cast<std::uint8_t>(r), 0.0f});
  }
  return s;
}

}  // namespace

void SerVivo::GenerarPrograma(std::uint8_t bAleatorio, std::uint32_t iCantidad,
                              std::uint32_t iPosibIf, std::uint32_t /*iPosibSet*/, std::uint32_t iPosW,
                              std::uint32_t iPosX, std::uint32_t iPosY, std::uint32_t /*iPosZ*/,
                              std::uint32_t iPosIg, std::uint32_t iPosMay, std::uint32_t iPosMen,
                              std::uint32_t /*iPosDif*/, std::uint32_t iLongExpr,
                              std::uint32_t iPosibX, std::uint32_t /*iPosibP*/,
                              std::uint32_t iPosibN) {
  const std::uint32_t iCuenta = bAleatorio ? 1u + azar::Tirar() % iCantidad : iCantidad;
  // The gene table ends at gene 66; the start-up refuses settings that ask
  // for more, so a larger count here is a fault of the program.
  if (iCuenta > kMaxGenes) {
    std::fprintf(stderr, "tazel12: internal error: a program of %u genes was asked for\n", iCuenta);
    std::abort();
  }
  iNumGenes = iCuenta;
  // Three letters a gene: the table costs one check a program.
  const PorUmbrales oUmbrales{{iPosW, iPosX, iPosY}, {iPosIg, iPosMay, iPosMen}};
  const std::uint32_t aPartes[6] = {iPosW, iPosX, iPosY, iPosIg, iPosMay, iPosMen};
  if (iNumGenes == 0) return;
  oGenerador.Comprobar(iLongExpr, iPosibX, iPosibN);
  const AjustesGen<PorTabla, azar::ModuloFijo> a{{Tabla(oLetras, oUmbrales, aPartes)},
                                                 iPosibIf,
                                                 iLongExpr,
                                                 kModulos[iPosibX + iPosibN],
                                                 kModulos[iNumGenes + 1],
                                                 bLeerTexto};
  // Gene 1 is the place of the best single expression, which replaces the
  // generator's: its code is left for CompilarGenerado to check.
  std::uint32_t s = EscribirGen<false>(*this, 1, a, azar::g_iEstado);
  for (std::uint32_t g = 2; g <= iNumGenes; ++g) s = EscribirGen<true>(*this, g, a, s);
  azar::g_iEstado = s;
}

void SerVivo::GenerarGen(std::uint32_t iGen, std::uint32_t n, std::uint32_t iPosibIf,
                         std::uint32_t /*iPosibSet*/, std::uint32_t iPosW, std::uint32_t iPosX,
                         std::uint32_t iPosY, std::uint32_t /*iPosZ*/, std::uint32_t iPosIg,
                         std::uint32_t iPosMay, std::uint32_t iPosMen, std::uint32_t /*iPosDif*/,
                         std::uint32_t iLongExpr, std::uint32_t iPosibX, std::uint32_t /*iPosibP*/,
                         std::uint32_t iPosibN) {
  ComprobarGen(iGen, n);
  oGenerador.Comprobar(iLongExpr, iPosibX, iPosibN);
  // A single gene: the thresholds themselves.
  azar::g_iEstado = EscribirGen<false>(*this, iGen,
              AjustesGen<PorUmbrales, azar::Modulo>{{{iPosW, iPosX, iPosY}, {iPosIg, iPosMay, iPosMen}},
                                                    iPosibIf,
                                                    iLongExpr,
                                                    azar::Modulo{iPosibX + iPosibN},
                                                    azar::Modulo{n + 1}},
                                azar::g_iEstado);
}
