/*
 * Checks the two in-place string edits at the start, middle and end of a string and at full
 * length, through helpers that run each on a local copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "edits.h"

namespace {

using textfix::delchar;
using textfix::inschar;
using textfix::MAXLEN;
using textfix::STRSIZE;

std::string Del(const char* s, int n) {
  char buf[STRSIZE];
  std::strcpy(buf, s);
  // Compares pointers, not text: the edit must return the buffer it was given.
  EXPECT_EQ(delchar(buf, static_cast<std::int16_t>(n)), buf);
  return buf;
}

std::string Ins(const char* s, int n, char c) {
  char buf[STRSIZE];
  std::memset(buf, '#', sizeof buf);  // inschar writes its own NUL
  std::strcpy(buf, s);
  EXPECT_EQ(inschar(buf, static_cast<std::int16_t>(n), c), buf);
  return buf;
}

TEST(Edits, DelcharAlwaysShortensByOne) {
  EXPECT_EQ(Del("abcd", 0), "bcd");
  EXPECT_EQ(Del("abcd", 1), "acd");
  EXPECT_EQ(Del("abcd", 3), "abc");
  EXPECT_EQ(Del("abcd", 9), "abc") << "past the end the last character goes";
  EXPECT_EQ(Del("a", 0), "");
  EXPECT_EQ(Del("a", 5), "");
}

TEST(Edits, InscharPutsTheCharacterAtThePosition) {
  EXPECT_EQ(Ins("abc", 0, 'x'), "xabc");
  EXPECT_EQ(Ins("abc", 1, 'x'), "axbc");
  EXPECT_EQ(Ins("abc", 3, 'x'), "abcx");
  EXPECT_EQ(Ins("", 0, 'x'), "x");
  // The literal is split because \xE2b would be read as one hex escape.
  EXPECT_EQ(Ins("ab", 1, '\xE2'), "a\xE2" "b");
}

TEST(Edits, AFullBuffer) {
  // The longest string here: with its NUL it takes MAXLEN + 2 bytes, which STRSIZE must cover.
  std::string full(MAXLEN + 1, 'a');
  EXPECT_EQ(Ins(std::string(MAXLEN, 'a').c_str(), MAXLEN, 'a'), full);
  EXPECT_EQ(Del(full.c_str(), 0), std::string(MAXLEN, 'a'));
}

}  // namespace
