// The join of the linear crossword, on the program's own globals, and the
// order search of the built program against the model of tests/reference.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cp866.h"
#include "reference/crossword.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"
#include "wordlink.h"

using namespace wordlink;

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

TEST(OrderModel, PassesAndOrdersForOneToEightWords) {
  struct {
    int n;
    std::uint64_t passes;
    std::size_t distinct;
  } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 3, 3}, {4, 12, 4}, {5, 60, 30}, {6, 360, 6}, {7, 2520, 84}, {8, 20160, 8}};
  for (const auto& c : cases) {
    reference::CrossRun run = reference::RunCross(c.n);
    EXPECT_EQ(run.orders.size(), c.passes) << c.n << " words";
    EXPECT_EQ(std::set<std::vector<int>>(run.orders.begin(), run.orders.end()).size(), c.distinct)
        << c.n << " words";
  }
  // Five words: the pairs 0 1, 2 3, 4 0, 1 2, 3 4 are swapped in turn.
  reference::CrossRun five = reference::RunCross(5);
  EXPECT_EQ(five.orders[1], (std::vector<int>{2, 1, 3, 4, 5}));
  EXPECT_EQ(five.orders[2], (std::vector<int>{2, 1, 4, 3, 5}));
  EXPECT_EQ(five.orders[3], (std::vector<int>{5, 1, 4, 3, 2}));
  EXPECT_EQ(five.orders[4], (std::vector<int>{5, 4, 1, 3, 2}));
  EXPECT_EQ(five.orders[5], (std::vector<int>{5, 4, 1, 2, 3}));
  EXPECT_EQ(reference::Passes(35), 1u) << "(n - 1)! is 0 modulo 2^32";
}

// wordlink2 on 2 to 8 words, shows every pass's joined line in the model's
// order and keeps the first shortest: once with words that never overlap
// (each line spells its order), once with words that overlap in some
// orders only.
TEST(OrderSearch, TheProgramTriesTheModelsOrders) {
  for (int n = 2; n <= 8; n++)
    for (bool overlap : {false, true}) {
      std::vector<std::string> words;
      std::string file;
      for (int k = 0; k < n; k++) {
        char c = static_cast<char>('a' + k);
        // b a, c b, d c, ...: joined best against the file's order.
        words.push_back(overlap ? std::string{static_cast<char>(c + 1), c} : std::string{c});
        file += words.back() + (k + 1 < n ? "\n" : "");
      }
      SCOPED_TRACE(std::to_string(n) + (overlap ? " overlapping" : " single") + " words");
      reference::CrossRun run = reference::RunCross(n);
      std::string want;
      for (const std::vector<int>& order : run.orders) want += "\r\n" + reference::Join(words, order);
      want += "\r\n Результаты в файле wordlink.txt!"_866 + Closing(0, "ОК"_866);
      TempDir dir;
      dir.Write("in.txt", file);
      RunResult r = RunProgram("wordlink2", {.args = {"in.txt"}, .dir = dir.path()});
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(r.out == want) << "the passes differ; the first 400 bytes:\n"
                                 << Hex(r.out.substr(0, 400)) << "\nwant: " << Hex(want.substr(0, 400));
      EXPECT_EQ(dir.Read("wordlink.txt"), reference::Join(words, reference::Best(words, run)));
    }
}

}  // namespace
