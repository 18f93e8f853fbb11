// The working candidate: a program of genes, its compiled expressions and its
// expression generator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "candidates/Gen.h"
#include "candidates/GeneradorExpresion.h"
#include "candidates/Listado.h"
#include "execution/Ejecutable.h"

// Longest listing: the head, 66 conditional genes with two-digit numbers and
// 129-character expressions ("66: if( W = " E " ) goto 66;\n"), the tail, NUL.
constexpr std::size_t kTamLineaGenMax = 4 + 4 + 4 + 129 + 8 + 2 + 2;
constexpr std::size_t kTamListado =
    TamLineas(kCabezaListado) + kMaxGenes * kTamLineaGenMax + TamLineas(kPieListado) + 1;

// The program a run executes (iNumGenes, iNumCiclos, the compiled genes) is
// the Ejecutable part; the genes themselves are here.
struct SerVivo : Ejecutable {
  Gen aGenes[kRanuras];                // genes 1..iNumGenes
  GeneradorExpresion oGenerador;
  // The letter that each percentage draw gives, by the draw's remainder of
  // 100, for a variable and for a comparator, under the shares they were
  // last worked out for: generation takes three such draws a gene.
  struct Letras {
    std::uint32_t aPartes[6] = {};  // iPosW, iPosX, iPosY, iPosIg, iPosMay, iPosMen
    std::uint8_t bHechas = 0;
    char aVariables[100];
    char aComparadores[100];
  } oLetras;

  static void Sembrar();    // seed from the clock
  static void Resembrar();  // seed with the source's own next draw

  // The fourteen settings in the order of the settings keys:
  // iPosibIf, iPosibSet, iPosW, iPosX, iPosY, iPosZ, iPosIg, iPosMay, iPosMen,
  // iPosDif, iLongExpr, iPosibX, iPosibP, iPosibN. The codes of genes 2 on
  // are readied as they are written, for CompilarGenerado.
  void GenerarPrograma(std::uint8_t bAleatorio, std::uint32_t iCantidad, std::uint32_t iPosibIf,
                       std::uint32_t iPosibSet, std::uint32_t iPosW, std::uint32_t iPosX,
                       std::uint32_t iPosY, std::uint32_t iPosZ, std::uint32_t iPosIg,
                       std::uint32_t iPosMay, std::uint32_t iPosMen, std::uint32_t iPosDif,
                       std::uint32_t iLongExpr, std::uint32_t iPosibX, std::uint32_t iPosibP,
                       std::uint32_t iPosibN);
  void GenerarGen(std::uint32_t iGen, std::uint32_t iNumGenes, std::uint32_t iPosibIf,
                  std::uint32_t iPosibSet, std::uint32_t iPosW, std::uint32_t iPosX,
                  std::uint32_t iPosY, std::uint32_t iPosZ, std::uint32_t iPosIg,
                  std::uint32_t iPosMay, std::uint32_t iPosMen, std::uint32_t iPosDif,
                  std::uint32_t iLongExpr, std::uint32_t iPosibX, std::uint32_t iPosibP,
                  std::uint32_t iPosibN);
  void MutarGen(std::uint32_t iGen, std::uint32_t iNumGenes, std::uint32_t iLongExpr,
                std::uint32_t iPosibX, std::uint32_t iPosibP, std::uint32_t iPosibN);

  // Normalises every gene text in place, as compiling does, and readies each
  // changed one to be compiled when a run first reaches it.
  void Compilar() {
    for (std::uint32_t j = 1; j <= iNumGenes; ++j) {
      Preparar(j, aGenes[j].sExpresion);
      Cerrar(j);
    }
  }
  // Compilar for a program whose genes from 2 on were written by
  // GenerarPrograma and not touched since: it writes nothing that
  // normalising changes, and a new text is almost never the one its gene
  // last compiled, so it left their codes taken as changed unread, and
  // closed. Gene 1 is checked as Compilar checks it, unless bPrimeroHecho
  // says that its text is the one it had when it was last checked.
  void CompilarGenerado(std::uint8_t bPrimeroHecho) {
    if (iNumGenes == 0) return;
    if (!bPrimeroHecho) Preparar(1, aGenes[1].sExpresion);
    Cerrar(1);
  }
  // Compilar for a program that differs from the one compiled last in genes
  // a and b alone (0: none), its gene count the same: only their texts may
  // have changed, and only their final steps and those of the genes before
  // them (which read the next gene's variable) may be other steps.
  void CompilarCambios(std::uint32_t a, std::uint32_t b) {
    for (const std::uint32_t j : {a, b})
      if (j >= 1 && j <= iNumGenes) Preparar(j, aGenes[j].sExpresion);
    for (const std::uint32_t j : {a - 1, a, b - 1, b})
      if (j >= 1 && j <= iNumGenes) Cerrar(j);
  }
  // One run of the program with X = fX; marks the genes it visits.
  float Ejecutar(float fX) { return Correr(fX, TablaDeGenes()); }
  // Ejecutar, and the run's state at the first visit of each gene j it
  // visits, in pEstados[j * iPasoEstados] (Ejecutable::Trazar).
  float Trazar(float fX, EstadoCorrida* pEstados, std::size_t iPasoEstados) {
    return Ejecutable::Trazar(fX, TablaDeGenes(), pEstados, iPasoEstados);
  }
  // The runs of the samples in turn, summed as the fitness, up to the first
  // sample after which the sum is not below fCota (Ejecutable::Aproximar).
  float Aproximar(const float* aEntradas, const float* aSalidas, std::uint32_t iNumValores,
                  float fCota, const std::uint8_t* aOmitir = nullptr, const float* aPrevios = nullptr) {
    return Ejecutable::Aproximar(aEntradas, aSalidas, iNumValores, fCota, TablaDeGenes(), aOmitir,
                                 aPrevios);
  }
  float AproximarEnCarriles(const float* aEntradas, const float* aSalidas,
                            std::uint32_t iNumValores, float fCota,
                            const std::uint8_t* aOmitir = nullptr, const float* aPrevios = nullptr,
                            const Arranque* aArranques = nullptr, std::uint32_t iNumArranques = 0) {
    return Ejecutable::AproximarEnCarriles(aEntradas, aSalidas, iNumValores, fCota, TablaDeGenes(),
                                           aOmitir, aPrevios, aArranques, iNumArranques);
  }
  // The gene's kind, variables and jump may change while its text stays.
  void Cerrar(std::uint32_t j) {
    const Gen& oGen = aGenes[j];
    aCodigos[j].Cerrar(oGen.cTipo, oGen.cVariable, oGen.cComparador, oGen.cVarExpr, j, oGen.iSalto,
                       iNumGenes, aGenes[j < kMaxGenes ? j + 1 : j].cVarExpr);
  }
  TablaGenes TablaDeGenes() { return TablaGenes{&aGenes[0].bEjecutado, aGenes[0].sExpresion, sizeof(Gen)}; }

  // Writes the C-like listing into sListado, never more than iTam bytes.
  void Listar(char* sListado, std::size_t iTam = kTamListado) const;
};
