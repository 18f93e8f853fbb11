// A candidate program as a run executes it: each gene's compiled expression
// and steps, how many genes there are, the cycle limit, and where a run
// marks the genes it visits.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "execution/Arranque.h"
#include "execution/Codigo.h"
#include "execution/EstadoCorrida.h"
#include "execution/Expresion.h"

// Samples run side by side in the lanes of SSE registers where the
// processor has them and a run's float arithmetic is done there too (not in
// x87's wider registers, as 32-bit builds may), so that both give the same
// bits; elsewhere one by one.
#if defined(__GNUC__) && defined(__SSE2__) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
#define TAZEL12_CARRILES 1
#else
#define TAZEL12_CARRILES 0
#endif

constexpr std::uint32_t kMaxGenes = 66;  // genes 1..66; slot 0 holds nothing
constexpr std::uint32_t kRanuras = kMaxGenes + 1;
static_assert(kMaxGenes <= UINT8_MAX, "a step holds gene numbers in a byte");

// The result of every failed run: a division by zero, a value of this size or
// more (or not a number), too many gene visits. It is also that bound.
constexpr float kPenalizacion = 9999999.0f;
// A value that fails the run that reaches it: kPenalizacion or more in size,
// or not a number (|f| < kPenalizacion is false for a NaN as well).
inline bool FueraDeRango(float f) { return !(std::fabs(f) < kPenalizacion); }

// The fitness after one more sample: the difference and the sum in double,
// the sum a float again after every sample.
inline float SumarAproximacion(float fAprox, float fResultado, float fObjetivo) {
  return static_cast<float>(static_cast<double>(fAprox) +
                            std::fabs(static_cast<double>(fResultado) - static_cast<double>(fObjetivo)));
}

// The gene records of the program's owner, as a run reads and marks them:
// gene j's executed flag and text are j * iPaso bytes after pBanderas and
// after sTextos.
struct TablaGenes {
  std::uint8_t* pBanderas;  // set to 1 at every visit
  const char* sTextos;      // each gene's text, compiled at its first visit
  std::size_t iPaso;        // bytes from one gene's record to the next
};

struct Ejecutable {
  // What a run executes for each gene. A gene whose text changed since it
  // was last compiled is compiled at its first visit, so genes no run
  // reaches cost nothing.
  Codigo aCodigos[kRanuras];
  std::uint32_t iNumGenes;   // 0..66
  std::uint32_t iNumCiclos;  // gene visits allowed in one run
  std::uint64_t iVisitasHechas = 0;  // gene visits of all runs so far, for the benchmark
  // A changed gene's first visit reads its value from the text (1), or
  // compiles it (0) where changed genes are visited again and again.
  std::uint8_t bLeerTexto = 1;

