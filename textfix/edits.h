// The string transformer's building blocks: single-character edits of a
// string in place, and the two dissimilarity measures the edit search
// lowers, one for each variant (textfix.h names which).
#pragma once

#include <cstdint>

namespace textfix {

// The longest working source the edit search keeps. The inputs have at
// most 127 characters, but applied INS edits can make the working source
// longer than both; the search ends before an INS would go past MAXLEN.
constexpr int MAXLEN = 254;
// Every string buffer of the search, NUL included: an INS trial on a
// working source of MAXLEN characters still fits.
constexpr int STRSIZE = MAXLEN + 2;

// Removes the character at n (at or past the last position: the last
// character). s must not be empty.
char* delchar(char* s, std::int16_t n);
// Inserts c before position n (n equal to the length appends); s needs
// room for one more character. n must not exceed the length.
char* inschar(char* s, std::int16_t n, char c);

// Each measure gives strcomp and TrialMeasures:
//   shift (textfix2): each character charged by how far it has moved from
//     the first free equal character of the target (shift.cpp);
//   position (textfix): the positions that differ plus the difference of
//     the lengths (position.cpp).
//
// strcomp: how much the candidate s1 differs from the target s2: 0 exactly
// when they are equal, never negative. Both strings shorter than STRSIZE.
//
// TrialMeasures: the measures of every trial of an edit pass, each what
// strcomp gives on its trial copy of s1: del[i] with the character at i
// removed, for i below the length of s1; ins[i] with s2[i] inserted before
// i and chn[i] with s1[i] set to s2[i], for i below the smaller length.
// Each measure works them out in its own way, faster than copying and
// measuring each. An edit pass weighs them DEL, INS, then CHN, each by
// position, and chooses only a trial that measures below s1 itself and
// below every trial before it; so a measure may give any other trial,
// instead of its own, a value at or above the lowest before it.
namespace shift {
std::int16_t strcomp(const char* s1, const char* s2);
void TrialMeasures(const char* s1, const char* s2, std::int16_t* del, std::int16_t* ins,
                   std::int16_t* chn);
}  // namespace shift

namespace position {
std::int16_t strcomp(const char* s1, const char* s2);
void TrialMeasures(const char* s1, const char* s2, std::int16_t* del, std::int16_t* ins,
                   std::int16_t* chn);
}  // namespace position

}  // namespace textfix
