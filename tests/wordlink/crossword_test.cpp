// The join of the linear crossword, on the program's own globals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cp866.h"
#include "wordlink.h"

namespace {

// Loads the words into s in the given order and joins them as N = 1..n.
std::string Join(const std::vector<std::string>& words, std::int16_t* length = nullptr) {
  std::memset(s, 0, sizeof s);
  Len = static_cast<std::int16_t>(words.size());
  for (std::size_t i = 0; i < words.size(); i++) {
    std::strcpy(s[i], words[i].c_str());
    N[i] = static_cast<std::int16_t>(i + 1);
  }
  std::int16_t l = StrLen(N);
  if (length != nullptr) *length = l;
  EXPECT_EQ(l, static_cast<std::int16_t>(std::strlen(Buf)));
  return Buf;
}

struct JoinCase {
  const char* s1;
  const char* s2;
  std::int16_t pos;
  const char* joined;
};

TEST(CrossPos, OnlyTheLastOccurrenceOfTheFirstCharacterIsTried) {
  const JoinCase cases[] = {
      {"abcab", "abx", 3, "abcabx"},
      {"ab", "b", 1, "ab"},
      {"xab", "ab", 1, "xab"},
      {"abc", "d", 3, "abcd"},
      {"xabc", "ab", 4, "xabcab"},   // inside, but not reaching the end
      {"aab", "aabc", 3, "aabaabc"}, // the earlier a would overlap wholly
      {"aaa", "aa", 2, "aaaa"},
      {"abc", "", 3, "abc"},
      {"", "abc", 0, "abc"},
      {"дом"_866, "мост"_866, 2, "домост"_866},
  };
  for (const JoinCase& c : cases) {
    std::string s1 = c.s1, s2 = c.s2;
    EXPECT_EQ(CrossPos(c.s1, c.s2), c.pos) << c.s1 << " + " << c.s2;
    EXPECT_EQ(s1, c.s1) << "the strings are not changed";
    EXPECT_EQ(s2, c.s2);
    EXPECT_EQ(Join({c.s1, c.s2}), c.joined) << c.s1 << " + " << c.s2;
  }
}

TEST(StrLen, OverlapsReachBackAcrossShortWords) {
  std::int16_t length = 0;
  EXPECT_EQ(Join({"pq", "r", "qrs"}, &length), "pqrs");
  EXPECT_EQ(length, 4);
}

TEST(StrLen, EmptyWordsChangeNothing) {
  EXPECT_EQ(Join({"", "ab", "bc"}), "abc");
  EXPECT_EQ(Join({"ab", "", "bc"}), "abc");
  EXPECT_EQ(Join({"ab", "bc", ""}), "abc");
  EXPECT_EQ(Join({""}), "");
}

TEST(StrLen, FollowsTheOrderInN) {
  Join({"cd", "ab", "bc"});
  std::int16_t order[] = {2, 3, 1};
  EXPECT_EQ(StrLen(order), 4);
  EXPECT_STREQ(Buf, "abcd");
}

TEST(StrLen, TheLongestLineFitsBuf) {
  // 49 words of 127 characters that never overlap: every row and Buf full.
  std::vector<std::string> words;
  for (int i = 0; i < MAX_WORDS - 1; i++)
    words.push_back(std::string(126, 'a') + static_cast<char>('0' + i % 10));
  std::int16_t length = 0;
  std::string line = Join(words, &length);
  EXPECT_EQ(length, (MAX_WORDS - 1) * 127);
  EXPECT_EQ(line.substr(0, 127), words[0]);
}

TEST(Factorial, ThirtyTwoBitsModulo) {
  EXPECT_EQ(Factorial(-1), 1u);
  EXPECT_EQ(Factorial(0), 1u);
  EXPECT_EQ(Factorial(1), 1u);
  EXPECT_EQ(Factorial(2), 2u);
  EXPECT_EQ(Factorial(8), 40320u);
  EXPECT_EQ(Factorial(12), 479001600u);
  EXPECT_EQ(Factorial(13), 1932053504u);
  EXPECT_NE(Factorial(33), 0u);  // 2^31 divides 33!, 2^32 does not
  EXPECT_EQ(Factorial(34), 0u);
  EXPECT_EQ(Factorial(48), 0u);
}

}  // namespace
