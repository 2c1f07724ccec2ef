/*
 * Holds format::Format to the text that vsnprintf writes for the same arguments, and decimal::Put
 * to what %d prints. Fmt and Libc each turn a variadic call into a string, so an expectation
 * compares two results built from the same format. Truncation is checked apart, through a buffer
 * too small for its text.
 */
#include "format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "decimal.h"

namespace {

std::string Fmt(const char* f, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, f);
  int n = format::Format(buf, sizeof buf, f, ap);
  va_end(ap);
  // The returned length must match the text, which holds only when the output fits in the 255
  // bytes before the terminator.
  EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
  return buf;
}

std::string Libc(const char* f, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, f);
  std::vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

TEST(Format, AgreesWithLibc) {
  EXPECT_EQ(Fmt("%d ", -2), Libc("%d ", -2));
  EXPECT_EQ(Fmt("\n %d %d", 14, 28), Libc("\n %d %d", 14, 28));
  EXPECT_EQ(Fmt("%d|%d", INT_MIN, INT_MAX), Libc("%d|%d", INT_MIN, INT_MAX));
  EXPECT_EQ(Fmt("%ld %lu", LONG_MIN, ULONG_MAX), Libc("%ld %lu", LONG_MIN, ULONG_MAX));
  EXPECT_EQ(Fmt("%u", 4000000000u), Libc("%u", 4000000000u));
  EXPECT_EQ(Fmt("%79s\r", "status"), Libc("%79s\r", "status"));
  EXPECT_EQ(Fmt("[%-5s][%3d][%-3d][%2d]", "ab", 7, 7, 123), Libc("[%-5s][%3d][%-3d][%2d]", "ab", 7, 7, 123));
  EXPECT_EQ(Fmt("INS %d %c", 3, 'x'), Libc("INS %d %c", 3, 'x'));
  EXPECT_EQ(Fmt("100%% %s", "\x8e\x8a"), Libc("100%% %s", "\x8e\x8a"));
  EXPECT_EQ(Fmt(""), "");
}

TEST(Format, LeavesWhatItDoesNotKnowToLibc) {
  EXPECT_EQ(Fmt("%05d|%.2f|%x|%+d", 42, 1.5, 255, 3), Libc("%05d|%.2f|%x|%+d", 42, 1.5, 255, 3));
}

TEST(Format, CutsAtTheBufferAndReportsTheWholeLength) {
  char small[4];
  va_list ap;
  // Both results are 6, the full length, while the four bytes keep three characters and the
  // terminator.
  auto call = [&](const char* f, ...) {
    va_start(ap, f);
    int n = format::Format(small, sizeof small, f, ap);
    va_end(ap);
    return n;
  };
  EXPECT_EQ(call("%s", "abcdef"), 6);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(call("%d", 123456), 6);
  EXPECT_STREQ(small, "123");
}

// The digits the matrix files and choosek's trace write, against "%d".
TEST(Decimal, PutAgreesWithLibc) {
  for (std::int32_t v : {0, 7, -1, 10, -10, 99, 100, 32767, -32768, 65536, INT32_MAX, INT32_MIN}) {
    char buf[16];
    char* end = decimal::Put(buf, v);
    // Put hands back the end of the digits, and the string stops there.
    EXPECT_EQ(std::string(buf, end), Libc("%d", v)) << v;
  }
}

}  // namespace
