// The variant's measure in its plain form (shift_plain.cpp for textfix2,
// position_plain.cpp for textfix), the oracle of the program's own.
#pragma once

#include <cstdint>

std::int16_t PlainStrcomp(const char* s1, const char* s2);
