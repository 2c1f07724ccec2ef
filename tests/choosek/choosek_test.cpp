// choosek end to end: answers from a pipe (the transcript shows no echo),
// and one run at a terminal for the discarding of typed-ahead input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cp866.h"
#include "pty_terminal.h"
#include "reference/count_trace.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

const std::string kTitle = "\n Число сочетаний из m элеметов по k без повторений;"_866;
const std::string kAskM = "\n Введите m: "_866;
const std::string kAskK = "\n Введите k: "_866;
const std::string kLowM = "\n m должно быть не меньше 2!"_866;
const std::string kHighM = "\n m должно быть не больше 32767!"_866;
const std::string kNoInput = "\n Ввод закончился, ответа нет."_866;

std::string BadK(int m) {
  return "\n k должно быть не меньше 1 и не больше "_866 + std::to_string(m) + "!";
}

std::string Result(int m, int k, const std::string& count) {
  return "\n Число сочетаний из "_866 + std::to_string(m) + " элеметов по "_866 +
         std::to_string(k) + " без повторений = "_866 + count;
}

struct Case {
  const char* name;
  std::string input;
  int status;
  std::string out;
};

TEST(Choosek, Dialogue) {
  const Case cases[] = {
      {"four two", "4\n2\n", 0,
       kTitle + kAskM + kAskK + "\n 2 4\n 1 3\n 2 3\n 1 2\n 2 2" + Result(4, 2, "6")},
      {"least m, k equal", "2\n2\n", 0, kTitle + kAskM + kAskK + "\n 2 2" + Result(2, 2, "1")},
      {"k one", "5\n1\n", 0, kTitle + kAskM + kAskK + "\n 1 5" + Result(5, 1, "5")},
      {"k equal m", "5\n5\n", 0, kTitle + kAskM + kAskK + "\n 5 5" + Result(5, 5, "1")},
      {"m below two", "1\n0\n-3\n2\n2\n", 0,
       kTitle + kAskM + kLowM + kAskM + kLowM + kAskM + kLowM + kAskM + kAskK + "\n 2 2" +
           Result(2, 2, "1")},
      {"m outside 16 bits", "40000\n-40000\n3\n2\n", 0,
       kTitle + kAskM + kHighM + kAskM + kLowM + kAskM + kAskK + "\n 2 3\n 1 2\n 2 2" +
           Result(3, 2, "3")},
      {"k outside 1..m", "3\n4\n0\n-1\n40000\n3\n", 0,
       kTitle + kAskM + kAskK + BadK(3) + kAskK + BadK(3) + kAskK + BadK(3) + kAskK + BadK(3) +
           kAskK + "\n 3 3" + Result(3, 3, "1")},
      // The whole line without a number goes, the 1 after "x" with it.
      {"not a number", "abc\n-\n4\nx 1\n2\n", 0,
       kTitle + kAskM + kAskM + kAskM + kAskK + kAskK +
           "\n 2 4\n 1 3\n 2 3\n 1 2\n 2 2" + Result(4, 2, "6")},
      // Input from a file is not flushed: the second number answers for k.
      {"both on one line", "3 2\n", 0,
       kTitle + kAskM + kAskK + "\n 2 3\n 1 2\n 2 2" + Result(3, 2, "3")},
      {"no input at all", "", 1, kTitle + kAskM + kNoInput},
      {"end after a refusal", "1\n", 1, kTitle + kAskM + kLowM + kAskM + kNoInput},
      {"end at the k prompt", "4\n", 1, kTitle + kAskM + kAskK + kNoInput},
      {"end inside a non-number", "4\nzz", 1, kTitle + kAskM + kAskK + kAskK + kNoInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunProgram("choosek", {.input = c.input});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out) << "got:\n" << Hex(r.out) << "want:\n" << Hex(c.out);
    EXPECT_EQ(r.err, c.status == 0 ? "" : "choosek: standard input: ended before m and k were given\n");
  }
}

TEST(Choosek, DeepestWalkForLargestM) {
  // C(2, 32767) nests 32766 calls: 2 * 32765 + 1 trace lines.
  RunResult r = RunProgram("choosek", {.input = "32767\n2\n"});
  ASSERT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0);
  const std::string head = kTitle + kAskM + kAskK + "\n 2 32767\n 1 32766\n 2 32766\n 1 32765";
  const std::string tail = "\n 1 3\n 2 3\n 1 2\n 2 2" + Result(32767, 2, "536821761");
  ASSERT_GE(r.out.size(), head.size() + tail.size());
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3 + 2 * 32765 + 1 + 1);
}

// The whole transcript against the plain recursion for every m up to 22
// with every k, which covers every subtree the program writes whole.
TEST(Choosek, EveryTraceAgainstThePlainRecursion) {
  for (int m = 2; m <= 22; m++) {
    for (int k = 1; k <= m; k++) {
      std::string trace;
      std::uint64_t count = reference::PlainC(static_cast<std::int16_t>(k), static_cast<std::int16_t>(m), trace);
      RunResult r = RunProgram("choosek", {.input = std::to_string(m) + "\n" + std::to_string(k) + "\n"});
      ASSERT_EQ(r.status, 0) << "m " << m << " k " << k;
      ASSERT_TRUE(r.out == kTitle + kAskM + kAskK + trace + Result(m, k, std::to_string(count)))
          << "m " << m << " k " << k;
    }
  }
}

TEST(Choosek, TerminalDiscardsRestOfAnswerLine) {
  Terminal t("choosek", {});
  const std::string ask_k = "Введите k:";
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(3).find("Введите m:") != std::string::npos; }))
      << t.Dump();
  // The echoed Enter ends the answer's row before the prompt's own line break.
  ASSERT_TRUE(t.Press("7 3\r", [&] { return t.Row(5).find(ask_k) != std::string::npos; }))
      << t.Dump();
  // Had the 3 been kept, k would be 3 without a further line.
  const std::string result = "Число сочетаний из 7 элеметов по 2 без повторений = 21";
  ASSERT_TRUE(t.Press("2\r", [&] { return t.Dump().find(result) != std::string::npos; }))
      << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(t.Row(2), " Число сочетаний из m элеметов по k без повторений;" + std::string(29, ' '));
  EXPECT_NE(t.Dump().find("\n 2 7 "), std::string::npos) << t.Dump();
  EXPECT_EQ(t.Dump().find(" 3 7 "), std::string::npos) << t.Dump();
}

// Answers typed or pasted ahead stay for the next prompt.
TEST(Choosek, TerminalKeepsAnswersPastedAhead) {
  Terminal t("choosek", {});
  const std::string result = "Число сочетаний из 4 элеметов по 2 без повторений = 6";
  ASSERT_TRUE(t.Press("4\r2\r", [&] { return t.Dump().find(result) != std::string::npos; }))
      << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
}

}  // namespace
