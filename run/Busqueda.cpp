// The search driver: set-up, one loop of attempts through five phases, the end.
#include "run/Busqueda.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "candidates/Azar.h"
#include "run/Mensaje.h"

namespace {

constexpr std::uint32_t kLongSimple = 9;          // length limit of the single expressions
constexpr std::uint32_t kGenesIniciales = 65;
constexpr std::uint32_t kPasadasResiembra = 4000;  // the source reseeds itself on the next pass

bool ValidarSerie(const char* sClave, LecturaSerie e, std::uint32_t iLinea) {
  if (e == LecturaSerie::kDemasiadosValores)
    RechazarAjustes(iLinea, "%s tiene m\xE1s de %u valores", sClave, kMaxValores);
  else if (e == LecturaSerie::kCampoLargo)
    RechazarAjustes(iLinea, "%s tiene un valor de m\xE1s de %zu caracteres", sClave, kMaxCampo);
  else
    return true;
  return false;
}

}  // namespace

// A run appends to its results file: the settings file in its place would
// be spoilt, and a folder can take no entries. Both are refused before
// anything is written; a name that does not exist yet is neither.
bool ValidarResultados(const char* sArchivo, std::uint32_t iLinea, const char* sCarpeta) {
  char sRuta[64 + kTamArchResult];
  std::snprintf(sRuta, sizeof sRuta, "%s%s%s", sCarpeta ? sCarpeta : "", sCarpeta ? "/" : "",
                sArchivo);
  struct stat oResultados;
  if (::stat(sRuta, &oResultados) != 0) return true;
  char sVisible[64];
  TextoVisible(sArchivo, sVisible);
  // In a batch the name is the same for every run: say which run's file it is.
  char sDonde[96] = "";
  if (sCarpeta) std::snprintf(sDonde, sizeof sDonde, ": %s/%s", sCarpeta, sVisible);
  if (S_ISDIR(oResultados.st_mode)) {
    RechazarAjustes(iLinea, "sArchResult=%s%s es una carpeta: nombre un archivo", sVisible,
                    sDonde);
    return false;
  }
  struct stat oAjustes;
  if (::stat(kArchivoAjustes, &oAjustes) == 0 && oAjustes.st_dev == oResultados.st_dev &&
      oAjustes.st_ino == oResultados.st_ino) {
    RechazarAjustes(iLinea,
                    "sArchResult=%s%s es el propio %s: los resultados lo estropear\xED"
                    "an; nombre otro archivo",
                    sVisible, sDonde, kArchivoAjustes);
    return false;
  }
  return true;
}

bool ValidarAjustes(const Parametros& p) {
  const std::uint64_t iSuma = std::uint64_t{p.iPosibX} + p.iPosibP + p.iPosibN;
  if (iSuma != 100) {
    RechazarAjustes(0, "iPosibX + iPosibP + iPosibN deben sumar 100 (suman %llu)",
                    static_cast<unsigned long long>(iSuma));
    return false;
  }
  if (p.iPosibX + p.iPosibN == 0) {
    RechazarAjustes(0,
                    "iPosibX + iPosibN debe ser al menos 1: una expresi\xF3n necesita operandos");
    return false;
  }
  if (p.iLongExpr > kMaxLongExpr) {
    RechazarAjustes(0, "iLongExpr debe ser a lo sumo %u (es %u)", kMaxLongExpr, p.iLongExpr);
    return false;
  }
  if (p.iNumInstMax <= p.iNumInstMin || p.iNumInstMax > kMaxGenes + 1) {
    RechazarAjustes(0, "iNumInstMax debe ser mayor que iNumInstMin y a lo sumo %u (son %u y %u)",
                    kMaxGenes + 1, p.iNumInstMax, p.iNumInstMin);
    return false;
  }
  return true;
}

std::uint32_t Busqueda::ElegirGen(const MejorSerVivo& oMejor, std::uint32_t iD) {
  std::uint32_t iCuenta = 0;
  for (std::uint32_t g = 1; g <= oMejor.iNumGenes; ++g)
    if (oMejor.aGenes[g].bEjecutado == 1 && ++iCuenta == iD) return g;
  return 1;
}

