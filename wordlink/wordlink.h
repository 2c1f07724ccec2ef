// wordlink2: the linear crossword. A list of words, the join that lays each
// word over the end of the line built before it, and the search over
// orders of the words by a fixed scheme of swaps.
//
// The program's names, in namespace wordlink:
//   s           the word list, word k + 1 in row k
//   Len         the number of words read
//   N           the current order, as 1-based word numbers
//   A           the usage counter of each position of the order
//   Cr          the shortest line's order so far, CrossLen its length
//   Buf         the joined line StrLen built last
//   CrossPos    where a word may be laid over the end of a line
//   StrLen      the join of one order into Buf
//   Cross       the search over orders
//   nf1         (Len - 1)!, the count every position's counter must pass
//   imin, jmin  the two least used positions, swapped next
#pragma once

#include <cstdint>

#include "settings.h"
#include "textline.h"

namespace wordlink {

// The message table and the colour choice, handed over first thing in main.
extern const Settings WordlinkSettings;

constexpr int MAX_WORDS = 50;     // a 50th line ends the program with status 4
constexpr int kListRows = 128;    // rows of s, entries of N and A
constexpr int kWordSize = textline::kLineSize;  // every piece ReadStr can return, and the NUL
constexpr int kBufSize = 6400;

// The longest line is 49 words of 127 characters with no overlap.
static_assert((MAX_WORDS - 1) * (kWordSize - 1) < kBufSize);

extern char s[kListRows][kWordSize];  // word k + 1 in row k
extern std::int16_t Len;              // words read
extern std::int16_t N[kListRows];     // the current order, 1-based word numbers
extern std::uint32_t A[kListRows];    // usage counter of each position
extern std::int16_t Cr[MAX_WORDS];    // the best order so far
extern std::int16_t CrossLen;         // its length
extern char Buf[kBufSize];            // the line StrLen built last

// How many characters of s1 stay in front of s2 when s2 is laid over the
// end of s1. Only the last occurrence of s2's first character in s1 is
// tried: it counts when the tail of s1 from there is a prefix of s2.
std::int16_t CrossPos(const char* s1, const char* s2);
// Joins the Len words of the order num into Buf; the length of the line.
std::int16_t StrLen(const std::int16_t* num);

// n! modulo 2^32.
std::uint32_t Factorial(int n);
// Joins and shows the order of every pass, keeping the shortest line's
// order in Cr and its length in CrossLen; the scheme swaps the two least
// used positions until every counter has passed (Len - 1)!.
void Cross();

}  // namespace wordlink
