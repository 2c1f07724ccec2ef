#include <gtest/gtest.h>

#include "cp866.h"
#include "pty_terminal.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

TEST(Streams, RedirectedInput) {
  struct Case {
    std::string input;
    std::vector<std::string> ops;
    std::string out;
  } cases[] = {
      {" 12\n-3 x", {"n", "n", "n", "c"}, "[n 1 12][n 1 -3][n 0 -999][c 120]"},
      {"7 3\n", {"n", "f", "n"}, "[n 1 7][f][n 1 3]"},  // a pipe is not touched
      {"", {"n", "c", "k", "c"}, "[n -1 -999][c -1][k -1][c -1]"},
      {"ab", {"k", "k", "k"}, "[k 97][k 98][k -1]"},
      {"+\n", {"n", "c"}, "[n 0 -999][c 43]"},
  };
  for (const Case& c : cases) {
    RunResult r = RunProgram("stream_demo", {.args = c.ops, .input = c.input});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out) << Hex(c.input);
  }
}

TEST(Streams, ClosedInputNeverBlocks) {
  RunResult r = RunProgram("stream_demo", {.args = {"c", "k", "n"}});
  EXPECT_EQ(r.out, "[c -1][k -1][n -1 -999]");
}

TEST(Streams, BytesGoUnchangedIntoAPipe) {
  RunResult r = RunProgram("stream_demo", {.args = {"p"}});
  EXPECT_EQ(r.out, "\n дом \x1b[2J\x07 ОК\n"_866);
}

TEST(Streams, AtATerminalCodePage866IsShownAsGlyphs) {
  Terminal t("stream_demo", {.args = {"p"}});
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(t.Text(2, 1, 13), " дом ←[2J• ОК") << t.Dump();
}

TEST(Streams, AtATerminalDiscardDropsTheRestOfTheLine) {
  Terminal t("stream_demo", {.args = {"n", "f", "n"}});
  t.Send("7 3\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(2).find("[f]") != std::string::npos; })) << t.Dump();
  t.Send("5\r");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(t.Row(2).substr(0, 11), "[n 1 7][f]5") << t.Dump();
  EXPECT_EQ(t.Row(3).substr(0, 7), "[n 1 5]") << "the 3 was discarded\n" << t.Dump();
}

TEST(Streams, AtATerminalAKeyIsOneKeyPress) {
  Terminal t("stream_demo", {.args = {"k", "k"}});
  t.Send("\x1b[A");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("[k 27]") != std::string::npos; })) << t.Dump();
  t.Send("z");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_NE(t.Row(1).find("[k 27][k 122]"), std::string::npos) << t.Dump();
}

}  // namespace
