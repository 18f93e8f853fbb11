/*
 * Seeds the shared random source, from the clock or itself.
 */
#include "candidates/SerVivo.h"

#include "candidates/Azar.h"

void SerVivo::Sembrar() { azar::Sembrar(static_cast<std::uint32_t>(reloj::Semilla())); }

void SerVivo::Resembrar() { azar::Sembrar(azar::Tirar()); }
