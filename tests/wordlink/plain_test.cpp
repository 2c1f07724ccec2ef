// The join and the order search against their plain forms: CrossPos and
// StrLen on random words and orders; Cross itself, its console output and
// what it leaves in N, A, Cr, CrossLen and Buf, on lists whose turns of
// orders come round many times and from starts the program never makes;
// and the built program's transcript and result on random word lists,
// whose orders recur, byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cp866.h"
#include "reference/crossword.h"
#include "run_program.h"
#include "stdout_writer.h"
#include "temp_dir.h"
#include "transcript.h"
#include "wordlink.h"

using namespace wordlink;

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

// Cross from the order and counters given, its console output caught in
// a file, against the plain search from the same start.
void ExpectCrossAsPlain(const std::vector<std::string>& words, const std::vector<std::int16_t>& order,
                        const std::vector<std::uint32_t>& counters) {
  std::memset(s, 0, sizeof s);
  Len = static_cast<std::int16_t>(words.size());
  for (int i = 0; i < Len; i++) {
    std::strcpy(s[i], words[i].c_str());
    N[i] = order[i];
    A[i] = counters[i];
  }
  CrossLen = 32767;
  TempDir dir;
  stdout_writer::Flush();
  int saved = dup(1);
  int out = open(dir.Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(out, 0);
  dup2(out, 1);
  close(out);
  Cross();
  stdout_writer::Flush();
  dup2(saved, 1);
  close(saved);

  reference::PlainSearch want = reference::PlainCross(words, order, counters);
  ASSERT_TRUE(dir.Read("out") == want.transcript) << "the console output";
  EXPECT_EQ(std::vector<std::int16_t>(N, N + Len), want.order);
  EXPECT_EQ(std::vector<std::uint32_t>(A, A + Len), want.counters);
  EXPECT_EQ(std::vector<std::int16_t>(Cr, Cr + Len), want.best);
  EXPECT_EQ(CrossLen, static_cast<std::int16_t>(want.shortest.size()));
  EXPECT_EQ(std::string(Buf), want.last);
}

std::vector<std::int16_t> InTurn(int n) {
  std::vector<std::int16_t> order;
  for (int i = 0; i < n; i++) order.push_back(static_cast<std::int16_t>(i + 1));
  return order;
}

// Empty and one-letter words make the most passes a second; each list runs
// through its turn of orders many times (10 words: 1.8 million passes,
// 10 orders a turn; 9 words: 180 orders a turn).
TEST(CrossState, ListsWhoseTurnsComeRoundAsThePlainSearch) {
  std::mt19937 gen(21);
  for (int n = 1; n <= 10; n++) {
    std::vector<std::string> empty(static_cast<std::size_t>(n)), letters, mixed;
    for (int i = 0; i < n; i++) letters.emplace_back(1, static_cast<char>('a' + i % 3));
    mixed = Words(gen, n, "ab", 3);
    for (const auto& words : {empty, letters, mixed}) {
      SCOPED_TRACE(std::to_string(n) + " words");
      ExpectCrossAsPlain(words, InTurn(n), std::vector<std::uint32_t>(static_cast<std::size_t>(n), 1));
    }
  }
}

// From another order, and from counters apart by more than one, which the
// scheme first evens out and so never brings back as they started.
TEST(CrossState, OtherStartsAsThePlainSearch) {
  std::mt19937 gen(22);
  for (int n : {4, 5, 7}) {
    SCOPED_TRACE(std::to_string(n) + " words");
    std::vector<std::string> words = Words(gen, n, "abc", 4);
    std::vector<std::int16_t> reversed = InTurn(n);
    std::reverse(reversed.begin(), reversed.end());
    ExpectCrossAsPlain(words, reversed, std::vector<std::uint32_t>(static_cast<std::size_t>(n), 1));
    std::vector<std::uint32_t> uneven(static_cast<std::size_t>(n), 1);
    uneven[1] = 4;
    uneven[static_cast<std::size_t>(n) - 1] = 2;
    ExpectCrossAsPlain(words, InTurn(n), uneven);
    ExpectCrossAsPlain(words, reversed, std::vector<std::uint32_t>(static_cast<std::size_t>(n), 7));
  }
  // A single word, or two, whose counters start below 1: a turn of one
  // pass and a line of nothing or of one letter, shown over again.
  for (const char* word : {"", "a"}) {
    ExpectCrossAsPlain({word}, {1}, {0});
    ExpectCrossAsPlain({word, word}, {1, 2}, {0, 0});
  }
}

TEST(PlainSearch, TranscriptAndResultOfRandomLists) {
  const std::string done = "\r\n Результаты в файле wordlink.txt!"_866 + Closing(0, "ОК"_866);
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
