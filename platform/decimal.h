// Decimal numbers, read and written the one way every part here does.
// Scan is the "%d" reading shared by text files and standard input: skip
// white space, an optional sign, digits; a text that holds no number is
// given back unread, sign included. Digits forms the digits, for the
// general formatter and for Put, which writes a number where that
// formatter would cost more than the text it forms.
// Decimal.PutAgreesWithLibc (tests/platform/format_test.cpp) holds Put to
// snprintf's "%d".
#pragma once

#include <cstdint>
#include <cstdio>

namespace decimal {

// Source: int Get() returning a byte or EOF; void Unget(int c), at least
// two deep. Returns 1 with *value set (clamped to 32 bits), 0 when no
// number stands next, EOF when the data ends before one.
template <class Source>
int Scan(Source& in, std::int32_t* value) {
  int c;
  do c = in.Get();
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
  if (c == EOF) return EOF;
  int sign = EOF;
  if (c == '-' || c == '+') {
    sign = c;
    c = in.Get();
  }
  if (c < '0' || c > '9') {
    if (c != EOF) in.Unget(c);
    if (sign != EOF) in.Unget(sign);
    return c == EOF && sign == EOF ? EOF : 0;
  }
  std::int64_t v = 0;
  for (; c >= '0' && c <= '9'; c = in.Get())
    if (v <= INT32_MAX) v = v * 10 + (c - '0');
  if (c != EOF) in.Unget(c);
  if (sign == '-') v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  *value = static_cast<std::int32_t>(v);
  return 1;
}

// The digits of v backwards into the bytes before end; returns where they
// start.
inline char* Digits(unsigned long v, char* end) {
  do *--end = static_cast<char>('0' + v % 10);
  while ((v /= 10) != 0);
  return end;
}

// Writes v in decimal ("-" and digits, as "%d" does) at p; returns the end.
inline char* Put(char* p, std::int32_t v) {
  std::uint32_t u = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  if (v < 0) *p++ = '-';
  if (u < 10) {  // the commonest case by far
    *p++ = static_cast<char>('0' + u);
    return p;
  }
  char digits[10];
  for (const char* d = Digits(u, digits + sizeof digits); d < digits + sizeof digits; ++d) *p++ = *d;
  return p;
}

}  // namespace decimal
