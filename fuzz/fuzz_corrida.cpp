// A whole run on arbitrary settings bytes. Lines appended after the bytes
// (the last line of a key wins) set the phase lengths, the cycle limit and a
// results file inside the private folder; the last input byte picks among a
// few such caps, from phases of no attempt to phases long enough for the
// random source's reseed on the 4001st pass and again on the 8002nd, and
// cycle limits up to the thousands. The clock is fixed, so every input
// repeats exactly.
//
// Settings that the model of the settings refuses must give status 2 and no
// results file; any others a run that ends with "TERMINO" and a results file
// of whole entries in the order of the phases, whose header repeats the
// settings, whose every logged fitness is what the model of program runs
// scores for the listed program, and which a second run writes again byte
// for byte. The second run goes pass by pass and is held to the schedule of
// seeds: an improvement leaves the random source seeded from the clock, a
// phase's first pass draws from that seed, and any other pass reads no clock
// and draws on from where the pass before left the source, but for every
// 4001st pass of the run, which first seeds the source with its own next
// draw; an independent copy of the source walks from the state before the
// pass to the state after it to tell which the pass did.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "candidates/Azar.h"
#include "fuzz/Comun.h"
#include "run/Busqueda.h"
#include "run/Parametros.h"
#include "tests/apoyo/Lcg.h"
#include "tests/apoyo/LecturaRegistro.h"
#include "tests/apoyo/Modelo.h"
#include "tests/apoyo/ModeloAjustes.h"

namespace {

using fuzz::Fallar;

constexpr const char* kResultados = "resultados.txt";

// The clock is fixed; its readings are counted, so that a pass that reads
// it is known.
std::uint64_t g_iLecturas = 0;
std::time_t RelojFijo() {
  ++g_iLecturas;
  return 952265109;  // Sun Mar 05 14:05:09 2000 UTC
}

// The source reseeds itself on the 4001st pass of a run, and again 4001
// passes after each reseed.
constexpr std::uint64_t kCadaResiembra = 4001;
// Far more draws than one pass takes (under nine thousand in every input
// fuzzing has met); only a pass that breaks the schedule walks them all.
constexpr std::uint32_t kMaxTiradas = 1u << 22;

struct Topes {
  std::uint32_t iNumCiclos;
  std::uint32_t aFases[5];
};

// A last byte below 224 picks a cycle limit by its low three bits and a set
// of phase lengths by the next two; from 224 on, one of the long runs in turn.
Topes Elegir(std::uint8_t c) {
  static const std::uint32_t kCiclos[] = {0, 1, 2, 3, 7, 20, 60, 150};
  static const std::uint32_t kFases[][5] = {
      {40, 40, 40, 40, 40}, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}, {0, 40, 40, 40, 40}};
  static const Topes kLargas[] = {
      {100, {4000, 3, 3, 3, 3}},    // the reseed in the pass that begins phase 2
      {60, {3000, 1500, 2, 2, 2}},  // the reseed within phase 2
      {1000, {30, 30, 10, 10, 10}},
      {4000, {20, 20, 5, 5, 5}},
      {2500, {2000, 2500, 3, 3, 3}},
      {150, {500, 500, 500, 2000, 1000}},  // the reseed within phase 5
      {3000, {10, 10, 40, 40, 40}},
      {10, {1, 1, 1000, 300, 300}},
      {60, {8100, 3, 3, 3, 3}},  // the second reseed, 4001 passes after the first
  };
  if (c >= 224) return kLargas[(c - 224) % (sizeof kLargas / sizeof kLargas[0])];
  Topes t{kCiclos[c & 7], {}};
  for (int f = 0; f < 5; ++f) t.aFases[f] = kFases[(c >> 3) & 3][f];
  return t;
}

std::string LineasDeTopes(const Topes& t) {
  char s[400];
  std::snprintf(s, sizeof s,
                "\nsArchResult=%s;\niNumCiclos=%u;\niGeneraSimple=%u;\niMutaSimple=%u;\n"
                "iGeneraAzar=%u;\niMutaTodoGen=%u;\niMutaParcGen=%u;\n",
                kResultados, t.iNumCiclos, t.aFases[0], t.aFases[1], t.aFases[2], t.aFases[3],
                t.aFases[4]);
  return s;
}

