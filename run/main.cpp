#include "run/Busqueda.h"

int main() { return Tazel12(); }
