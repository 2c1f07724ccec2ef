// The linear crossword in its plain form, on words of its own: the join
// as first written (strlen, strrchr and strcpy over the whole line) and
// the order search joining every pass anew. The oracle of the program's
// join and of its remembered lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// From the order 1, 2, ... and every counter 1, as the program starts it,
// or from the order and counters given.
PlainSearch PlainCross(const std::vector<std::string>& words);
PlainSearch PlainCross(const std::vector<std::string>& words, std::vector<std::int16_t> N,
                       std::vector<std::uint32_t> A);
