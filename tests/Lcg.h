// The support header now lives in tests/apoyo/; this name stays for the
// tests that still include it here.
#pragma once

#include "tests/apoyo/Lcg.h"
