// Each variant's measure in its plain form, the oracle of the program's
// own: the shift measure (shift_plain.cpp) and the position measure
// (position_plain.cpp).
#pragma once

#include <cstdint>

namespace plain {

std::int16_t ShiftStrcomp(const char* s1, const char* s2);
std::int16_t PositionStrcomp(const char* s1, const char* s2);

}  // namespace plain
