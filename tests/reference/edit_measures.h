// The two string transformers' measures, each in two forms: a model on
// std::string that counts the measure another way than the programs do,
// and, for the shift measure, the plain form in the program's own shape
// (one scan of s2 for each character of s1). textfix/shift.cpp and
// textfix/position.cpp measure every trial of a pass in one sweep; the
// tests in tests/textfix and fuzz/measure_fuzz.cpp hold them to these.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

// The shift measure, counted from the pairing as a whole: the k-th
// occurrence of a byte in s1 is paired with its k-th occurrence in s2 (what
// pairing each character with the first free equal one comes to). Then
//   every character of s1 without a partner costs 1;
//   every distinct non-zero shift costs its size once, except the shift +1,
//   which costs 1 only when its first character comes before every
//   character without a partner (those record a 1 that covers it);
//   every target character at l1 or beyond that nobody took costs 1.
int ShiftMeasure(const std::string& s1, const std::string& s2);

// The shift measure as its rule reads: each character of s1 in turn takes
// the first free equal character of s2 and records its shift, unless
// another character recorded that shift already; one without a partner
// records 1. The sum of the recorded shifts, plus the target characters
// from l1 on that nobody took.
std::int16_t PlainShiftMeasure(const char* s1, const char* s2);

// The positions both strings have at which they differ, plus the
// difference of the lengths.
int PositionMeasure(const std::string& s1, const std::string& s2);

}  // namespace reference
