// The entry point's work: set-up, the five phases and the end of the run.
#pragma once

#include <cstdint>

#include "candidates/MejorSerVivo.h"
#include "candidates/SerVivo.h"
#include "run/Opciones.h"
#include "run/Parada.h"
#include "run/Parametros.h"
#include "run/Progreso.h"
#include "run/Registro.h"
#include "run/Serie.h"

struct Busqueda {
  Parametros oParametros;
  Serie oEntrada;
  Serie oSalidas;
  SerVivo oSerVivo;
  MejorSerVivo oMejor;
  char sListado[kTamListado];
  std::uint32_t iFase;        // 1..5
  std::uint32_t iIntento;     // attempt number within the phase
  std::uint32_t iResiembra;   // passes since the source last reseeded itself
  std::uint32_t iActivos;     // executed genes of the saved best
  std::uint32_t iCambiado;    // the one gene in which the candidate differs from the best; 0 any
  std::uint32_t iRestaurado;  // the gene taken back from the best for it; 0 all
  float fAprox;               // fitness of the current candidate
  float fMejorAprox = kSinMejorAprox;  // fitness of the saved best; none before the set-up

  // The saved best's result of each sample and, for each gene, the samples
  // whose run never reached it. A candidate of phases 4 and 5 differs from
  // it in gene iCambiado alone: its run of such a sample is the same run.
  float aResultadosMejor[kMaxValores];
  std::uint8_t aOmitiblesMejor[kRanuras][kMaxValores];
  // The others first reach it in the state they had in the best's runs
  // there, and run from it: in the batches of aArranquesMejor[j], made from
  // the states that MedirMejor traces into aEstadosMejor.
  EstadoCorrida aEstadosMejor[kRanuras][kMaxValores];
  Arranque aArranquesMejor[kRanuras][(kMaxValores + kCarriles - 1) / kCarriles];
  std::uint32_t aNumArranquesMejor[kRanuras];
  std::uint8_t bMuestrasMejor = 0;  // they are those of the saved best
  // The code of gene iGenCodigoMejor as it was before the candidate changed
  // it, put back with the best's gene at the next attempt (0: none).
  Codigo oCodigoMejor;
  std::uint32_t iGenCodigoMejor = 0;
  std::uint8_t bReusarMuestras = 1;  // 0 runs every sample, to compare with

  Opciones oOpciones;         // from the command line
  int iSalida;                // exit status once the run has ended
  std::uint32_t iLineaArchResult;  // the settings line that names the results file; 0 none
  Progreso oProgreso;         // the status line on a terminal; no part of the results
  Parada oParada;             // the ends that options give the run

  // The whole run; returns the process exit status.
  int Correr();
  // The same after Preparar: what each run of a batch does in its own folder.
  int CorrerPreparada();

  // The set-up: 0, or the exit status of a refusal or a results-file error.
  int Iniciar();
  // Its two halves: reading and checking the settings, which writes nothing,
  // and the header with the rest of the set-up.
  int Preparar();
  int Arrancar();
  // One pass of the loop; false when the run has ended (see iSalida).
  bool Pasada();
  // Pieces of a pass.
  void CandidatoFase();
  void Evaluar();
  // The samples' runs of oSerVivo, which is the saved best: their results,
  // the genes each reaches and the states it reaches them in, and the
  // batches of lanes for each gene.
  void MedirMejor();
  bool Termino();  // logs the end of the run; false, as a pass that ends the run
  static std::uint32_t ElegirGen(const MejorSerVivo& oMejor, std::uint32_t iD);
};

// Checks the settings that would make the search crash, hang or read
// undefined data. Prints one message on standard error and returns false.
bool ValidarAjustes(const Parametros& oParametros);
// Refuses, with one message, a results file that is a folder or the settings
// file itself; sCarpeta, when given, is the folder it lies in (a batch's run).
bool ValidarResultados(const char* sArchivo, std::uint32_t iLinea, const char* sCarpeta = nullptr);

// Runs a whole search in the working directory with a record of static
// storage; the program's main.
int Tazel12(const Opciones& oOpciones = {});
