// A model of the string transformers: both measures and the greedy edit
// search, on std::string, sharing nothing with the programs' code.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace oracle {

// The shift measure, counted from the pairing as a whole: the k-th
// occurrence of a byte in s1 is paired with its k-th occurrence in s2 (what
// pairing each character with the first free equal one comes to). Then
//   every character of s1 without a partner costs 1;
//   every distinct non-zero shift costs its size once, except the shift +1,
//   which costs 1 only when its first character comes before every
//   character without a partner (those record a 1 that covers it);
//   every target character at l1 or beyond that nobody took costs 1.
int ShiftMeasure(const std::string& s1, const std::string& s2);

// The positions both strings have at which they differ, plus the
// difference of the lengths.
int PositionMeasure(const std::string& s1, const std::string& s2);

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

}  // namespace oracle
