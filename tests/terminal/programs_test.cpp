// Long runs of the drawing programs on a terminal: every way out gives the
// terminal back, and a resize keeps the run going.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "temp_dir.h"
#include "terminal.h"

namespace {

struct LongRun {
  const char* program;
  const char* input;
};

// Twelve words make 479001600 passes (ten, 1814400, are done in a fraction
// of a second); this board makes tens of thousands of moves, each paced by
// its pause. Both run far longer than a test.
const LongRun kLongRuns[] = {
    {"wordlink2", "ab\nbc\ncd\nde\nef\nfg\ngh\nhi\nij\njk\nkl\nlm"},
    {"tiles", "3 3\n1 2 3\n4 5 6\n8 7 0\n"},
};

bool Drawing(const Terminal& t) {
  return t.AltScreen() && t.Dump().find_first_not_of(" \n") != std::string::npos;
}

TEST(LongRuns, EverySignalGivesTheTerminalBack) {
  for (const LongRun& run : kLongRuns)
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGSEGV}) {
      TempDir dir;
      dir.Write("in.txt", run.input);
      Terminal t(run.program, {.args = {"in.txt"}, .dir = dir.path()});
      ASSERT_TRUE(t.WaitFor([&] { return Drawing(t); })) << run.program << "\n" << t.Dump();
      t.Kill(sig);
      EXPECT_EQ(t.WaitExit(), 128 + sig) << run.program << " signal " << sig;
      EXPECT_FALSE(t.AltScreen()) << run.program << " signal " << sig;
      EXPECT_TRUE(t.ModesRestored()) << run.program << " signal " << sig;
      EXPECT_FALSE(dir.Exists(std::string(run.program) == "tiles" ? "tiles.txt" : "wordlink.txt"));
    }
}

TEST(LongRuns, CtrlCFromTheKeyboard) {
  for (const LongRun& run : kLongRuns) {
    TempDir dir;
    dir.Write("in.txt", run.input);
    Terminal t(run.program, {.args = {"in.txt"}, .dir = dir.path()});
    ASSERT_TRUE(t.WaitFor([&] { return Drawing(t); })) << run.program;
    t.Send("\x03");
    EXPECT_EQ(t.WaitExit(), 128 + SIGINT) << run.program;
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.ModesRestored());
  }
}

TEST(LongRuns, AResizeDuringARunKeepsItGoingAndRedraws) {
  TempDir dir;
  dir.Write("in.txt", kLongRuns[0].input);
  Terminal t("wordlink2", {.args = {"in.txt"}, .dir = dir.path()});
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find_first_not_of(' ') != std::string::npos; }))
      << t.Dump();
  t.Resize(20, 60);
  std::size_t before = t.BytesRead();
  ASSERT_TRUE(t.WaitFor([&] { return t.BytesRead() > before + 4096; })) << "still writing";
  EXPECT_NE(t.Row(20).find_first_not_of(' '), std::string::npos) << t.Dump();
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find_first_not_of(' ') != std::string::npos; }))
      << "the bottom rows are drawn again\n" << t.Dump();
  t.Kill(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);
  EXPECT_TRUE(t.ModesRestored());
}

}  // namespace
