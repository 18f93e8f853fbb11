// Random genes and programs.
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
char Elegir(const char* sLetras, std::uint32_t v, std::uint32_t iPrimero, std::uint32_t iSegundo,
            std::uint32_t iTercero) {
  const bool b1 = v > iPrimero;
  const bool b2 = b1 & (v > iPrimero + iSegundo);
  const bool b3 = b2 & (v > iPrimero + iSegundo + iTercero);
  return sLetras[b1 + b2 + b3];
}

char ElegirVariable(std::uint32_t iPosW, std::uint32_t iPosX, std::uint32_t iPosY) {
  return Elegir("WXYZ", azar::TirarPorcentaje(), iPosW, iPosX, iPosY);
}

char ElegirComparador(std::uint32_t iPosIg, std::uint32_t iPosMay, std::uint32_t iPosMen) {
  return Elegir(kComparadores, azar::TirarPorcentaje(), iPosIg, iPosMay, iPosMen);  // ORDER COMPARADOR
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
  // The letters are kept in locals until the draws are done: after a store
  // of a character the source's state would have to be read again.
  const char cVariable = ElegirVariable(iPosW, iPosX, iPosY);
  const char cComparador = ElegirComparador(iPosIg, iPosMay, iPosMen);
  oGenerador.GenerarEn(oGen.sExpresion, iLongExpr, iPosibX, iPosibP, iPosibN);
  const char cVarExpr = ElegirVariable(iPosW, iPosX, iPosY);
  // A jump never compares a variable with an expression in that same variable.
  const char cTipo = cVarExpr != cVariable && azar::TirarPorcentaje() <= iPosibIf ? 'I' : 'S';
  std::uint32_t r;
  do r = azar::Tirar() % (n + 1);
  while (r == iGen);
  oGen.bEjecutado = 0;
  oGen.cVariable = cVariable;
  oGen.cComparador = cComparador;
  oGen.cVarExpr = cVarExpr;
  oGen.cTipo = cTipo;
  oGen.iSalto = r;
}
