#include <cstdio>

#include "grafico/Grafico.h"

int main(int argc, char** argv) { return grafico::Principal(argc, argv, stdout, stderr); }
