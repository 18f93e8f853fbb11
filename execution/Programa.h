// A candidate program as a run executes it.
#pragma once

#include <cstdint>

constexpr std::uint32_t kMaxGenes = 66;  // genes 1..66; slot 0 holds nothing
constexpr std::uint32_t kRanuras = kMaxGenes + 1;
static_assert(kMaxGenes <= UINT8_MAX, "a step holds gene numbers in a byte");

// The result of every failed run: a division by zero, a value of this size or
// more (or not a number), too many gene visits. It is also that bound.
constexpr float kPenalizacion = 9999999.0f;
