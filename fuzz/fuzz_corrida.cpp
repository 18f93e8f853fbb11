// A whole run on arbitrary settings bytes. Lines appended after the bytes
// (the last line of a key wins) keep every phase short, the cycle limit small
// and the results file inside the private folder; the last input byte picks
// among a few such caps. The clock is fixed, so every input repeats exactly.
// Refused settings must leave no results file; a run must end with "TERMINO"
// and leave a file of whole entries in the order of the phases.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "candidates/Azar.h"
#include "fuzz/Comun.h"
#include "tests/apoyo/LecturaRegistro.h"
#include "run/Busqueda.h"
#include "run/Parametros.h"

namespace {

using fuzz::Fallar;

constexpr const char* kResultados = "resultados.txt";

std::time_t RelojFijo() { return 952265109; }  // Sun Mar 05 14:05:09 2000 UTC

std::string Topes(std::uint8_t c) {
  static const unsigned kCiclos[] = {0, 1, 2, 3, 7, 20, 60, 150};
  static const unsigned kFases[][5] = {
      {40, 40, 40, 40, 40}, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}, {0, 40, 40, 40, 40}};
  const unsigned* aFases = kFases[(c >> 3) & 3];
  char s[400];
  std::snprintf(s, sizeof s,
                "\nsArchResult=%s;\niNumCiclos=%u;\niGeneraSimple=%u;\niMutaSimple=%u;\n"
                "iGeneraAzar=%u;\niMutaTodoGen=%u;\niMutaParcGen=%u;\n",
                kResultados, kCiclos[c & 7], aFases[0], aFases[1], aFases[2], aFases[3],
                aFases[4]);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reloj::Fijar(RelojFijo);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDatos, std::size_t iTam) {
  std::string sAjustes(reinterpret_cast<const char*>(pDatos), iTam);
  sAjustes += Topes(iTam ? pDatos[iTam - 1] : 0);

  fuzz::Carpeta& oCarpeta = fuzz::Carpeta::Una();
  oCarpeta.Entrar();
  fuzz::Escribir(kArchivoAjustes, sAjustes.data(), sAjustes.size());
  ::unlink(kResultados);

  const int iSalida = Tazel12();

  std::string sTexto;
  const bool bHayArchivo = fuzz::Leer(kResultados, sTexto);
  if (iSalida == kSalidaAjustes) {
    if (bHayArchivo) Fallar("refused settings left a results file");
  } else if (iSalida == kSalidaTermino) {
    lectura_registro::Resumen oResumen;
    std::string sMotivo;
    if (!bHayArchivo) Fallar("a whole run left no results file");
    if (!lectura_registro::Leer(sTexto, lectura_registro::Orden::kCorridas, oResumen, sMotivo))
      Fallar("results file: %s", sMotivo.c_str());
    if (oResumen.iEncabezados != 1 || !oResumen.bTerminaConTermino)
      Fallar("a run wrote %d headers and %s with TERMINO", oResumen.iEncabezados,
             oResumen.bTerminaConTermino ? "ended" : "did not end");
  } else {
    Fallar("exit status %d", iSalida);
  }
  ::unlink(kResultados);
  oCarpeta.Salir();
  return 0;
}
