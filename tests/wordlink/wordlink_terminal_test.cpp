// wordlink2 on an 80 x 25 terminal: no frame, its lines from the row where
// the cursor stood, and a cleared screen in the colours it found.
#include <gtest/gtest.h>

#include <string>

#include "pty_terminal.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

bool DefaultColours(const TerminalCell& c) { return c.fg == -1 && c.bg == -1; }

TEST(WordlinkTerminal, LinesFromTheCursorThenACleanScreen) {
  TempDir dir;
  dir.Write("in.txt", "ab\nbc\ncd");
  TerminalOptions o;
  o.args = {"in.txt"};
  o.dir = dir.path();
  o.altscreen = false;  // keep the program's last frame in view after it ends
  Terminal t("wordlink2", o);
  // The cursor starts on row 1; each pass begins a new line.
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(5, 1, 33) == " Результаты в файле wordlink.txt!"; }))
      << t.Dump();
  EXPECT_EQ(t.Row(1), std::string(80, ' '));
  EXPECT_EQ(t.Text(2, 1, 5), "abcd ");
  EXPECT_EQ(t.Text(3, 1, 7), "bcabcd ");
  EXPECT_EQ(t.Text(4, 1, 6), "cdabc ");
  for (int row = 1; row <= 25; row++)
    for (int col = 1; col <= 80; col++)
      ASSERT_TRUE(DefaultColours(t.At(row, col))) << "no frame: row " << row << " col " << col;
  EXPECT_EQ(t.Row(25), std::string(80, ' '));

  ASSERT_TRUE(t.Press("x", [&] { return t.Text(8, 1, 15) == " Press ENTER..."; })) << t.Dump();
  EXPECT_EQ(t.Text(6, 1, 13), " Returned: 0:");
  EXPECT_EQ(t.Text(7, 1, 5), " ОК! ");
  EXPECT_TRUE(DefaultColours(t.At(7, 2)));

  ASSERT_TRUE(t.Press("y", [&] { return t.Exited(); }));
  EXPECT_EQ(t.WaitExit(), 0);
  for (int row = 1; row <= 25; row++) {
    ASSERT_EQ(t.Row(row), std::string(80, ' ')) << t.Dump();
    for (int col = 1; col <= 80; col++)
      ASSERT_TRUE(DefaultColours(t.At(row, col))) << "row " << row << " col " << col;
  }
  EXPECT_TRUE(t.ModesRestored());
  EXPECT_EQ(dir.Read("wordlink.txt"), "abcd");
}

}  // namespace
