#include <cstring>

#include "wordlink.h"

char s[kListRows][kWordSize];
std::int16_t Len;
std::int16_t N[kListRows];
std::uint32_t A[kListRows];
std::int16_t Cr[MAX_WORDS];
std::int16_t CrossLen = 32767;
char Buf[kBufSize];

std::int16_t CrossPos(const char* s1, const char* s2) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  if (*s2 == '\0') return l1;
  const char* Ptr = std::strrchr(s1, *s2);
  if (Ptr == nullptr) return l1;
  const char* Ptr1 = Ptr;
  const char* Ptr2 = s2;
  // The first pair matches by choice of Ptr; s2 running out first is a
  // mismatch, since its NUL differs from the character of s1.
  do {
    ++Ptr1;
    ++Ptr2;
    if (*Ptr1 == '\0') return static_cast<std::int16_t>(Ptr - s1);
  } while (*Ptr1 == *Ptr2);
  return l1;
}

std::int16_t StrLen(const std::int16_t* num) {
  std::strcpy(Buf, s[num[0] - 1]);
  for (int i = 1; i < Len; i++) {
    const char* w = s[num[i] - 1];
    std::int16_t p = CrossPos(Buf, w);
    // Cutting at p and appending is copying over the tail from p on.
    std::strcpy(Buf + p, w);
  }
  return static_cast<std::int16_t>(std::strlen(Buf));
}
