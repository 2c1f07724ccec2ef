// choosek end to end: answers from a pipe (the transcript shows no echo),
// and one run at a terminal for the discarding of typed-ahead input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cp866.h"
#include "file_lock.h"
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

// A read of standard input that fails is named by its cause, not taken
// for the end of the input.
TEST(Choosek, AFailedReadIsNamedByItsCause) {
  RunResult r = RunPath("/bin/sh", {.args = {"-c", "exec \"$0\" < .", ProgramPath("choosek")}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kTitle + kAskM + kNoInput);
  EXPECT_EQ(r.err, "choosek: standard input: Is a directory\n");
}

// Standard input and output left non-blocking (as another program may
// leave a terminal or a pipe) say "try again" where they would block:
// choosek waits there as at a blocking one. Its answers come only once it
// asks, and its output is read only once the pipe is full.
TEST(Choosek, NonBlockingStreamsWaitAsBlockingOnesDo) {
  const std::string answers = "18\n9\n";
  RunResult plain = RunProgram("choosek", {.input = answers});
  ASSERT_EQ(plain.status, 0);
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  ASSERT_GT(plain.out.size(), static_cast<std::size_t>(::fcntl(out[0], F_GETPIPE_SZ))) << "more than the pipe holds";
  ASSERT_EQ(::fcntl(in[0], F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(::fcntl(out[1], F_SETFL, O_NONBLOCK), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ExecProgram(ProgramPath("choosek"), {}, "");
  }
  ::close(in[0]);
  ::close(out[1]);
  std::string got;
  auto read_some = [&] {
    char buf[4096];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    return n;
  };
  PollFor([&] { return read_some() >= 0 && (got.ends_with(kAskM) || got.ends_with(kNoInput)); }, 60);
  ASSERT_TRUE(got.ends_with(kAskM)) << "choosek waits for its answer\n" << Hex(got);
  ASSERT_EQ(::write(in[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  ::close(in[1]);
  // The pipe is full once choosek, writing its count, sleeps (in its wait
  // for room) or has ended (at a write that found none).
  const int half = ::fcntl(out[0], F_GETPIPE_SZ) / 2;  // more than the prompts: the count is being written
  auto state = [pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t at = line.rfind(") ");
    return at == std::string::npos ? '?' : line[at + 2];
  };
  EXPECT_TRUE(PollFor([&] {
    int waiting = 0;
    char s = state();
    return ::ioctl(out[0], FIONREAD, &waiting) == 0 && waiting > half && (s == 'S' || s == 'Z');
  }, 60)) << "the pipe fills";
  while (read_some() != 0) {
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "status " << st;
  EXPECT_TRUE(got == plain.out) << got.size() << " bytes of " << plain.out.size();
  ::close(out[0]);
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
