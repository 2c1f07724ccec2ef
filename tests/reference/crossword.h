// wordlink2's join and order search, in two forms. The model counts them
// another way, on std::string, sharing nothing with the program; the plain
// forms, in the program's own shape, join with strlen, strrchr and strcpy
// over the whole line and join and scan every pass anew.
// wordlink/crossword.cpp joins with the lengths carried along, and
// wordlink/cross.cpp shows the turns of orders after the first from what
// the first kept: tests/wordlink/plain_test.cpp holds both to the plain
// forms, tests/wordlink/crossword_test.cpp and fuzz/wordlink_fuzz.cpp to
// the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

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

// The plain forms.

// The characters of s1 that stay in front of s2 laid over its end.
std::int16_t PlainCrossPos(const char* s1, const char* s2);
// The line of the words in the order num (1-based word numbers).
std::string PlainJoin(const std::vector<std::string>& words, const std::vector<std::int16_t>& num);

struct PlainSearch {
  std::string transcript;  // "\r\n" and the line, for every pass
  std::string shortest;    // the line of the first shortest order
  std::vector<std::int16_t> best;      // that order
  std::vector<std::int16_t> order;     // N after the last pass's swap
  std::vector<std::uint32_t> counters;  // A at the end
  std::string last;                     // the last pass's line
};
// The whole order search on words, every pass's line joined anew: from
// the order 1, 2, ... and every counter 1, as the program starts it, or
// from the order and counters given.
PlainSearch PlainCross(const std::vector<std::string>& words);
PlainSearch PlainCross(const std::vector<std::string>& words, std::vector<std::int16_t> N,
                       std::vector<std::uint32_t> A);

}  // namespace reference
