#include <cstdio>

#include "run/Busqueda.h"
#include "run/Opciones.h"

int main(int argc, char** argv) {
  Opciones oOpciones;
  const int iFin = LeerOpciones(argc, argv, oOpciones, stdout, stderr);
  if (iFin >= 0) return iFin;
  return Tazel12(oOpciones);
}