void Busqueda::CandidatoFase() {
  const Parametros& p = oParametros;
  SerVivo& o = oSerVivo;
  // Phases 1 to 3 change the candidate beyond one gene of the best's. The
  // later ones change a gene that the best's runs reach: the candidate's
  // reach it too, in most samples, so it is compiled at once.
  if (iFase <= 3) iCambiado = 0;
  o.bLeerTexto = iFase <= 3;
  switch (iFase) {
    case 1:
      o.oGenerador.Generar(kLongSimple, p.iPosibX, p.iPosibP, p.iPosibN);
      std::memcpy(o.aGenes[1].sExpresion, o.oGenerador.sTemporal,
                  std::strlen(o.oGenerador.sTemporal) + 1);
      break;
    case 2:
      // Every attempt starts again from the best expression.
      std::memcpy(o.oGenerador.sTemporal, oMejor.aGenes[1].sExpresion,
                  std::strlen(oMejor.aGenes[1].sExpresion) + 1);
      o.oGenerador.Mutar(p.iPosibX, p.iPosibN);
      std::memcpy(o.aGenes[1].sExpresion, o.oGenerador.sTemporal,
                  std::strlen(o.oGenerador.sTemporal) + 1);
      break;
    case 3: {
      const std::uint32_t n = p.iNumInstMin + azar::Tirar() % (p.iNumInstMax - p.iNumInstMin);
      o.GenerarPrograma(0, n, p.iPosibIf, p.iPosibSet, p.iPosW, p.iPosX, p.iPosY, p.iPosZ,
                        p.iPosIg, p.iPosMay, p.iPosMen, p.iPosDif, p.iLongExpr, p.iPosibX,
                        p.iPosibP, p.iPosibN);
      // Every program of this phase begins with the best single expression.
      CopiarContenido(o.aGenes[1], oMejor.aGenes[1]);
      break;
    }
    default: {
      // The D-th executed gene of the saved best, never gene 1. A saved best
      // with a single executed gene (only contrived settings give one) has no
      // such gene: the draw is still taken and gene 1 is chosen.
      const std::uint32_t iTirada = azar::Tirar();
      const std::uint32_t iModulo = iActivos - 1;
      const std::uint32_t iD = (iModulo ? iTirada % iModulo : 0) + 2;
      const std::uint32_t g = ElegirGen(oMejor, iD);
      const std::uint32_t n = oMejor.iNumGenes;
      if (!bMuestrasMejor && bReusarMuestras) {
        // A best saved before this phase.
        oMejor.Restaurar(o);
        o.Compilar();
        MedirMejor();
      }
      oMejor.Restaurar(o, iCambiado);
      // The gene taken back has the code it had before its change, which its
      // text then finds unchanged, in place of a compile at its next visit.
      if (iCambiado != 0 && iCambiado == iGenCodigoMejor) o.aCodigos[iCambiado].Copiar(oCodigoMejor);
      iRestaurado = iCambiado;
      iCambiado = g;
      oCodigoMejor.Copiar(o.aCodigos[g]);
      iGenCodigoMejor = g;
      if (iFase == 4)
        o.GenerarGen(g, n, p.iPosibIf, p.iPosibSet, p.iPosW, p.iPosX, p.iPosY, p.iPosZ, p.iPosIg,
                     p.iPosMay, p.iPosMen, p.iPosDif, p.iLongExpr, p.iPosibX, p.iPosibP,
                     p.iPosibN);
      else
        o.MutarGen(g, n, p.iLongExpr, p.iPosibX, p.iPosibP, p.iPosibN);
      break;
    }
  }
}

void Busqueda::Evaluar() {
  // The generator's program from gene 2 on; gene 1 is the best's, the same
  // at every attempt of the phase (every best the phase saves has it).
  if (iFase == 3)
    oSerVivo.CompilarGenerado(iIntento > 1);
  else if (iFase >= 4 && iRestaurado != 0)  // the program compiled last but for two genes
    oSerVivo.CompilarCambios(iRestaurado, iCambiado);
  else
    oSerVivo.Compilar();
  // The sum never decreases (each term is at least 0, and rounding keeps the
  // order), and once not a number it stays so: a candidate that is not below
  // the best after a sample never will be. Its flags and its exact sum are
  // never read, so the remaining samples are not run.
  // The samples of a phase 4 or 5 candidate mostly take the same path
  // through its few changed genes, and run side by side; those of a new
  // program of the earlier phases part soon, and most of its genes are
  // visited once, read from their texts.
  const std::uint32_t n = oEntrada.iNumValores;
  if (iFase <= 3) {
    fAprox = oSerVivo.Aproximar(oEntrada.aValores, oSalidas.aValores, n, fMejorAprox);
    return;
  }
  const bool bOmitir = iCambiado != 0 && bMuestrasMejor;
  fAprox = oSerVivo.AproximarEnCarriles(oEntrada.aValores, oSalidas.aValores, n, fMejorAprox,
                                        bOmitir ? aOmitiblesMejor[iCambiado] : nullptr,
                                        bOmitir ? aResultadosMejor : nullptr,
                                        bOmitir ? aArranquesMejor[iCambiado] : nullptr,
                                        bOmitir ? aNumArranquesMejor[iCambiado] : 0);
}

