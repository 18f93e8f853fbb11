// The texts of the results file, for the log that writes them and for the
// readers that find them again. Latin-1, written as escapes.
#pragma once

#include <cstdint>
#include <iterator>

// Phases 1..5 by name; a banner frames its phase's name.
#define TAZEL12_FASES(F) F("SIMPLE EXPRESION") F("MUTA SIMPLE") F("ALEATORIO") F("MUTANDO GENES") F("SUTIL")
#define TAZEL12_BORDE "================"
#define TAZEL12_MARCO(s) TAZEL12_BORDE " " s " " TAZEL12_BORDE
// What every banner line starts with.
#define TAZEL12_INICIO_BANDERA TAZEL12_BORDE " "
#define TAZEL12_NOMBRE_FASE(s) s,
#define TAZEL12_BANDERA_FASE(s) TAZEL12_MARCO(s),
inline constexpr const char* kNombresFase[] = {nullptr, TAZEL12_FASES(TAZEL12_NOMBRE_FASE)};
// The banners of the results file: phases 1..5, then the end of the run.
inline constexpr const char* kBanderas[] = {nullptr, TAZEL12_FASES(TAZEL12_BANDERA_FASE)};
inline constexpr const char* kTermino = TAZEL12_MARCO("TERMINO");
#undef TAZEL12_BANDERA_FASE
#undef TAZEL12_NOMBRE_FASE
inline constexpr std::uint32_t kNumFases = static_cast<std::uint32_t>(std::size(kNombresFase) - 1);
static_assert(std::size(kBanderas) == kNumFases + 1, "a banner for each phase, numbered from 1");

// The header's lines that readers look for, each up to its value; the log
// writes them as parts of one format.
#define TAZEL12_LINEA_CABECERA "TAZEL12. Mejoras."
#define TAZEL12_LINEA_ENTRADA "Serie Entrada: "
#define TAZEL12_LINEA_SALIDA "Serie Salida: "
#define TAZEL12_LINEA_FASE1 "N\xFAmero de veces que se crear\xE1 expresi\xF3n simple: "
#define TAZEL12_LINEA_FASE2 "N\xFAmero de veces que se mutar\xE1 la expresi\xF3n simple: "
#define TAZEL12_LINEA_FASE3 "N\xFAmero de veces que se generar\xE1 algoritmos al azar: "
#define TAZEL12_LINEA_FASE4 "N\xFAmero de veces que se mutar\xE1 todo un Gen:          "
#define TAZEL12_LINEA_FASE5 "N\xFAmero de veces que se mutar\xE1 parcialmente un Gen:  "
#define TAZEL12_LINEA_CICLOS "N\xFAmero de ciclos CPU: "
// The header lines of the five phase lengths, phases 1..5.
inline constexpr const char* kLineasLongitud[] = {nullptr, TAZEL12_LINEA_FASE1, TAZEL12_LINEA_FASE2,
                                                  TAZEL12_LINEA_FASE3, TAZEL12_LINEA_FASE4,
                                                  TAZEL12_LINEA_FASE5};
static_assert(std::size(kLineasLongitud) == kNumFases + 1, "a length line for each phase, numbered from 1");

// The line after the header block of a run started with a seed of its own,
// up to the seed.
#define TAZEL12_LINEA_SEMILLA "Semilla: "

// A banner's date line, and an improvement's line around its attempt number
// and its fitness.
#define TAZEL12_LINEA_FECHA "Fecha: "
#define TAZEL12_LINEA_INTENTO "Intento: ["
#define TAZEL12_LINEA_APROX "]  Aproximaci\xF3n: ["
