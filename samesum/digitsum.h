// samesum: the decimal digit sum of a number, for the search over the
// two-digit numbers.
//
// The program's names, in namespace samesum:
//   sum  the digit sum of a number
//   i    the two-digit number tried
//   s    the digit sum of 2 x i, which every later multiple must match
//   j    the multiplier, 3 to 9, whose multiple is compared
//   k    the multiplier, 2 to 9, of each multiple listed
#pragma once

#include <cstdint>

namespace samesum {

// The sum of the decimal digits of n (n >= 0).
std::int16_t sum(std::int16_t n);

}  // namespace samesum
