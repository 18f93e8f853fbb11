// The runs of several samples of one candidate side by side, a lane each.
// Every step is dispatched once for all the lanes of a group (the lanes
// that have taken the same jumps so far), and does its work for each lane
// as the interpreter does it for one run: the same operations in the same
// order, so the same bits. A candidate's samples mostly follow one path,
// and a step's dispatch, mispredicted or not, is paid once for them all.
#include <bit>
#include <cstdint>
#include <cstring>

#include "execution/Despacho.h"
#include "execution/Ejecutable.h"

#if TAZEL12_CARRILES
#include <emmintrin.h>

namespace {

static_assert(kCarriles == 4, "a lane's value is one of the four of an SSE register");

// One value for each lane, and lane masks: all bits set in a lane that is in.
using Flotantes = float __attribute__((vector_size(16)));
using Enteros = std::int32_t __attribute__((vector_size(16)));
// The lanes' sums in double, two lanes a register.
struct Dobles {
  __m128d lo, hi;
  Dobles& operator+=(Dobles d) {
    lo = _mm_add_pd(lo, d.lo);
    hi = _mm_add_pd(hi, d.hi);
    return *this;
  }
  Dobles& operator-=(Dobles d) {
    lo = _mm_sub_pd(lo, d.lo);
    hi = _mm_sub_pd(hi, d.hi);
    return *this;
  }
  Dobles operator+(Dobles d) const { return Dobles(*this) += d; }
  Dobles operator-(Dobles d) const { return Dobles(*this) -= d; }
};

Flotantes Todos(float f) { return Flotantes{f, f, f, f}; }
Enteros ComoEnteros(Flotantes v) { return std::bit_cast<Enteros>(v); }
Flotantes ComoFlotantes(Enteros v) { return std::bit_cast<Flotantes>(v); }
Dobles ADoble(Flotantes v) {
  const __m128 m = std::bit_cast<__m128>(v);
  return Dobles{_mm_cvtps_pd(m), _mm_cvtps_pd(_mm_movehl_ps(m, m))};
}
// Each lane rounded to float, as static_cast<float> does it.
Flotantes AFloat(Dobles d) {
  return std::bit_cast<Flotantes>(_mm_movelh_ps(_mm_cvtpd_ps(d.lo), _mm_cvtpd_ps(d.hi)));
}

// Lane l's bit is set where its mask is.
unsigned Bits(Enteros m) {
  return static_cast<unsigned>(_mm_movemask_ps(std::bit_cast<__m128>(m)));
}
constexpr Enteros Mascara(unsigned b) {
  return Enteros{-static_cast<std::int32_t>(b & 1), -static_cast<std::int32_t>((b >> 1) & 1),
                 -static_cast<std::int32_t>((b >> 2) & 1), -static_cast<std::int32_t>((b >> 3) & 1)};
}
constexpr unsigned kCuenta[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// Where a lane's value is v in the lanes of m, else what it was.
Flotantes Mezclar(Flotantes v, Flotantes antes, Enteros m) {
  return ComoFlotantes((ComoEnteros(v) & m) | (ComoEnteros(antes) & ~m));
}
// DivisorNulo and FueraDeRango, lane by lane.
Enteros DivisoresNulos(Flotantes v) { return (v == Flotantes{}) | (v != v); }
Enteros FuerasDeRango(Flotantes v) {
  const Flotantes a = ComoFlotantes(ComoEnteros(v) & 0x7FFFFFFF);
  return ~(a < Todos(kPenalizacion));
}

// Lanes that took the other way at a jump, waiting for the group they left
// to end: they jump from gene iOrigen to iDestino, with the visits and the
// kept state of the path they shared with it.
struct Grupo {
  unsigned iMascara;
  std::size_t iOrigen;
  std::size_t iDestino;
  std::uint64_t iVisitas;
  std::size_t iGenVuelta;
  std::uint64_t iVisitasVuelta;
};

}  // namespace

// A group of samples run side by side, and the sum of the candidate's
// samples in their order, which goes on as the lanes end.
struct Ejecutable::Lote {
  const float* aSalidas;
  const float* aPrevios;
  float fCota;
  float fAprox;             // the sum up to sample iSiguiente
  std::uint32_t iSiguiente;
  std::uint32_t iNum = 0;   // lanes, 1..kCarriles
  std::uint32_t aMuestras[kCarriles] = {};  // each lane's sample
  float aX[kCarriles] = {};
  float aResultados[kCarriles] = {};
  unsigned iListos = 0;     // lanes with their results
  std::uint32_t iSumados = 0;
  bool bCortado = false;    // the sum ended: the lanes still running do not count
  const Arranque* pArranque = nullptr;  // the lanes start from it, or all at gene 1