// The flags it leaves are those of all the runs, as Evaluar leaves them.
void Busqueda::MedirMejor() {
  SerVivo& o = oSerVivo;
  std::uint8_t aTodos[kRanuras] = {};
  for (std::uint32_t i = 0; i < oEntrada.iNumValores; ++i) {
    for (std::uint32_t j = 1; j <= o.iNumGenes; ++j) o.aGenes[j].bEjecutado = 0;
    aResultadosMejor[i] = o.Trazar(oEntrada.aValores[i], &aEstadosMejor[0][i], kMaxValores);
    for (std::uint32_t j = 0; j < kRanuras; ++j) {
      const std::uint8_t b = j >= 1 && j <= o.iNumGenes ? o.aGenes[j].bEjecutado : 0;
      aOmitiblesMejor[j][i] = !b;
      aTodos[j] |= b;
    }
  }
  for (std::uint32_t j = 1; j <= o.iNumGenes; ++j) {
    o.aGenes[j].bEjecutado = aTodos[j];
    aNumArranquesMejor[j] =
        Repartir(j, aEstadosMejor[j], aOmitiblesMejor[j], aResultadosMejor, oSalidas.aValores,
                 oEntrada.iNumValores, aArranquesMejor[j]);
  }
  bMuestrasMejor = 1;
}

int Busqueda::Iniciar() {
  const int iEstado = Preparar();
  return iEstado ? iEstado : Arrancar();
}

int Busqueda::Preparar() {
  Parametros& p = oParametros;
  p = Parametros{};
  // Warnings go out as they are found, all before the header; with
  // --estricto any of them refuses the settings once they are all given.
  Avisos oAvisos{stderr, 0, {}};
  if (p.Leer(kArchivoAjustes, &oAvisos) != Lectura::kCorrecta) return kSalidaAjustes;
  p.Advertir(oAvisos);
  if (!ValidarAjustes(p)) return kSalidaAjustes;
  // The series are parsed before the header so that refused settings leave
  // the results file untouched; parsing writes nothing, so the run is
  // otherwise as if they were parsed after it.
  if (!ValidarSerie("sEntrada", oEntrada.Leer(p.sEntrada), oAvisos.Linea("sEntrada")))
    return kSalidaAjustes;
  if (!ValidarSerie("sSalidas", oSalidas.Leer(p.sSalidas), oAvisos.Linea("sSalidas")))
    return kSalidaAjustes;
  if (oSalidas.iNumValores < oEntrada.iNumValores) {
    RechazarAjustes(oAvisos.Linea("sSalidas"),
                    "sSalidas tiene %u valores, menos que los %u de sEntrada", oSalidas.iNumValores,
                    oEntrada.iNumValores);
    return kSalidaAjustes;
  }
  // A batch's runs write in folders of their own, where the batch looks.
  iLineaArchResult = oAvisos.Linea("sArchResult");
  if (!oOpciones.iCorridas && !ValidarResultados(p.sArchResult, iLineaArchResult))
    return kSalidaAjustes;
  if (oOpciones.bEstricto && oAvisos.iNumAvisos > 0) {
    mensaje::Escribir(stderr, "tazel12: --estricto: %u %s sobre %s; no se busca nada\n",
                      oAvisos.iNumAvisos, oAvisos.iNumAvisos == 1 ? "aviso" : "avisos",
                      kArchivoAjustes);
    return kSalidaAjustes;
  }
  return 0;
}

