// The join and the order search against their plain forms: CrossPos and
// StrLen on random words and orders, and the built program's transcript
// and result on random word lists, whose orders recur, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cp866.h"
#include "reference/crossword.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wordlink.h"

namespace {

// Words from few letters overlap often and in every way.
std::string Word(std::mt19937& gen, const char* letters, int longest) {
  std::string w;
  int n = static_cast<int>(gen() % static_cast<unsigned>(longest + 1));
  for (int i = 0; i < n; i++) w += letters[gen() % std::strlen(letters)];
  return w;
}

std::vector<std::string> Words(std::mt19937& gen, int n, const char* letters, int longest) {
  std::vector<std::string> words;
  for (int i = 0; i < n; i++) words.push_back(Word(gen, letters, longest));
  return words;
}

TEST(PlainJoin, CrossPosOnRandomLines) {
  std::mt19937 gen(4);
  for (const char* letters : {"a", "ab", "abc", "\xa0\xe0x"}) {
    for (int round = 0; round < 2000; round++) {
      std::string s1 = Word(gen, letters, 40), s2 = Word(gen, letters, 12);
      ASSERT_EQ(CrossPos(s1.c_str(), s2.c_str()), reference::PlainCrossPos(s1.c_str(), s2.c_str()))
          << s1 << " + " << s2;
    }
  }
}

TEST(PlainJoin, StrLenOnRandomOrders) {
  std::mt19937 gen(41);
  for (int round = 0; round < 2000; round++) {
    std::vector<std::string> words = Words(gen, 1 + static_cast<int>(gen() % 12), "abc", 8);
    if (round % 50 == 0) words.push_back(std::string(kWordSize - 1, 'a'));
    std::memset(s, 0, sizeof s);
    Len = static_cast<std::int16_t>(words.size());
    std::vector<std::int16_t> order;
    for (int i = 0; i < Len; i++) {
      std::strcpy(s[i], words[i].c_str());
      order.push_back(static_cast<std::int16_t>(i + 1));
    }
    std::shuffle(order.begin(), order.end(), gen);
    std::copy(order.begin(), order.end(), N);
    std::string want = reference::PlainJoin(words, order);
    ASSERT_EQ(StrLen(N), static_cast<std::int16_t>(want.size()));
    ASSERT_EQ(std::string(Buf), want);
  }
}

TEST(PlainSearch, TranscriptAndResultOfRandomLists) {
  const std::string done = "\r\n Результаты в файле wordlink.txt!\r\n Returned: 0:\r\n ОК!\r\n Press ENTER..."_866;
  std::mt19937 gen(2);
  for (int n = 1; n <= 9; n++) {
    for (const char* letters : {"ab", "abcd"}) {
      std::vector<std::string> words = Words(gen, n, letters, 6);
      std::string list;
      for (int i = 0; i < n; i++) list += (i ? "\n" : "") + words[i];
      TempDir dir;
      dir.Write("words.txt", list);
      RunResult r = RunProgram("wordlink2", {{"words.txt"}, dir.path(), std::nullopt});
      reference::PlainSearch want = reference::PlainCross(words);
      ASSERT_EQ(r.status, 0) << list;
      ASSERT_TRUE(r.out == want.transcript + done) << list;
      ASSERT_EQ(dir.Read("wordlink.txt"), want.shortest) << list;
    }
  }
}

}  // namespace
