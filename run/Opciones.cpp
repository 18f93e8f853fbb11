#include "run/Opciones.h"

#include <cstring>

#include "run/Mensaje.h"
#include "run/Parametros.h"

namespace {

const char kUso[] =
    "uso: tazel12 [opciones]\n"
    "\n"
    "Busca, en la carpeta actual, el programa que mejor aproxima las series de\n"
    "Tazel12.ini, y a\xF1" "ade cada mejora al archivo de resultados que este nombra.\n"
    "\n"
    "opciones:\n"
    "  --estricto     toda advertencia sobre los ajustes los rechaza (estado 2)\n"
    "  --help, --ayuda  muestra este texto\n"
    "  --version      muestra la versi\xF3n\n"
    "\n"
    "estado de salida:\n"
    "  1  la b\xFAsqueda termin\xF3 (\"TERMINO\")\n"
    "  2  no se pudo abrir Tazel12.ini, o sus ajustes, o las opciones, se rechazan\n"
    "  3  el archivo de resultados no se pudo abrir, escribir o cerrar\n";

}  // namespace

int LeerOpciones(int argc, const char* const* argv, Opciones& o, std::FILE* pSalida,
                 std::FILE* pError) {
  for (int i = 1; i < argc; ++i) {
    const char* s = argv[i];
    if (std::strcmp(s, "--help") == 0 || std::strcmp(s, "--ayuda") == 0) {
      char sTexto[sizeof kUso * 2];
      mensaje::Convertir(kUso, sTexto, sizeof sTexto);
      std::fputs(sTexto, pSalida);
      return 0;
    }
    if (std::strcmp(s, "--version") == 0) {
      std::fprintf(pSalida, "%s\n", kVersion);
      return 0;
    }
    if (std::strcmp(s, "--estricto") == 0) {
      o.bEstricto = true;
      continue;
    }
    mensaje::Escribir(pError, "tazel12: opci\xF3n desconocida \xAB%s\xBB; tazel12 --ayuda las muestra\n", s);
    return kSalidaAjustes;
  }
  return -1;
}