  // Gene j's text as it stands now (kTamFuente bytes), for gene 1 up to
  // iNumGenes before a run:
  // normalised in place when it is not the text last compiled, and then
  // compiled at the gene's next visit. aCodigos[j].Cerrar comes after it.
  void Preparar(std::uint32_t j, char* sTexto) {
    const Codigo::Revision e = aCodigos[j].Revisar(sTexto);
    if (e == Codigo::Revision::kIgual) return;
    if (e == Codigo::Revision::kSucio) Expresion::Normalizar(sTexto);
    aCodigos[j].Pendiente(bLeerTexto);
  }
  // One run from gene 1 with X = fX: the final Y, or kPenalizacion.
  float Correr(float fX, const TablaGenes& oGenes) {
    Muestras m{&fX, nullptr, 1, 0, 0.0f, 0.0f, 0.0f, nullptr, nullptr};
    return Interpretar<false, false>(fX, m, oGenes);
  }
  // Correr, and the state of the run at the first visit of each gene j it
  // visits, in pEstados[j * iPasoEstados].
  float Trazar(float fX, const TablaGenes& oGenes, EstadoCorrida* pEstados, std::size_t iPasoEstados) {
    Muestras m{&fX, nullptr, 1, 0, 0.0f, 0.0f, 0.0f, nullptr, nullptr, pEstados, iPasoEstados};
    return Interpretar<false, false, true>(fX, m, oGenes);
  }
  // A run for each of the iNumValores samples in turn, X = aEntradas[i],
  // its result summed against aSalidas[i] through SumarAproximacion: the
  // sum, which ends at the first sample after which it is not below fCota
  // (it never decreases, so later samples could not bring it below).
  // With aOmitir, the samples i whose aOmitir[i] is 1 are not run: aPrevios[i]
  // is their result, that of a program whose run of the sample reached no
  // gene in which this one differs.
  float Aproximar(const float* aEntradas, const float* aSalidas, std::uint32_t iNumValores,
                  float fCota, const TablaGenes& oGenes, const std::uint8_t* aOmitir = nullptr,
                  const float* aPrevios = nullptr) {
    if (iNumValores == 0) return 0.0f;
    Muestras m{aEntradas, aSalidas, iNumValores, 0, fCota, 0.0f, 0.0f, aOmitir, aPrevios};
    return aOmitir ? Interpretar<true, true>(aEntradas[0], m, oGenes)
                   : Interpretar<true, false>(aEntradas[0], m, oGenes);
  }
  // Aproximar with the samples run side by side, kCarriles at a time, in
  // the lanes of vector registers, each lane as a run of its own: the same
  // sum, ending after the same sample. The lanes of a group share every
  // step's dispatch while their runs take the same jumps, which the runs of
  // a candidate's samples mostly do. After a sum that ended early, the flags
  // and visits may also hold those of later samples that ran beside the one
  // it ended at.
  // With the iNumArranques batches of aArranques as well (Repartir, from
  // aOmitir and the states of the runs of a program that differs from this
  // one in their gene alone), the samples not left out run in them, from
  // that gene on: their visits before it are neither made nor marked. (Where
  // there are no lanes, every sample runs from the start, to the same sum.)
  float AproximarEnCarriles(const float* aEntradas, const float* aSalidas,
                            std::uint32_t iNumValores, float fCota, const TablaGenes& oGenes,
                            const std::uint8_t* aOmitir = nullptr, const float* aPrevios = nullptr,
                            const Arranque* aArranques = nullptr, std::uint32_t iNumArranques = 0) {
#if TAZEL12_CARRILES
    return AproximarCarriles(aEntradas, aSalidas, iNumValores, fCota, oGenes, aOmitir, aPrevios,
                             aArranques, iNumArranques);
#else
    (void)aArranques, (void)iNumArranques;  // every sample runs from the start, to the same end
    return Aproximar(aEntradas, aSalidas, iNumValores, fCota, oGenes, aOmitir, aPrevios);
#endif
  }

 private:
  // Where the runs of a candidate's samples stand. The interpreter reads it
  // through a reference only between runs, so that it takes no register
  // from the steps.
  struct Muestras {
    const float* aEntradas;
    const float* aSalidas;
    std::uint32_t iNumValores;  // at least 1
    std::uint32_t iMuestra;     // the sample being run
    float fCota;
    float fAprox;               // the sum so far; a single run's result
    float fResultado;           // the result of the run that ended
    const std::uint8_t* aOmitir;  // with bOmitir
    const float* aPrevios;
    EstadoCorrida* pEstados = nullptr;  // with bTrazar
    std::size_t iPasoEstados = 0;
  };
  // Both in one body, so that the runs of a candidate's samples follow one
  // another without a call and a set-up of their own. fX is the first
  // sample's input, in a register where m is in memory.
  template <bool bMuestras, bool bOmitir, bool bTrazar = false>
  float Interpretar(float fX, Muestras& m, const TablaGenes& oGenes);
  float AproximarCarriles(const float* aEntradas, const float* aSalidas, std::uint32_t iNumValores,
                          float fCota, const TablaGenes& oGenes, const std::uint8_t* aOmitir,
                          const float* aPrevios, const Arranque* aArranques,
                          std::uint32_t iNumArranques);
  // The runs of a group of samples side by side (up to kCarriles), each as
  // Interpretar's run of it, flags and visits included, and their sum in
  // the samples' order: where it is not below the bound, the lanes still
  // running are left.
  struct Lote;
  void CorrerCarriles(Lote& oLote, const TablaGenes& oGenes);
};