  // The lanes of iBits have their results. False where the sum, taken as
  // far as the lanes before allow, is not below the bound.
  bool Listos(unsigned iBits) {
    iListos |= iBits;
    // In locals: the stores through this record could alias the arrays read.
    std::uint32_t i = iSiguiente, s = iSumados;
    float fSuma = fAprox;
    bool bSigue = true;
    while (s < iNum && ((iListos >> s) & 1u)) {
      const std::uint32_t k = aMuestras[s];
      for (; i < k; ++i) {  // samples left out
        fSuma = SumarAproximacion(fSuma, aPrevios[i], aSalidas[i]);
        if (!(fSuma < fCota)) {
          bSigue = false;
          goto lFin;
        }
      }
      fSuma = SumarAproximacion(fSuma, aResultados[s++], aSalidas[i++]);
      if (!(fSuma < fCota)) {
        bSigue = false;
        break;
      }
    }
  lFin:
    iSiguiente = i, iSumados = s, fAprox = fSuma;
    bCortado = !bSigue;
    return bSigue;
  }
};

void Ejecutable::CorrerCarriles(Lote& oLote, const TablaGenes& oGenes) {
  float* const aResultados = oLote.aResultados;
  const std::uint32_t iNum = oLote.iNum;
  TAZEL12_TABLA_DE_PASOS();
  std::uint8_t* const pBanderas = oGenes.pBanderas;
  const std::size_t iPaso = oGenes.iPaso;
  // The lanes' variables, and as they were at the group's kept jump back.
  Flotantes aVariables[4] = {};
  Flotantes aVuelta[4] = {};
  for (std::uint32_t l = 0; l < iNum; ++l) aVariables[1][l] = oLote.aX[l];
  Flotantes aGrupos[kMaxFilas];
  Flotantes x{}, fCadena{}, fProducto{}, fPrimero{}, f{};
  Dobles dSuma{};
  unsigned iMascara = (1u << iNum) - 1u;  // the lanes of the group running
  Enteros vMascara = Mascara(iMascara);
  Grupo aPendientes[kCarriles];
  unsigned iPendientes = 0;
  // The group's visits, and its kept state at a jump back (Interpretar's
  // loop check): the lanes of a group share their path, so all of it but
  // the variables.
  std::uint64_t iVisitas = 0;
  std::size_t iGenVuelta = 0;
  std::uint64_t iVisitasVuelta = 0;  // 0: nothing kept in this run
  std::uint64_t iHechas = 0;
  std::size_t j;
  const PasoCodigo* q;

  // The lanes of iMal fail: the penalty, and they leave the group.
#define TAZEL12_FALLAR(iMal)                                         \
  do {                                                               \
    const unsigned iFallan = (iMal);                                 \
    for (std::uint32_t l = 0; l < kCarriles; ++l)                    \
      if ((iFallan >> l) & 1u) aResultados[l] = kPenalizacion;       \
    if (!oLote.Listos(iFallan)) goto lCortado;                       \
    iMascara &= ~iFallan;                                            \
    if (iMascara == 0) goto lFinGrupo;                               \
    vMascara = Mascara(iMascara);                                    \
  } while (0)
#define TAZEL12_FALLAN_SI(m)                     \
  do {                                           \
    const unsigned iMal = Bits(m) & iMascara;    \
    if (iMal != 0) [[unlikely]]                  \
      TAZEL12_FALLAR(iMal);                      \
  } while (0)
#define TAZEL12_CONTAR_VISITA()                                 \
  do {                                                          \
    pBanderas[j * iPaso] = 1;                                   \
    iHechas += kCuenta[iMascara];                               \
    if (++iVisitas > iNumCiclos) TAZEL12_FALLAR(iMascara);      \
  } while (0)
#define TAZEL12_VISITAR(g)                                      \
  do {                                                          \
    j = (g);                                                    \
    if (j == 0) {                                               \
      for (std::uint32_t l = 0; l < kCarriles; ++l)             \
        if ((iMascara >> l) & 1u) aResultados[l] = aVariables[2][l]; \
      if (!oLote.Listos(iMascara)) goto lCortado;               \
      goto lFinGrupo;                                           \
    }                                                           \
    TAZEL12_CONTAR_VISITA();                                    \
    x = aVariables[aCodigos[j].iRanuraX];                       \
    q = aCodigos[j].aPasos;                                     \
    TAZEL12_SALTAR();                                           \
  } while (0)
  // A lane whose variables, at a jump back to the gene of the kept state,
  // are those it had then, would repeat itself up to the limit.
#define TAZEL12_SALTAR_A(g)                                                         \
  do {                                                                              \
    const std::size_t iDestino = (g);                                               \
    if (iDestino - 1 < j) [[unlikely]] {                                            \
      if (iVisitasVuelta != 0 && iDestino == iGenVuelta) {                          \
        Enteros e = ComoEnteros(aVariables[0]) == ComoEnteros(aVuelta[0]);          \
        for (int v = 1; v < 4; ++v) e &= ComoEnteros(aVariables[v]) == ComoEnteros(aVuelta[v]); \
        TAZEL12_FALLAN_SI(e);                                                       \
      }                                                                             \
      if (iVisitasVuelta == 0 || iVisitas >= 2 * iVisitasVuelta) {                  \
        iGenVuelta = iDestino;                                                      \
        for (int v = 0; v < 4; ++v) aVuelta[v] = Mezclar(aVariables[v], aVuelta[v], vMascara); \
        iVisitasVuelta = iVisitas;                                                  \
      }                                                                             \
    }                                                                               \
    TAZEL12_VISITAR(iDestino);                                                      \
  } while (0)
  // A step's fields are read once, into o, before its lanes' work.
#define TAZEL12_PASO(nombre, ...) \
  l##nombre : {                    \
    const PasoCodigo o = *q;       \
    (void)o;                       \
    __VA_ARGS__;                   \
    TAZEL12_SEGUIR();              \
  }
#define TAZEL12_X x
#define TAZEL12_K Todos(o.fValor)
#define TAZEL12_R aGrupos[o.a]
#define TAZEL12_RB aGrupos[o.b]
#define TAZEL12_FIN(...) \
  f = (__VA_ARGS__);     \
  aGrupos[o.c] = f

