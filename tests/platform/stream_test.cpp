#include <gtest/gtest.h>

#include "cp866.h"
#include "pty_terminal.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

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
      // Into a pipe nobody sees a key wait's prompt: it reads nothing.
      {"ab", {"k", "k", "c"}, "[k -1][k -1][c 97]"},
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

// A quiet run shows nothing, through either way of writing, and its key
// waits end at once, at a terminal as into a pipe.
TEST(Streams, AQuietRunShowsNothingAndNeverWaits) {
  RunResult r = RunProgram("stream_demo", {.args = {"q", "p", "d", "k"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  Terminal t("stream_demo", {.args = {"q", "p", "d", "k"}});
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(t.Dump().find_first_not_of(" \n"), std::string::npos) << t.Dump();
}

TEST(Streams, AtATerminalDiscardDropsTheRestOfTheLine) {
  Terminal t("stream_demo", {.args = {"n", "f", "n"}});
  ASSERT_TRUE(t.Press("7 3\r", [&] { return t.Row(2).find("[f]") != std::string::npos; }))
      << t.Dump();
  ASSERT_TRUE(t.Press("5\r", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(t.Row(2).substr(0, 11), "[n 1 7][f]5") << t.Dump();
  EXPECT_EQ(t.Row(3).substr(0, 7), "[n 1 5]") << "the 3 was discarded\n" << t.Dump();
}

// A key wait after a discard drops what was typed ahead; a line read keeps
// it, so answers pasted at once are each read in turn.
TEST(Streams, AtATerminalTypedAheadLinesStayForTheNextRead) {
  Terminal t("stream_demo", {.args = {"n", "f", "n", "f", "k"}});
  ASSERT_TRUE(t.Press("4\r2\r", [&] { return t.Dump().find("[n 1 2][f]") != std::string::npos; }))
      << t.Dump();
  ASSERT_TRUE(t.Press("z", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_NE(t.Dump().find("[k 122]"), std::string::npos) << t.Dump();

  // The q typed ahead of the key wait is dropped; the z pressed at it counts.
  Terminal k("stream_demo", {.args = {"n", "f", "k"}});
  ASSERT_TRUE(k.Press("4\rq", [&] { return k.Dump().find("[n 1 4][f]") != std::string::npos; }))
      << k.Dump();
  ASSERT_TRUE(k.Press("z", [&] { return k.Exited(); })) << k.Dump();
  EXPECT_EQ(k.WaitExit(), 0);
  EXPECT_NE(k.Dump().find("[f][k 122]"), std::string::npos) << k.Dump();
}

// Every key is read whole: the next key wait gets the next key, never the
// rest of this one. Keys the code page lacks are 0; escape sequences 27.
TEST(Streams, AtATerminalAKeyIsOneKeyPress) {
  const struct {
    const char* keys;
    const char* got;
  } cases[] = {
      {"\x1b[A", "[k 27]"},    // an arrow
      {"\x1bOP", "[k 27]"},    // F1
      {"\x1b[15~", "[k 27]"},  // F5
      {"Ж", "[k 134]"},        // two bytes of UTF-8, one code page 866 byte
      {"я", "[k 239]"},
      {"é", "[k 0]"},  // not in code page 866
      {"€", "[k 0]"},  // three bytes
      {"q", "[k 113]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Terminal t("stream_demo", {.args = {"k", "k"}});
    ASSERT_TRUE(t.Press(c.keys, [&] { return t.Row(1).find(c.got) != std::string::npos; }))
        << t.Dump();
    ASSERT_TRUE(t.Press("z", [&] { return t.Exited(); })) << t.Dump();
    EXPECT_EQ(t.WaitExit(), 0);
    EXPECT_NE(t.Row(1).find(std::string(c.got) + "[k 122]"), std::string::npos) << t.Dump();
    EXPECT_TRUE(t.ModesRestored());
  }
}

}  // namespace
