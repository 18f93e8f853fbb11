// The value of an expression text at one x, read straight from the text in
// one scan: for a gene that a run reaches once, this costs less than
// compiling steps that run once.
#pragma once

#include <cstddef>

// Texts of at most this many characters stay within every limit of the
// compiler: 13 groups at most, no row above 41 characters or 20 operands.
constexpr std::size_t kMaxTextoDirecto = 40;

enum class Directo { kValor, kFalla, kCompilar };

// The value of a normalised text at fX, as its compiled steps give it:
// kValor with *pf, or kFalla when a divisor is zero or not a number. Only
// texts of the generator's grammar ("x", digits, the four operators, balanced
// parentheses, no leading "-") and at most kMaxTextoDirecto characters are
// read; for any other, kCompilar, and the caller compiles it.
Directo EvaluarDirecto(const char* sTexto, float fX, float* pf);