  if (oLote.pArranque == nullptr) {
    TAZEL12_VISITAR(iNumGenes >= 1 ? 1u : 0u);
  } else {
    const Arranque& a = *oLote.pArranque;
    for (int v = 0; v < 4; ++v) {
      std::memcpy(&aVariables[v], a.aVariables[v], sizeof aVariables[v]);
      std::memcpy(&aVuelta[v], a.aVuelta[v], sizeof aVuelta[v]);
    }
    // They wait so that the group of the earliest lane comes out first. Each
    // comes from gene 0, so that its visit is no jump back: the state was
    // taken after the loop check of the jump that reached the gene.
    for (std::uint32_t g = a.iNumGrupos; g-- > 0;) {
      const Arranque::Grupo& o = a.aGrupos[g];
      aPendientes[iPendientes++] = Grupo{o.iMascara, 0, a.iGen, o.iVisitas, o.iGenVuelta, o.iVisitasVuelta};
    }
  }

lFinGrupo:
  if (iPendientes == 0) {
  lCortado:
    iVisitasHechas += iHechas;
    return;
  }
  {
    const Grupo g = aPendientes[--iPendientes];
    iMascara = g.iMascara;
    vMascara = Mascara(iMascara);
    j = g.iOrigen;
    iVisitas = g.iVisitas;
    iGenVuelta = g.iGenVuelta;
    iVisitasVuelta = g.iVisitasVuelta;
    TAZEL12_SALTAR_A(g.iDestino);
  }

#if !TAZEL12_GOTO_CALCULADO
  TAZEL12_DESPACHAR(TAZEL12_FALLAR(iMascara));  // no step has another kind
#endif

// A text is compiled at the visit that finds it changed: a group's visit
// is that of several runs.
lTexto:
lCompilar : {
  Codigo& oCodigo = aCodigos[j];
  if (oCodigo.aPasos[1].eTipo < Paso::Asignar) TAZEL12_FALLAR(iMascara);
  oCodigo.Compilar(oGenes.sTextos + j * iPaso);
  q = oCodigo.aPasos;
  TAZEL12_SALTAR();
}
lFalla:
  TAZEL12_FALLAR(iMascara);

