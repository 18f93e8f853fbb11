// Random genes and programs.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "candidates/Azar.h"
#include "candidates/SerVivo.h"

namespace {

// The last letter of each group takes what the first three leave, so its own
// setting is never read.
char ElegirVariable(std::uint32_t iPosW, std::uint32_t iPosX, std::uint32_t iPosY) {
  const std::uint32_t v = azar::TirarPorcentaje();
  if (v <= iPosW) return 'W';
  if (v <= iPosW + iPosX) return 'X';
  if (v <= iPosW + iPosX + iPosY) return 'Y';
  return 'Z';
}

// The weights in the order of kComparadores (ORDER COMPARADOR).
char ElegirComparador(std::uint32_t iPosIg, std::uint32_t iPosMay, std::uint32_t iPosMen) {
  static_assert(kNumComparadores == 4, "three weights, and the last comparator takes the rest");
  const std::uint32_t v = azar::TirarPorcentaje();
  if (v <= iPosIg) return kComparadores[0];
  if (v <= iPosIg + iPosMay) return kComparadores[1];
  if (v <= iPosIg + iPosMay + iPosMen) return kComparadores[2];
  return kComparadores[3];
}

}  // namespace

void SerVivo::GenerarPrograma(std::uint8_t bAleatorio, std::uint32_t iCantidad,
                              std::uint32_t iPosibIf, std::uint32_t iPosibSet, std::uint32_t iPosW,
                              std::uint32_t iPosX, std::uint32_t iPosY, std::uint32_t iPosZ,
                              std::uint32_t iPosIg, std::uint32_t iPosMay, std::uint32_t iPosMen,
                              std::uint32_t iPosDif, std::uint32_t iLongExpr,
                              std::uint32_t iPosibX, std::uint32_t iPosibP,
                              std::uint32_t iPosibN) {
  const std::uint32_t iCuenta = bAleatorio ? 1u + azar::Tirar() % iCantidad : iCantidad;
  // The gene table ends at gene 66; the start-up refuses settings that ask
  // for more, so a larger count here is a fault of the program.
  if (iCuenta > kMaxGenes) {
    std::fprintf(stderr, "tazel12: internal error: a program of %u genes was asked for\n", iCuenta);
    std::abort();
  }
  iNumGenes = iCuenta;
  for (std::uint32_t g = 1; g <= iNumGenes; ++g)
    GenerarGen(g, iNumGenes, iPosibIf, iPosibSet, iPosW, iPosX, iPosY, iPosZ, iPosIg, iPosMay,
               iPosMen, iPosDif, iLongExpr, iPosibX, iPosibP, iPosibN);
}

void SerVivo::GenerarGen(std::uint32_t iGen, std::uint32_t n, std::uint32_t iPosibIf,
                         std::uint32_t /*iPosibSet*/, std::uint32_t iPosW, std::uint32_t iPosX,
                         std::uint32_t iPosY, std::uint32_t /*iPosZ*/, std::uint32_t iPosIg,
                         std::uint32_t iPosMay, std::uint32_t iPosMen, std::uint32_t /*iPosDif*/,
                         std::uint32_t iLongExpr, std::uint32_t iPosibX, std::uint32_t iPosibP,
                         std::uint32_t iPosibN) {
  if (iGen < 1 || iGen > kMaxGenes || n > kMaxGenes) {
    std::fprintf(stderr, "tazel12: internal error: gene %u of %u asked for\n", iGen, n);
    std::abort();
  }
  Gen& oGen = aGenes[iGen];
  oGen.bEjecutado = 0;
  oGen.cVariable = ElegirVariable(iPosW, iPosX, iPosY);
  oGen.cComparador = ElegirComparador(iPosIg, iPosMay, iPosMen);
  oGenerador.Generar(iLongExpr, iPosibX, iPosibP, iPosibN);
  std::strcpy(oGen.sExpresion, oGenerador.sTemporal);
  oGen.cVarExpr = ElegirVariable(iPosW, iPosX, iPosY);
  // A jump never compares a variable with an expression in that same variable.
  if (oGen.cVarExpr == oGen.cVariable)
    oGen.cTipo = 'S';
  else
    oGen.cTipo = azar::TirarPorcentaje() <= iPosibIf ? 'I' : 'S';
  std::uint32_t r;
  do r = azar::Tirar() % (n + 1);
  while (r == iGen);
  oGen.iSalto = r;
}
