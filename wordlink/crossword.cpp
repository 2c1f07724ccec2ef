// The join. Overlap searches only the tail of s1 that can overlap s2, and
// StrLen carries the line's length along; the plain twins are PlainCrossPos
// and PlainJoin (tests/reference/crossword.h), strlen, strrchr and strcpy
// over the whole line: PlainJoin.* (tests/wordlink/plain_test.cpp) holds
// the two together, fuzz/wordlink_fuzz.cpp holds them to the model.
#include <cstddef>
#include <cstring>

#include "wordlink.h"

namespace wordlink {

char s[kListRows][kWordSize];
std::int16_t Len;
std::int16_t N[kListRows];
std::uint32_t A[kListRows];
std::int16_t Cr[MAX_WORDS];
std::int16_t CrossLen = 32767;
char Buf[kBufSize];

namespace {

// CrossPos with both lengths known. Only s2's first character at p with
// l1 - p <= l2 can count (a longer tail of s1 runs past the end of s2), and
// the last occurrence of it in s1 counts only if it lies there, so only
// the last l2 characters of s1 are searched.
std::int16_t Overlap(const char* s1, std::int16_t l1, const char* s2, std::int16_t l2) {
  if (l2 == 0) return l1;
  std::int16_t from = l1 > l2 ? static_cast<std::int16_t>(l1 - l2) : static_cast<std::int16_t>(0);
  // Words are short: plain loops beat the library's vector set-up here.
  std::int16_t p = static_cast<std::int16_t>(l1 - 1);
  while (p >= from && s1[p] != *s2) p--;
  if (p < from) return l1;
  for (std::int16_t k = 1; p + k < l1; k++)
    if (s1[p + k] != s2[k]) return l1;
  return p;
}

std::int16_t Length(const char* w) { return static_cast<std::int16_t>(std::strlen(w)); }

}  // namespace

std::int16_t CrossPos(const char* s1, const char* s2) {
  return Overlap(s1, Length(s1), s2, Length(s2));
}

// The line is built once a pass, so its length is carried along rather
// than measured again for every word.
std::int16_t StrLen(const std::int16_t* num) {
  const char* w = s[num[0] - 1];
  std::int16_t l = Length(w);
  std::memcpy(Buf, w, static_cast<std::size_t>(l) + 1);
  for (int i = 1; i < Len; i++) {
    w = s[num[i] - 1];
    std::int16_t lw = Length(w);
    std::int16_t p = Overlap(Buf, l, w, lw);
    // Cutting at p and appending is copying over the tail from p on.
    std::memcpy(Buf + p, w, static_cast<std::size_t>(lw) + 1);
    l = static_cast<std::int16_t>(p + lw);
  }
  return l;
}

}  // namespace wordlink
