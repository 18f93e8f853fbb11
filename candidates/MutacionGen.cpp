// One small change to one gene.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "candidates/Azar.h"
#include "candidates/SerVivo.h"

namespace {

// Fixed quarters, not the generation settings.
char VariablePorCuartos(std::uint32_t v) { return "WXYZ"[(v - 1) / 25]; }
static_assert(kNumComparadores == 4, "one comparator a quarter");
// v has to be 1 to 100: 25 gives index 0, 26 gives 1, 100 gives 3.
char ComparadorPorCuartos(std::uint32_t v) { return kComparadores[(v - 1) / 25]; }  // ORDER COMPARADOR

}  // namespace

// Changes the gene but not its compiled code, so Compilar or CompilarCambios has to follow before
// the program runs.
void SerVivo::MutarGen(std::uint32_t iGen, std::uint32_t n, std::uint32_t iLongExpr,
                       std::uint32_t iPosibX, std::uint32_t iPosibP, std::uint32_t iPosibN) {
  if (iGen < 1 || iGen > kMaxGenes || n > kMaxGenes) {
    std::fprintf(stderr, "tazel12: internal error: gene %u of %u asked for\n", iGen, n);
    std::abort();
  }
  Gen& oGen = aGenes[iGen];
  oGen.bEjecutado = 0;
  // A gene that is not a conditional draws 0 to 3, which leaves out the jump and comparator it
  // does not use.
  const std::uint32_t iTipo = oGen.cTipo == 'I' ? azar::Tirar() % 6u : azar::Tirar() % 4u;
  switch (iTipo) {
    case 0:
      oGen.cTipo = oGen.cTipo == 'I' ? 'S' : 'I';
      break;
    case 1: {
      char c;
      do c = VariablePorCuartos(azar::TirarPorcentaje());
      while (c == oGen.cVariable);
      oGen.cVariable = c;
      break;
    }
    case 2:
      oGenerador.Generar(iLongExpr, iPosibX, iPosibP, iPosibN);
      std::memcpy(oGen.sExpresion, oGenerador.sTemporal, std::strlen(oGenerador.sTemporal) + 1);
      break;
    case 3: {
      char c;
      do c = VariablePorCuartos(azar::TirarPorcentaje());
      while (c == oGen.cVarExpr);
      // The gene before reads this letter in its final step, so CompilarCambios closes that one
      // again too.
      oGen.cVarExpr = c;
      break;
    }
    case 4: {
      std::uint32_t r;
      // The remainder runs from 0 to n, so 0, which is no gene, can come out.
      do r = azar::Tirar() % (n + 1);
      while (r == oGen.iSalto && r == iGen);
      oGen.iSalto = r;
      break;
    }
    default: {
      char c;
      do c = ComparadorPorCuartos(azar::TirarPorcentaje());
      while (c == oGen.cComparador);
      oGen.cComparador = c;
      break;
    }
  }
}
