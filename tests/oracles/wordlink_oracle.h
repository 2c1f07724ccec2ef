// A model of wordlink2's join and order search, sharing nothing with the
// program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

// How many characters of s1 stay in front of s2 laid over its end: the last
// occurrence of s2's first character counts when the rest of s1 from there
// is a prefix of s2; otherwise nothing overlaps.
std::size_t CrossPos(const std::string& s1, const std::string& s2);

// The words of order (1-based word numbers) laid one over the line before.
std::string Join(const std::vector<std::string>& words, const std::vector<int>& order);

// (n - 1)! in 32-bit unsigned arithmetic.
std::uint32_t Factorial(int n);

// How many passes the order search makes for n words: every pass raises two
// counters, all start at 1, and the search stops once the least exceeds
// (n - 1)!; so n (n - 1)! / 2 passes rounded up, and at least one.
std::uint64_t Passes(int n);

struct CrossRun {
  std::vector<std::vector<int>> orders;  // every pass's order, in turn
  std::vector<int> last;                 // the order after the last pass's swap
  std::vector<std::uint32_t> counters;   // per position: 1 and one for each swap there
};

// The orders the search evaluates for n words: pass k (from 0) swaps the
// positions 2k and 2k + 1, both modulo n. Only for n whose pass count is
// small enough to list.
CrossRun RunCross(int n);

// The first of the orders with the shortest joined line.
std::vector<int> Best(const std::vector<std::string>& words, const CrossRun& run);

}  // namespace oracle
