// A model of the string transformers' greedy edit search, on std::string,
// sharing nothing with the programs' code: tests/textfix and
// fuzz/search_fuzz.cpp hold textfix/processor.cpp's script to it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reference {

struct Variant {
  bool shift;             // textfix2: the shift measure and the pass limit
  const char* del;        // the command of a DEL an edit pass chose
  std::size_t max_len;    // an INS that would make the source longer ends the search
};

// One line of the edit script, with the working source after it and its
// measure against the target.
struct Step {
  std::string command;
  std::string after;
  int measure;
};

struct Search {
  std::vector<Step> steps;
  std::string left;  // the working source the search ended with
};

// The whole search from source to target: per pass the trial of least
// measure (the first of equals in the order DEL, INS, CHN, positions
// rising) when it is below the pass's measure, else the last applied edit
// once more, or the end when there is none; a prefix tail when one string
// begins with the other; in textfix2 the end once more than l1 + l2
// passes came before.
Search RunSearch(const std::string& source, const std::string& target, const Variant& v);

}  // namespace reference
