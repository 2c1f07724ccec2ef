// tiles on a real terminal: the board stands on screen rows 2 to 4, and
// the closing lines, written through standard output, follow it at the
// shared cursor; after the end that last screen stays in the shell's.
#include <gtest/gtest.h>

#include <csignal>

#include "pty_terminal.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

TEST(TilesTerminal, BoardOnRowsTwoToFourThenTheClosingLines) {
  TempDir dir;
  dir.Write("board.txt", "3 3\n1 2 3\n4 5 6\n7 0 8\n");
  Terminal t("tiles", {.args = {"board.txt"}, .dir = dir.path()});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(7, 1, 15) == " Press a key..."; })) << t.Dump();
  EXPECT_EQ(t.Row(1), std::string(80, ' '));
  EXPECT_EQ(t.Text(2, 1, 7), "1 2 3  ");
  EXPECT_EQ(t.Text(3, 1, 7), "4 5 6  ");
  EXPECT_EQ(t.Text(4, 1, 7), "7 8 0  ");
  EXPECT_EQ(t.Text(5, 1, 19), " See the TILES.TXT ");
  EXPECT_EQ(t.Text(6, 1, 5), " OK! ");
  EXPECT_FALSE(t.Exited()) << "the closing message waits for Enter";
  ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_TRUE(t.ModesRestored());
  EXPECT_FALSE(t.AltScreen());
  // The shell's screen now holds the last board as plain text.
  const char* last[] = {"", "1 2 3", "4 5 6", "7 8 0", " See the TILES.TXT", " OK!", " Press a key..."};
  for (int row = 1; row <= 7; row++) {
    std::string text = t.Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, last[row - 1]) << t.Dump();
    EXPECT_EQ(t.At(row, 1).bg, -1);
  }
  EXPECT_EQ(t.CursorRow(), 8);
  EXPECT_EQ(dir.Read("tiles.txt").substr(0, 24), "1 2 3 \r\n4 5 6 \r\n7 8 0 \r\n");
}

}  // namespace

namespace {

const char kHint[] = "Any key drops the pauses: the same search, at full speed";

// Some 69,000 boards, each followed by its 10 ms pause: over ten minutes.
// A key pressed early drops the pauses; every board is still drawn into
// the screen, which the terminal is shown at most once a frame from then
// on, and the closing message stands below the last board. The result is
// the one the transcript's run writes.
TEST(TilesTerminal, AKeyDropsThePausesForTheRestOfTheSearch) {
  TempDir dir;
  dir.Write("board.txt", "3 3\n8 1 3\n4 0 2\n7 6 5\n");
  RunResult plain = RunProgram("tiles", {.args = {"board.txt"}, .dir = dir.path()});
  ASSERT_EQ(plain.status, 0);
  std::string result = dir.Read("tiles.txt");
  ASSERT_FALSE(result.empty());
  dir.Write("tiles.txt", "");

  Terminal t("tiles", {.args = {"board.txt"}, .dir = dir.path()});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(25, 80 - sizeof kHint + 1, sizeof kHint - 1) == kHint; }))
      << "the status bar tells of the key\n" << t.Dump();
  EXPECT_TRUE(t.At(25, 79).bg == AnsiOf(7) && t.At(25, 79).fg == AnsiOf(0));
  t.Send("x");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25) == std::string(80, ' '); }))
      << "the hint is gone once the pauses are\n" << t.Dump();
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(7, 1, 15) == " Press a key..."; }, 240'000)) << t.Dump();
  EXPECT_TRUE(t.WaitFor([&] { return t.BlockedOnRead(); })) << "the closing message waits for its own Enter";
  // Below the last board, the solved one, whatever frames went before.
  const char* last[] = {"", "1 2 3", "4 5 6", "7 8 0", " See the TILES.TXT", " OK!", " Press a key..."};
  for (int row = 1; row <= 25; row++) {
    std::string text = t.Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, row <= 7 ? last[row - 1] : "") << t.Dump();
  }
  ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_TRUE(t.ModesRestored());
  EXPECT_EQ(dir.Read("tiles.txt"), result);
}

// Keys pressed during the search, its pauses dropped, are not taken for
// the closing wait. The search without its pauses may be over before a
// key could be typed, so the run is held (SIGSTOP) once its first frame
// without the hint has come, and the keys typed while it stands, before
// the closing message is on the screen; a run that was past its search
// by then is tried again. The longest search, 2.8 million boards, leaves
// the most time.
TEST(TilesTerminal, KeysPressedDuringTheHurriedSearchAreNotTakenForTheClosingWait) {
  TempDir dir;
  dir.Write("board.txt", "3 3\n5 6 0\n4 3 7\n2 8 1\n");
  const std::string closing = " Press a key...";
  bool typed_in_the_search = false;
  for (int attempt = 0; attempt < 20 && !typed_in_the_search; attempt++) {
    Terminal t("tiles", {.args = {"board.txt"}, .dir = dir.path()});
    ASSERT_TRUE(t.WaitFor([&] { return t.Text(25, 80 - sizeof kHint + 1, sizeof kHint - 1) == kHint; }))
        << t.Dump();
    t.Send("x");
    ASSERT_TRUE(t.WaitFor([&] { return t.Row(25) == std::string(80, ' '); })) << t.Dump();
    t.Kill(SIGSTOP);
    ASSERT_TRUE(t.WaitFor([&] { return t.Stopped(); })) << "not stopped";
    t.Pump(50);  // all it wrote before it stopped
    typed_in_the_search = t.Text(6, 1, 15) != closing;
    if (typed_in_the_search) t.Send("\r\r");
    t.Kill(SIGCONT);
    ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 1, 15) == closing && t.BlockedOnRead(); }, 20000)) << t.Dump();
    EXPECT_FALSE(t.Exited()) << "the closing message waits for its own Enter";
    ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
    EXPECT_EQ(t.WaitExit(), 6);
    EXPECT_TRUE(t.ModesRestored());
  }
  EXPECT_TRUE(typed_in_the_search) << "every run was past its search before the keys could be typed";
}

}  // namespace
