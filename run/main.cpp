/*
 * Parses the options, then exits with the status of Lote or Tazel12.
 */
#include <cstdio>

#include "run/Busqueda.h"
#include "run/Lote.h"
#include "run/Opciones.h"

int main(int argc, char** argv) {
  Opciones oOpciones;
  const int iFin = LeerOpciones(argc, argv, oOpciones, stdout, stderr);
  // Only a negative value lets the program go on; 0 ends it too.
  if (iFin >= 0) return iFin;
  if (oOpciones.iCorridas > 0) return Lote(oOpciones, stdout);
  return Tazel12(oOpciones);
}
