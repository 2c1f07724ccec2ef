// The decimal digit sum of a number, for the search of samesum.
#pragma once

#include <cstdint>

// The sum of the decimal digits of n (n >= 0).
std::int16_t sum(std::int16_t n);