int Busqueda::Arrancar() {
  const Parametros& p = oParametros;
  oProgreso.Fases({p.iGeneraSimple, p.iMutaSimple, p.iGeneraAzar, p.iMutaTodoGen, p.iMutaParcGen});
  // A run with a seed of its own says which, so that it can be repeated; in
  // the same write as the header, before the first dated banner.
  char sSemilla[32] = "";
  if (oOpciones.bSemilla) {
    reloj::FijarSemilla(oOpciones.iSemilla);
    std::snprintf(sSemilla, sizeof sSemilla, TAZEL12_LINEA_SEMILLA "%u\n", oOpciones.iSemilla);
  } else {
    reloj::QuitarSemilla();
  }
  if (!p.EscribirEncabezado(sSemilla)) return kSalidaResultados;

  SerVivo::Sembrar();
  oSerVivo.oGenerador.CrearTabla(p.iPosibN, p.iPosibX, p.iPosibP);
  oSerVivo.iNumCiclos = p.iNumCiclos;
  oSerVivo.GenerarPrograma(0, kGenesIniciales, p.iPosibIf, p.iPosibSet, p.iPosW, p.iPosX, p.iPosY,
                           p.iPosZ, p.iPosIg, p.iPosMay, p.iPosMen, p.iPosDif, p.iLongExpr,
                           p.iPosibX, p.iPosibP, p.iPosibN);
  if (!p.Registrar(1, kBanderas[1], 0, 0)) return kSalidaResultados;
  Gen& oPrimero = oSerVivo.aGenes[1];
  oPrimero.bEjecutado = 0;
  oPrimero.cTipo = 'S';
  oPrimero.cVariable = 'Y';
  oPrimero.cVarExpr = 'X';
  oPrimero.iSalto = 0;
  oSerVivo.iNumGenes = 1;
  // Until the first improvement the saved best is this single-expression
  // gene, so that phases 2 and 3 never read a program that was not written.
  // It is not logged and takes no draw.
  oMejor.Guardar(oSerVivo);
  iIntento = 0;
  iResiembra = 0;
  iFase = 1;
  iActivos = 0;
  iCambiado = 0;
  iRestaurado = 0;
  iGenCodigoMejor = 0;
  bMuestrasMejor = 0;
  fMejorAprox = kSinMejorAprox;
  iSalida = 0;
  oParada.Empezar(oOpciones);
  return 0;
}

bool Busqueda::Termino() {
  iSalida = oParametros.Registrar(1, kTermino, 0, 0) ? kSalidaTermino : kSalidaResultados;
  return false;
}

bool Busqueda::Pasada() {
  const Parametros& p = oParametros;
  if (oParada.Pasada(fMejorAprox)) return Termino();
  ++iIntento;
  if (++iResiembra > kPasadasResiembra) {
    SerVivo::Resembrar();
    iResiembra = 0;
  }
  const std::uint32_t aLongitudes[] = {0, p.iGeneraSimple, p.iMutaSimple, p.iGeneraAzar,
                                       p.iMutaTodoGen, p.iMutaParcGen};
  if (iIntento > aLongitudes[iFase]) {
    // A third phase that found nothing better than the single expression ends the run.
    if (iFase == kNumFases || (iFase == 3 && oMejor.iNumGenes == 1)) return Termino();
    ++iFase;
    iIntento = 0;
    if (!p.Registrar(1, kBanderas[iFase], 0, 0)) {
      iSalida = kSalidaResultados;
      return false;
    }
    SerVivo::Sembrar();
  }
  oProgreso.Pasada(iFase, iIntento, aLongitudes[iFase], fMejorAprox);
  CandidatoFase();
  Evaluar();
  // Only a strictly smaller fitness replaces the best.
  if (fAprox < fMejorAprox) {
    fMejorAprox = fAprox;
    // Its runs, one by one, also give its flags whole: a sample not run in
    // Evaluar marked none.
    bMuestrasMejor = 0;
    iGenCodigoMejor = 0;  // the candidate's codes are the best's now
    if (iFase >= 4 && bReusarMuestras) MedirMejor();
    iActivos = oMejor.Guardar(oSerVivo);
    SerVivo::Sembrar();
    oSerVivo.Listar(sListado, sizeof sListado);
    if (!p.Registrar(2, sListado, static_cast<std::int32_t>(iIntento), fAprox)) {
      iSalida = kSalidaResultados;
      return false;
    }
    if (oParada.Mejora(fMejorAprox, oMejor.iNumGenes)) return Termino();
  }
  return true;
}

int Busqueda::Correr() {
  const int iEstado = Preparar();
  return iEstado ? iEstado : CorrerPreparada();
}

int Busqueda::CorrerPreparada() {
  oProgreso.Empezar();
  int iEstado = Arrancar();
  if (iEstado == 0) {
    while (Pasada()) {
    }
    iEstado = iSalida;
  }
  oProgreso.Terminar();
  reloj::QuitarSemilla();
  return iEstado;
}

int Tazel12(const Opciones& oOpciones) {
  // Allocated once, before the search; nothing in the loop allocates.
  auto pBusqueda = std::make_unique<Busqueda>();
  pBusqueda->oOpciones = oOpciones;
  return pBusqueda->Correr();
}