  TAZEL12_PASO(CargaX, fCadena = TAZEL12_X)
  TAZEL12_PASO(CargaK, fCadena = TAZEL12_K)
  TAZEL12_PASO(CargaR, fCadena = TAZEL12_R)
  TAZEL12_PASO(DivX, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_X)); fCadena = fCadena / TAZEL12_X)
  TAZEL12_PASO(DivK, fCadena = fCadena / TAZEL12_K)
  TAZEL12_PASO(DivR, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_R)); fCadena = fCadena / TAZEL12_R)
#define TAZEL12_MUL(S)                                               \
  TAZEL12_PASO(Mul1##S, fProducto = fCadena; fCadena = TAZEL12_##S)  \
  TAZEL12_PASO(Mul##S, fProducto = fProducto * fCadena; fCadena = TAZEL12_##S)
  TAZEL12_MUL(X)
  TAZEL12_MUL(K)
  TAZEL12_MUL(R)
#undef TAZEL12_MUL
  TAZEL12_PASO(ComprobarX, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_X)))
  TAZEL12_PASO(ComprobarR, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_R)))

  TAZEL12_PASO(Termino, TAZEL12_FIN(fCadena))
  TAZEL12_PASO(TerminoM, TAZEL12_FIN(fProducto * fCadena))
  TAZEL12_PASO(Primero, dSuma = ADoble(fCadena))
  TAZEL12_PASO(PrimeroM, dSuma = ADoble(fProducto * fCadena))
  TAZEL12_PASO(Suma, dSuma += ADoble(fCadena))
  TAZEL12_PASO(SumaM, dSuma += ADoble(fProducto * fCadena))
  TAZEL12_PASO(Resta, dSuma -= ADoble(fCadena))
  TAZEL12_PASO(RestaM, dSuma -= ADoble(fProducto * fCadena))
  TAZEL12_PASO(Redondeo, TAZEL12_FIN(AFloat(dSuma)))