// Which of two states a pass drew on from to leave the random source at
// iDespues: 0 from iA, 1 from iB, -1 from neither within kMaxTiradas draws.
// The two walks go side by side, so a pass costs twice its own draws.
int Camino(std::uint32_t iA, std::uint32_t iB, std::uint32_t iDespues) {
  lcg::Lcg oA{iA};
  lcg::Lcg oB{iB};
  for (std::uint32_t k = 0; k <= kMaxTiradas; ++k) {
    if (oA.s == iDespues) return 0;
    if (oB.s == iDespues) return 1;
    oA.Tirar();
    oB.Tirar();
  }
  return -1;
}

// The whole run as Tazel12() makes it, one pass at a time, each pass held to
// the schedule of seeds. A pass that improves on the best seeds the source
// from the clock last; one that starts a phase, before its draws; any other
// reads no clock and draws on from where the pass before left the source,
// but for a pass whose number is a multiple of kCadaResiembra, which first
// seeds the source with its own next draw.
int CorrerPasoAPaso() {
  const std::uint32_t iDelReloj = static_cast<std::uint32_t>(RelojFijo());
  auto p = std::make_unique<Busqueda>();
  int iEstado = p->Preparar();
  if (iEstado) return iEstado;
  p->oProgreso.Empezar();
  iEstado = p->Arrancar();
  if (iEstado == 0) {
    for (std::uint64_t iPasada = 1;; ++iPasada) {
      const std::uint32_t iAntes = azar::g_iEstado;
      const std::uint64_t iLecturas = g_iLecturas;
      const std::uint32_t iFase = p->iFase;
      const float fMejor = p->fMejorAprox;
      const bool bSigue = p->Pasada();
      if (!bSigue) break;  // the end of the run: nothing drawn after the last entry
      const std::uint32_t iDespues = azar::g_iEstado;
      const unsigned long long iNumero = iPasada;
      if (p->fMejorAprox != fMejor) {
        if (iDespues != iDelReloj)
          Fallar("pass %llu (attempt %u of phase %u) improved on the best and left the random "
                 "source at %u, not seeded from the clock (%u)",
                 iNumero, p->iIntento, p->iFase, iDespues, iDelReloj);
      } else if (p->iFase != iFase) {
        if (Camino(iDelReloj, iDelReloj, iDespues) != 0)
          Fallar("pass %llu began phase %u and left the random source at %u, which no draws "
                 "from the clock's seed (%u) reach",
                 iNumero, p->iFase, iDespues, iDelReloj);
      } else if (g_iLecturas != iLecturas) {
        Fallar("pass %llu (attempt %u of phase %u) read the clock, though it began no phase and "
               "improved on nothing",
               iNumero, p->iIntento, p->iFase);
      } else {
        lcg::Lcg oResiembra{iAntes};
        const int iCamino = Camino(iAntes, oResiembra.Tirar(), iDespues);
        if (iCamino < 0)
          Fallar("pass %llu (attempt %u of phase %u) left the random source at %u, which no "
                 "draws from %u reach, nor from its reseeding",
                 iNumero, p->iIntento, p->iFase, iDespues, iAntes);
        if ((iCamino == 1) != (iPasada % kCadaResiembra == 0))
          Fallar("pass %llu (attempt %u of phase %u) %s the random source; it reseeds itself on "
                 "the passes whose number is a multiple of %llu",
                 iNumero, p->iIntento, p->iFase, iCamino == 1 ? "reseeded" : "did not reseed",
                 static_cast<unsigned long long>(kCadaResiembra));
      }
    }
    iEstado = p->iSalida;
  }
  p->oProgreso.Terminar();
  reloj::QuitarSemilla();
  return iEstado;
}

int Correr(const std::string& sAjustes, std::string& sTexto, bool& bHayArchivo,
           bool bPasoAPaso = false) {
  fuzz::Escribir(kArchivoAjustes, sAjustes.data(), sAjustes.size());
  ::unlink(kResultados);
  const int iSalida = bPasoAPaso ? CorrerPasoAPaso() : Tazel12();
  bHayArchivo = fuzz::Leer(kResultados, sTexto);
  ::unlink(kResultados);
  return iSalida;
}

