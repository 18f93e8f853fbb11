#include <cstdio>

#include "programa/Programa.h"

int main(int argc, char** argv) { return programa::Principal(argc, argv, stdin, stdout, stderr); }
