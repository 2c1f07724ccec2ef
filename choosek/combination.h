// choosek: the number of combinations of m elements taken k at a time,
// counted by Pascal's rule with one trace line for every call of the count.
//
// The program's names, in namespace choosek:
//   m         the number of elements
//   k         how many are taken at a time
//   C         the count of the combinations, C(k, m)
//   l         the count main reports
//   Overflow  the count no longer fits in 64 bits
#pragma once

#include <cstdint>

namespace choosek {

// Set by C when a sum of sub-counts no longer fits in 64 bits; the count
// returned is then meaningless.
extern bool Overflow;

// Prints "\n k m" for every call of the rule, in the order of the plain
// recursion (each call before its sub-calls, the (k - 1, m - 1) branch
// before the (k, m - 1) one), and returns the count. Defined for
// 1 <= k <= m; other answers are refused before they get here.
std::uint64_t C(std::int16_t k, std::int16_t m);

}  // namespace choosek