// Every improvement against the model: its fitness as printed, strictly
// below the one before, its attempt within its phase's length; and the run
// ends after phase 3 exactly when the best program then has one gene.
void ComprobarMejoras(const lectura_registro::Resumen& oResumen, const Topes& t,
                      const std::vector<float>& aEntrada, const std::vector<float>& aSalidas) {
  float fMejor = 999999.0f;
  std::size_t iGenesAlFinDeLaFase3 = 1;
  for (const lectura_registro::Mejora& m : oResumen.aMejoras) {
    modelo::Programa oPrograma;
    oPrograma.iNumCiclos = t.iNumCiclos;
    for (std::size_t g = 0; g < m.aGenes.size(); ++g) {
      modelo::Gen oGen;
      if (!modelo::LeerGen(m.aGenes[g], static_cast<std::uint32_t>(g + 1), oGen))
        Fallar("attempt %ld of phase %d: the listing line \"%s\" does not read back", m.iIntento,
               m.iFase, m.aGenes[g].c_str());
      oPrograma.aGenes.push_back(oGen);
    }
    const float fModelo = modelo::Aproximacion(oPrograma, aEntrada, aSalidas);
    char sModelo[64];
    std::snprintf(sModelo, sizeof sModelo, "%f", static_cast<double>(fModelo));
    if (m.sAprox != sModelo)
      Fallar("attempt %ld of phase %d logs the fitness %s, the model scores its program %s",
             m.iIntento, m.iFase, m.sAprox.c_str(), sModelo);
    if (!(fModelo < fMejor))
      Fallar("attempt %ld of phase %d: the fitness %.9g is no improvement on %.9g", m.iIntento,
             m.iFase, static_cast<double>(fModelo), static_cast<double>(fMejor));
    fMejor = fModelo;
    if (m.iFase < 1 || m.iFase > 5 || static_cast<unsigned long>(m.iIntento) > t.aFases[m.iFase - 1])
      Fallar("attempt %ld of phase %d is beyond the phase's length", m.iIntento, m.iFase);
    if (m.iFase <= 3) iGenesAlFinDeLaFase3 = m.aGenes.size();
  }
  const bool bHayFase4 = oResumen.aBanderas[4] > 0;
  if (oResumen.aBanderas[3] > 0 && bHayFase4 != (iGenesAlFinDeLaFase3 != 1))
    Fallar("the best program has %zu genes at the end of phase 3, and the run %s", iGenesAlFinDeLaFase3,
           bHayFase4 ? "went on" : "ended");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reloj::Fijar(RelojFijo);
  fuzz::Carpeta::Una();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDatos, std::size_t iTam) {
  const Topes t = Elegir(iTam ? pDatos[iTam - 1] : 0);
  std::string sAjustes(reinterpret_cast<const char*>(pDatos), iTam);
  sAjustes += LineasDeTopes(t);

  const modelo_ajustes::Ajustes oModelo = modelo_ajustes::Leer(sAjustes);
  std::vector<float> aEntrada, aSalidas;
  const bool bRechazo = modelo_ajustes::Rechazados(oModelo, aEntrada, aSalidas);

  fuzz::Carpeta& oCarpeta = fuzz::Carpeta::Una();
  oCarpeta.Entrar();
  std::string sTexto;
  bool bHayArchivo = false;
  const int iSalida = Correr(sAjustes, sTexto, bHayArchivo);
  if (bRechazo) {
    if (iSalida != kSalidaAjustes) Fallar("refused settings gave the exit status %d", iSalida);
    if (bHayArchivo) Fallar("refused settings left a results file");
  } else {
    if (iSalida != kSalidaTermino) Fallar("a run the settings allow gave the exit status %d", iSalida);
    if (!bHayArchivo) Fallar("a whole run left no results file");
    lectura_registro::Resumen oResumen;
    std::string sMotivo;
    const std::string sEncabezado = lectura_registro::Encabezado(
        oModelo.sEntrada, oModelo.sSalidas, modelo_ajustes::NumerosDelEncabezado(oModelo));
    if (!lectura_registro::Leer(sTexto, lectura_registro::Orden::kCorridas, oResumen, sMotivo,
                                sEncabezado))
      Fallar("results file: %s", sMotivo.c_str());
    if (oResumen.iEncabezados != 1 || !oResumen.bTerminaConTermino)
      Fallar("a run wrote %d headers and %s with TERMINO", oResumen.iEncabezados,
             oResumen.bTerminaConTermino ? "ended" : "did not end");
    ComprobarMejoras(oResumen, t, aEntrada, aSalidas);

    // The same settings on the same clock, pass by pass: the same file,
    // whatever the first run left in memory.
    std::string sOtra;
    const int iOtra = Correr(sAjustes, sOtra, bHayArchivo, true);
    if (iOtra != iSalida || sOtra != sTexto)
      Fallar("a second run of the same settings wrote another results file (%zu bytes, %zu before)",
             sOtra.size(), sTexto.size());
  }
  oCarpeta.Salir();
  return 0;
}
