// Running a compiled program: the interpreter.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "execution/Directo.h"
#include "execution/Despacho.h"
#include "execution/Ejecutable.h"

template <bool bMuestras, bool bOmitir, bool bTrazar>
float Ejecutable::Interpretar(float fX, Muestras& m, const TablaGenes& oGenes) {
  TAZEL12_TABLA_DE_PASOS();
  // In locals: a flag's store may alias any byte, the table included.
  std::uint8_t* const pBanderas = oGenes.pBanderas;
  const std::size_t iPaso = oGenes.iPaso;
  const std::size_t iPrimero = iNumGenes >= 1 ? 1u : 0u;
  float aVariables[4];
  float aGrupos[kMaxFilas];
  // The visits of all the samples' runs so far, and where this run's limit
  // lies among them: 64 bits, so that even limits of 4294967295 visits are
  // reached.
  std::uint64_t iVisitas = 0;
  std::uint64_t iTope;
  std::size_t j;
  const PasoCodigo* q;
  float x;          // the gene's input
  float fCadena;    // the "/" chain being formed
  float fProducto;  // the product of the term's earlier chains
  double dSuma;     // the terms so far of a row of several
  float fPrimero;   // the first term of a row of two
  float f;          // the value of a row, in the end of the expression
  // A run's state at one of its jumps back to an earlier gene, kept at the
  // jumps after 1, 2, 4, 8... times as many visits of the run as the one
  // before (Brent's way of finding a cycle): the gene jumped to, the
  // variables, and the visits so far, which tell a state of an earlier run.
  std::size_t iGenVuelta = 0;
  float aVariablesVuelta[4] = {};
  std::uint64_t iVisitasVuelta = 0;
  [[maybe_unused]] std::uint8_t aVistos[bTrazar ? kRanuras : 1] = {};

  // Every run ends here, with its result.
#define TAZEL12_DEVOLVER(v) \
  do {                      \
    m.fResultado = (v);     \
    goto lFinCorrida;       \
  } while (0)
  // The state of the run as it first visits gene j: before the visit, and
  // after the loop check of a jump back that brought it there.
#define TAZEL12_ANOTAR()                                                        \
  do {                                                                          \
    if constexpr (bTrazar) {                                                    \
      if (!aVistos[j]) {                                                        \
        aVistos[j] = 1;                                                         \
        const std::uint64_t iInicio = iTope - iNumCiclos;                       \
        EstadoCorrida& e = m.pEstados[j * m.iPasoEstados];                      \
        std::memcpy(e.aVariables, aVariables, sizeof aVariables);               \
        std::memcpy(e.aVariablesVuelta, aVariablesVuelta, sizeof aVariables);   \
        e.iVisitas = static_cast<std::uint32_t>(iVisitas - iInicio);            \
        e.iVisitasVuelta =                                                      \
            iVisitasVuelta > iInicio ? static_cast<std::uint32_t>(iVisitasVuelta - iInicio) : 0; \
        e.iGenVuelta = static_cast<std::uint32_t>(iGenVuelta);                  \
      }                                                                         \
    }                                                                           \
  } while (0)
  // Visits gene g; 0 ends the run with Y.
#define TAZEL12_VISITAR(g)                                                     \
  do {                                                                         \
    j = (g);                                                                   \
    if (j == 0) TAZEL12_DEVOLVER(aVariables[2]);                                \
    TAZEL12_ANOTAR();                                                          \
    pBanderas[j * iPaso] = 1; /* also the gene whose visit breaks the limit */ \
    if (++iVisitas > iTope) TAZEL12_DEVOLVER(kPenalizacion);                  \
    x = aVariables[aCodigos[j].iRanuraX];                                      \
    q = aCodigos[j].aPasos;                                                    \
    TAZEL12_SALTAR();                                                          \
  } while (0)
  // A conditional gene's visit of gene g. A run that jumps back to a gene
  // with the variables as they were at a jump back to it earlier in the
  // same run repeats what it did since, and so on for ever: it would end at
  // its limit of visits, with the genes of that loop marked, as they
  // already are. It ends so at once.
#define TAZEL12_SALTAR_A(g)                                                                  \
  do {                                                                                       \
    const std::size_t iDestino = (g);                                                        \
    if (iDestino - 1 < j) [[unlikely]] {                                                     \
      const std::uint64_t iInicio = iTope - iNumCiclos;                                      \
      const bool bDeEstaCorrida = iVisitasVuelta > iInicio;                                  \
      if (bDeEstaCorrida && iDestino == iGenVuelta &&                                        \
          std::memcmp(aVariablesVuelta, aVariables, sizeof aVariables) == 0)                 \
        TAZEL12_DEVOLVER(kPenalizacion);                                                     \
      if (!bDeEstaCorrida || iVisitas - iInicio >= 2 * (iVisitasVuelta - iInicio)) {         \
        iGenVuelta = iDestino;                                                               \
        std::memcpy(aVariablesVuelta, aVariables, sizeof aVariables);                        \
        iVisitasVuelta = iVisitas;                                                           \
      }                                                                                      \
    }                                                                                        \
    TAZEL12_VISITAR(iDestino);                                                               \
  } while (0)
  // Every failure of a run is this one value: a division by zero, a value out
  // of range, not a number. |f| < 9999999 is false for a NaN as well.
#define TAZEL12_FUERA_DE_RANGO() FueraDeRango(f)

lEmpezar:
  if constexpr (bOmitir) {
    if (m.aOmitir[m.iMuestra]) {
      m.fResultado = m.aPrevios[m.iMuestra];
      goto lFinCorrida;
    }
  }
  // Every run starts from the same state, whatever the one before left.
  aVariables[0] = 0.0f;
  aVariables[1] = fX;
  aVariables[2] = 0.0f;
  aVariables[3] = 0.0f;
  iTope = iVisitas + iNumCiclos;
  x = fCadena = fProducto = fPrimero = f = 0.0f;
  dSuma = 0.0;
  TAZEL12_VISITAR(iPrimero);

lFinCorrida:
  if constexpr (bMuestras) {
    m.fAprox = SumarAproximacion(m.fAprox, m.fResultado, m.aSalidas[m.iMuestra]);
    if (m.fAprox < m.fCota && ++m.iMuestra < m.iNumValores) {
      fX = m.aEntradas[m.iMuestra];
      goto lEmpezar;
    }
  } else {
    m.fAprox = m.fResultado;
    if (++m.iMuestra < m.iNumValores) goto lEmpezar;  // never: a single run
  }
  iVisitasHechas += iVisitas;
  return m.fAprox;

#if !TAZEL12_GOTO_CALCULADO
  TAZEL12_DESPACHAR(TAZEL12_DEVOLVER(kPenalizacion));  // no step has another kind
#endif

lCompilar : {
  Codigo& oCodigo = aCodigos[j];
  // A program run without Compilar first has no final step: its expressions
  // count as never compiled, and the run fails at once.
  if (oCodigo.aPasos[1].eTipo < Paso::Asignar) TAZEL12_DEVOLVER(kPenalizacion);
  oCodigo.Compilar(oGenes.sTextos + j * iPaso);
  q = oCodigo.aPasos;
  TAZEL12_SALTAR();
}
lTexto : {
  Codigo& oCodigo = aCodigos[j];
  if (oCodigo.aPasos[1].eTipo < Paso::Asignar) TAZEL12_DEVOLVER(kPenalizacion);
  oCodigo.aPasos[0].eTipo = Paso::Compilar;  // at the next visit
  // Not &f: a local whose address is taken would live in memory all along.
  float fDirecto;
  switch (EvaluarDirecto(oGenes.sTextos + j * iPaso, x, &fDirecto)) {
    case Directo::kValor:
      f = fDirecto;
      q = oCodigo.aPasos + oCodigo.iFin;
      TAZEL12_SALTAR();
    case Directo::kFalla:
      TAZEL12_DEVOLVER(kPenalizacion);
    case Directo::kCompilar:
      break;
  }
  goto lCompilar;
}
lFalla:
  TAZEL12_DEVOLVER(kPenalizacion);

lCargaX:
  fCadena = x;
  TAZEL12_SEGUIR();
lCargaK:
  fCadena = q->fValor;
  TAZEL12_SEGUIR();
lCargaR:
  fCadena = aGrupos[q->a];
  TAZEL12_SEGUIR();

lDivX:
  if (DivisorNulo(x)) TAZEL12_DEVOLVER(kPenalizacion);
  fCadena = fCadena / x;
  TAZEL12_SEGUIR();
lDivK:  // never zero: that gene fails as a whole
  fCadena = fCadena / q->fValor;
  TAZEL12_SEGUIR();
lDivR : {
  const float v = aGrupos[q->a];
  if (DivisorNulo(v)) TAZEL12_DEVOLVER(kPenalizacion);
  fCadena = fCadena / v;
  TAZEL12_SEGUIR();
}

// The product starts from the first chain itself: 1 * v is v, to the bit.
lMul1X:
  fProducto = fCadena;
  fCadena = x;
  TAZEL12_SEGUIR();
lMul1K:
  fProducto = fCadena;
  fCadena = q->fValor;
  TAZEL12_SEGUIR();
lMul1R:
  fProducto = fCadena;
  fCadena = aGrupos[q->a];
  TAZEL12_SEGUIR();
lMulX:
  fProducto = fProducto * fCadena;
  fCadena = x;
  TAZEL12_SEGUIR();
lMulK:
  fProducto = fProducto * fCadena;
  fCadena = q->fValor;
  TAZEL12_SEGUIR();
lMulR:
  fProducto = fProducto * fCadena;
  fCadena = aGrupos[q->a];
  TAZEL12_SEGUIR();

lComprobarX:
  if (DivisorNulo(x)) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_SEGUIR();
lComprobarR:
  if (DivisorNulo(aGrupos[q->a])) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_SEGUIR();

// A row's end: its value f, stored as group c too.
#define TAZEL12_FIN(v) \
  f = (v);             \
  aGrupos[q->c] = f;   \
  TAZEL12_SEGUIR();
lTermino:
  TAZEL12_FIN(fCadena)
lTerminoM:
  TAZEL12_FIN(fProducto * fCadena)
lPrimero:
  dSuma = fCadena;
  TAZEL12_SEGUIR();
lPrimeroM:
  dSuma = fProducto * fCadena;
  TAZEL12_SEGUIR();
lSuma:
  dSuma += fCadena;
  TAZEL12_SEGUIR();
lSumaM:
  dSuma += fProducto * fCadena;
  TAZEL12_SEGUIR();
lResta:
  dSuma -= fCadena;
  TAZEL12_SEGUIR();
lRestaM:
  dSuma -= fProducto * fCadena;
  TAZEL12_SEGUIR();
lRedondeo:
  TAZEL12_FIN(static_cast<float>(dSuma))
#define TAZEL12_X x
#define TAZEL12_K q->fValor
#define TAZEL12_R aGrupos[q->a]
#define TAZEL12_PRODUCTO(S, T, vS, vT) \
  lProducto##S##T : fProducto = vS;      \
  fCadena = vT;                          \
  TAZEL12_SEGUIR();
  TAZEL12_PRODUCTO(X, X, x, x)
  TAZEL12_PRODUCTO(X, K, x, q->fValor)
  TAZEL12_PRODUCTO(X, R, x, aGrupos[q->b])
  TAZEL12_PRODUCTO(K, X, q->fValor, x)
  TAZEL12_PRODUCTO(K, R, q->fValor, aGrupos[q->b])
  TAZEL12_PRODUCTO(R, X, aGrupos[q->a], x)
  TAZEL12_PRODUCTO(R, K, aGrupos[q->a], q->fValor)
  TAZEL12_PRODUCTO(R, R, aGrupos[q->a], aGrupos[q->b])
#define TAZEL12_TERMINOS(S)                                     \
  lPrimero##S : dSuma = TAZEL12_##S;                            \
  TAZEL12_SEGUIR();                                             \
  lSuma##S : dSuma += TAZEL12_##S;                              \
  TAZEL12_SEGUIR();                                             \
  lResta##S : dSuma -= TAZEL12_##S;                             \
  TAZEL12_SEGUIR();                                             \
  lSumaFin##S : TAZEL12_FIN(static_cast<float>(dSuma + TAZEL12_##S)) \
  lRestaFin##S : TAZEL12_FIN(static_cast<float>(dSuma - TAZEL12_##S))
  TAZEL12_TERMINOS(X)
  TAZEL12_TERMINOS(K)
  TAZEL12_TERMINOS(R)
lSumaFinM:
  TAZEL12_FIN(static_cast<float>(dSuma + fProducto * fCadena))
lRestaFinM:
  TAZEL12_FIN(static_cast<float>(dSuma - fProducto * fCadena))
lSumaFin:
  TAZEL12_FIN(static_cast<float>(dSuma + fCadena))
lRestaFin:
  TAZEL12_FIN(static_cast<float>(dSuma - fCadena))
// fPrimero + p * c is two roundings, as the definition has them, only while
// the compiler does not fuse them into one multiply-add: the build says
// -ffp-contract=off, and the tests of rows like "1-x*x" fail without it.
#define TAZEL12_DOS_TERMINOS(S, v)    \
  lPrimeroF##S : fPrimero = v;         \
  TAZEL12_SEGUIR();                    \
  lSumaFinF##S : TAZEL12_FIN(fPrimero + v) \
  lRestaFinF##S : TAZEL12_FIN(fPrimero - v)
  TAZEL12_DOS_TERMINOS(, fCadena)
  TAZEL12_DOS_TERMINOS(M, fProducto * fCadena)
  TAZEL12_DOS_TERMINOS(X, x)
  TAZEL12_DOS_TERMINOS(K, q->fValor)
  TAZEL12_DOS_TERMINOS(R, aGrupos[q->a])
#undef TAZEL12_DOS_TERMINOS
#define TAZEL12_DOS_FACTORES(ST, vS, vT)       \
  lPrimeroF##ST : fPrimero = vS * vT;         \
  TAZEL12_SEGUIR();                           \
  lSumaFinF##ST : TAZEL12_FIN(fPrimero + vS * vT) \
  lRestaFinF##ST : TAZEL12_FIN(fPrimero - vS * vT)
  TAZEL12_DOS_FACTORES(XX, x, x)
  TAZEL12_DOS_FACTORES(XK, x, q->fValor)
  TAZEL12_DOS_FACTORES(KX, q->fValor, x)
#undef TAZEL12_DOS_FACTORES
#undef TAZEL12_TERMINOS
#undef TAZEL12_PRODUCTO
#undef TAZEL12_R
#undef TAZEL12_K
#undef TAZEL12_X

// A row of one term, its last operand step and its end in one.
lCargaFinX:
  TAZEL12_FIN(x)
lCargaFinK:
  TAZEL12_FIN(q->fValor)
lCargaFinR:
  TAZEL12_FIN(aGrupos[q->a])
lDivFinX:
  if (DivisorNulo(x)) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_FIN(fCadena / x)
lDivFinK:  // never zero: that gene fails as a whole
  TAZEL12_FIN(fCadena / q->fValor)
lDivFinR : {
  const float v = aGrupos[q->a];
  if (DivisorNulo(v)) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_FIN(fCadena / v)
}
lMul1FinX:
  TAZEL12_FIN(fCadena * x)
lMul1FinK:
  TAZEL12_FIN(fCadena * q->fValor)
lMul1FinR:
  TAZEL12_FIN(fCadena * aGrupos[q->a])
// (p * c) is rounded to float first, as MulX leaves it in p.
lMulFinX:
  TAZEL12_FIN((fProducto * fCadena) * x)
lMulFinK:
  TAZEL12_FIN((fProducto * fCadena) * q->fValor)
lMulFinR:
  TAZEL12_FIN((fProducto * fCadena) * aGrupos[q->a])
lProductoFinXX:
  TAZEL12_FIN(x * x)
lProductoFinXK:
  TAZEL12_FIN(x * q->fValor)
lProductoFinXR:
  TAZEL12_FIN(x * aGrupos[q->b])
lProductoFinKX:
  TAZEL12_FIN(q->fValor * x)
lProductoFinKR:
  TAZEL12_FIN(q->fValor * aGrupos[q->b])
lProductoFinRX:
  TAZEL12_FIN(aGrupos[q->a] * x)
lProductoFinRK:
  TAZEL12_FIN(aGrupos[q->a] * q->fValor)
lProductoFinRR:
  TAZEL12_FIN(aGrupos[q->a] * aGrupos[q->b])
#undef TAZEL12_FIN

lResultado:
  f = q->fValor;
  TAZEL12_SEGUIR();

lSoloX:
  f = x;
  TAZEL12_SEGUIR();
lSumaXK:
  f = x + q->fValor;
  TAZEL12_SEGUIR();
lRestaXK:
  f = x - q->fValor;
  TAZEL12_SEGUIR();
lRestaKX:
  f = q->fValor - x;
  TAZEL12_SEGUIR();
lMulXK:
  f = x * q->fValor;
  TAZEL12_SEGUIR();
lDivXK:
  f = x / q->fValor;
  TAZEL12_SEGUIR();
lDivKX:
  if (DivisorNulo(x)) TAZEL12_DEVOLVER(kPenalizacion);
  f = q->fValor / x;
  TAZEL12_SEGUIR();
lSumaXX:
  f = x + x;
  TAZEL12_SEGUIR();
lRestaXX:
  f = x - x;
  TAZEL12_SEGUIR();
lMulXX:
  f = x * x;
  TAZEL12_SEGUIR();
lDivXX:
  if (DivisorNulo(x)) TAZEL12_DEVOLVER(kPenalizacion);
  f = x / x;
  TAZEL12_SEGUIR();

lAsignar:
  if (TAZEL12_FUERA_DE_RANGO()) TAZEL12_DEVOLVER(kPenalizacion);
  aVariables[q->a] = f;
  TAZEL12_VISITAR(q->b);
lAsignarSigue:
  if (TAZEL12_FUERA_DE_RANGO()) TAZEL12_DEVOLVER(kPenalizacion);
  aVariables[q->a] = f;
  x = f;
  j = q->b;
  TAZEL12_ANOTAR();
  pBanderas[j * iPaso] = 1;
  if (++iVisitas > iTope) TAZEL12_DEVOLVER(kPenalizacion);
  q = aCodigos[j].aPasos;
  TAZEL12_SALTAR();
lSiIgual:
  if (TAZEL12_FUERA_DE_RANGO()) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_SALTAR_A(aVariables[q->a] == f ? q->c : q->b);
lSiDistinto:
  if (TAZEL12_FUERA_DE_RANGO()) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_SALTAR_A(aVariables[q->a] != f ? q->c : q->b);
lSiMenor:
  if (TAZEL12_FUERA_DE_RANGO()) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_SALTAR_A(aVariables[q->a] < f ? q->c : q->b);
lSiMayor:
  if (TAZEL12_FUERA_DE_RANGO()) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_SALTAR_A(aVariables[q->a] > f ? q->c : q->b);
lSiNunca:
  if (TAZEL12_FUERA_DE_RANGO()) TAZEL12_DEVOLVER(kPenalizacion);
  TAZEL12_VISITAR(q->b);

#undef TAZEL12_FUERA_DE_RANGO
#undef TAZEL12_DEVOLVER
#undef TAZEL12_SALTAR_A
#undef TAZEL12_VISITAR
#undef TAZEL12_ANOTAR
}

template float Ejecutable::Interpretar<false, false>(float, Muestras&, const TablaGenes&);
template float Ejecutable::Interpretar<true, false>(float, Muestras&, const TablaGenes&);
template float Ejecutable::Interpretar<true, true>(float, Muestras&, const TablaGenes&);
template float Ejecutable::Interpretar<false, false, true>(float, Muestras&, const TablaGenes&);