#define TAZEL12_PRODUCTO(ST, vS, vT)                                 \
  TAZEL12_PASO(Producto##ST, fProducto = vS; fCadena = vT)           \
  TAZEL12_PASO(ProductoFin##ST, TAZEL12_FIN(vS * vT))
  TAZEL12_PRODUCTO(XX, TAZEL12_X, TAZEL12_X)
  TAZEL12_PRODUCTO(XK, TAZEL12_X, TAZEL12_K)
  TAZEL12_PRODUCTO(XR, TAZEL12_X, TAZEL12_RB)
  TAZEL12_PRODUCTO(KX, TAZEL12_K, TAZEL12_X)
  TAZEL12_PRODUCTO(KR, TAZEL12_K, TAZEL12_RB)
  TAZEL12_PRODUCTO(RX, TAZEL12_R, TAZEL12_X)
  TAZEL12_PRODUCTO(RK, TAZEL12_R, TAZEL12_K)
  TAZEL12_PRODUCTO(RR, TAZEL12_R, TAZEL12_RB)
#undef TAZEL12_PRODUCTO
#define TAZEL12_TERMINOS(S)                                                   \
  TAZEL12_PASO(Primero##S, dSuma = ADoble(TAZEL12_##S))                       \
  TAZEL12_PASO(Suma##S, dSuma += ADoble(TAZEL12_##S))                         \
  TAZEL12_PASO(Resta##S, dSuma -= ADoble(TAZEL12_##S))                        \
  TAZEL12_PASO(SumaFin##S, TAZEL12_FIN(AFloat(dSuma + ADoble(TAZEL12_##S))))  \
  TAZEL12_PASO(RestaFin##S, TAZEL12_FIN(AFloat(dSuma - ADoble(TAZEL12_##S))))
  TAZEL12_TERMINOS(X)
  TAZEL12_TERMINOS(K)
  TAZEL12_TERMINOS(R)
#undef TAZEL12_TERMINOS
  TAZEL12_PASO(SumaFinM, TAZEL12_FIN(AFloat(dSuma + ADoble(fProducto * fCadena))))
  TAZEL12_PASO(RestaFinM, TAZEL12_FIN(AFloat(dSuma - ADoble(fProducto * fCadena))))
  TAZEL12_PASO(SumaFin, TAZEL12_FIN(AFloat(dSuma + ADoble(fCadena))))
  TAZEL12_PASO(RestaFin, TAZEL12_FIN(AFloat(dSuma - ADoble(fCadena))))
  // Two roundings, as Interpretar has them (-ffp-contract=off).
#define TAZEL12_DOS_TERMINOS(S, ...)                          \
  TAZEL12_PASO(PrimeroF##S, fPrimero = __VA_ARGS__)           \
  TAZEL12_PASO(SumaFinF##S, TAZEL12_FIN(fPrimero + (__VA_ARGS__))) \
  TAZEL12_PASO(RestaFinF##S, TAZEL12_FIN(fPrimero - (__VA_ARGS__)))
  TAZEL12_DOS_TERMINOS(, fCadena)
  TAZEL12_DOS_TERMINOS(M, fProducto * fCadena)
  TAZEL12_DOS_TERMINOS(X, TAZEL12_X)
  TAZEL12_DOS_TERMINOS(K, TAZEL12_K)
  TAZEL12_DOS_TERMINOS(R, TAZEL12_R)
  TAZEL12_DOS_TERMINOS(XX, TAZEL12_X * TAZEL12_X)
  TAZEL12_DOS_TERMINOS(XK, TAZEL12_X * TAZEL12_K)
  TAZEL12_DOS_TERMINOS(KX, TAZEL12_K * TAZEL12_X)
#undef TAZEL12_DOS_TERMINOS

  TAZEL12_PASO(CargaFinX, TAZEL12_FIN(TAZEL12_X))
  TAZEL12_PASO(CargaFinK, TAZEL12_FIN(TAZEL12_K))
  TAZEL12_PASO(CargaFinR, TAZEL12_FIN(TAZEL12_R))
  TAZEL12_PASO(DivFinX, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_X));
               TAZEL12_FIN(fCadena / TAZEL12_X))
  TAZEL12_PASO(DivFinK, TAZEL12_FIN(fCadena / TAZEL12_K))
  TAZEL12_PASO(DivFinR, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_R));
               TAZEL12_FIN(fCadena / TAZEL12_R))
  TAZEL12_PASO(Mul1FinX, TAZEL12_FIN(fCadena * TAZEL12_X))
  TAZEL12_PASO(Mul1FinK, TAZEL12_FIN(fCadena * TAZEL12_K))
  TAZEL12_PASO(Mul1FinR, TAZEL12_FIN(fCadena * TAZEL12_R))
  TAZEL12_PASO(MulFinX, TAZEL12_FIN((fProducto * fCadena) * TAZEL12_X))
  TAZEL12_PASO(MulFinK, TAZEL12_FIN((fProducto * fCadena) * TAZEL12_K))
  TAZEL12_PASO(MulFinR, TAZEL12_FIN((fProducto * fCadena) * TAZEL12_R))

  TAZEL12_PASO(Resultado, f = TAZEL12_K)
  TAZEL12_PASO(SoloX, f = TAZEL12_X)
  TAZEL12_PASO(SumaXK, f = TAZEL12_X + TAZEL12_K)
  TAZEL12_PASO(RestaXK, f = TAZEL12_X - TAZEL12_K)
  TAZEL12_PASO(RestaKX, f = TAZEL12_K - TAZEL12_X)
  TAZEL12_PASO(MulXK, f = TAZEL12_X * TAZEL12_K)
  TAZEL12_PASO(DivXK, f = TAZEL12_X / TAZEL12_K)
  TAZEL12_PASO(DivKX, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_X)); f = TAZEL12_K / TAZEL12_X)
  TAZEL12_PASO(SumaXX, f = TAZEL12_X + TAZEL12_X)
  TAZEL12_PASO(RestaXX, f = TAZEL12_X - TAZEL12_X)
  TAZEL12_PASO(MulXX, f = TAZEL12_X * TAZEL12_X)
  TAZEL12_PASO(DivXX, TAZEL12_FALLAN_SI(DivisoresNulos(TAZEL12_X)); f = TAZEL12_X / TAZEL12_X)

#define TAZEL12_ASIGNAR()                   \
  TAZEL12_FALLAN_SI(FuerasDeRango(f));      \
  aVariables[o.a] = Mezclar(f, aVariables[o.a], vMascara)
lAsignar : {
  const PasoCodigo o = *q;
  TAZEL12_ASIGNAR();
  TAZEL12_VISITAR(o.b);
}
lAsignarSigue : {
  const PasoCodigo o = *q;
  TAZEL12_ASIGNAR();
  x = f;
  j = o.b;
  TAZEL12_CONTAR_VISITA();
  q = aCodigos[j].aPasos;
  TAZEL12_SALTAR();
}
#undef TAZEL12_ASIGNAR
  // The lanes that jump and those that go on may part: one part waits as a
  // group of its own, while the part with the earliest sample goes on, as
  // its results let the sum end soonest.
#define TAZEL12_SI(nombre, op)                                                         \
  l##nombre : {                                                                        \
    const PasoCodigo o = *q;                                                           \
    TAZEL12_FALLAN_SI(FuerasDeRango(f));                                               \
    const unsigned iSi = Bits(aVariables[o.a] op f) & iMascara;                        \
    std::size_t iSiguiente = iSi != 0 ? o.c : o.b;                                     \
    if (iSi != 0 && iSi != iMascara) {                                                 \
      const unsigned iNo = iMascara & ~iSi;                                            \
      const bool bSaltan = (iSi & (0u - iSi)) < (iNo & (0u - iNo));                    \
      aPendientes[iPendientes++] = Grupo{bSaltan ? iNo : iSi, j, bSaltan ? o.b : o.c,  \
                                         iVisitas, iGenVuelta, iVisitasVuelta};        \
      iMascara = bSaltan ? iSi : iNo;                                                  \
      vMascara = Mascara(iMascara);                                                    \
      iSiguiente = bSaltan ? o.c : o.b;                                                \
    }                                                                                  \
    TAZEL12_SALTAR_A(iSiguiente);                                                      \
  }
  TAZEL12_SI(SiIgual, ==)
  TAZEL12_SI(SiDistinto, !=)
  TAZEL12_SI(SiMenor, <)
  TAZEL12_SI(SiMayor, >)
#undef TAZEL12_SI
lSiNunca : {
  const PasoCodigo o = *q;
  TAZEL12_FALLAN_SI(FuerasDeRango(f));
  TAZEL12_VISITAR(o.b);
}

#undef TAZEL12_FIN
#undef TAZEL12_RB
#undef TAZEL12_R
#undef TAZEL12_K
#undef TAZEL12_X
#undef TAZEL12_PASO
#undef TAZEL12_SALTAR_A
#undef TAZEL12_VISITAR
#undef TAZEL12_CONTAR_VISITA
#undef TAZEL12_FALLAN_SI
#undef TAZEL12_FALLAR
}

float Ejecutable::AproximarCarriles(const float* aEntradas, const float* aSalidas,
                                    std::uint32_t iNumValores, float fCota, const TablaGenes& oGenes,
                                    const std::uint8_t* aOmitir, const float* aPrevios,
                                    const Arranque* aArranques, std::uint32_t iNumArranques) {
  std::uint32_t i = 0;
  float fAprox = 0.0f;
  const Arranque* pArranque = aArranques;
  // The sum never decreases: below the bound after the samples before the
  // first lane, it was below it after each of them.
  if (iNumArranques != 0 && aArranques[0].fAntes < fCota) {
    fAprox = aArranques[0].fAntes;
    i = aArranques[0].aMuestras[0];
  }
  while (i < iNumValores) {
    Lote oLote{aSalidas, aPrevios, fCota, fAprox, i};
    if (aArranques == nullptr) {
      for (std::uint32_t k = i; k < iNumValores && oLote.iNum < kCarriles; ++k) {
        if (aOmitir && aOmitir[k]) continue;
        oLote.aMuestras[oLote.iNum] = k;
        oLote.aX[oLote.iNum++] = aEntradas[k];
      }
    } else if (pArranque != aArranques + iNumArranques) {
      oLote.pArranque = pArranque;
      oLote.iNum = pArranque->iNum;
      std::memcpy(oLote.aMuestras, pArranque->aMuestras, sizeof oLote.aMuestras);
      ++pArranque;
    }
    if (oLote.iNum == 0) {  // only samples left out
      for (; i < iNumValores; ++i) {
        fAprox = SumarAproximacion(fAprox, aPrevios[i], aSalidas[i]);
        if (!(fAprox < fCota)) break;
      }
      return fAprox;
    }
    CorrerCarriles(oLote, oGenes);
    fAprox = oLote.fAprox;
    if (oLote.bCortado) return fAprox;
    i = oLote.iSiguiente;
  }
  return fAprox;
}

#endif  // TAZEL12_CARRILES
