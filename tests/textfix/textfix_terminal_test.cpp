// textfix2 and textfix on an 80 x 25 terminal: the status bar, the work
// area with the header at its corner, and a screen cleared light grey on
// black at the end.
#include <gtest/gtest.h>

#include <string>

#include "conio.h"
#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

struct Frame {
  const char* program;
  std::string status;
  int first_col;  // where the right-aligned status text begins
};

TEST(TextfixTerminal, FrameAndCleanEnd) {
  const Frame frames[] = {
      {"textfix2", "String Processor. Needs DOS mode with cyrillic symbols for normal working", 7},
      {"textfix", "String Processor. Needs DOS mode for normal working", 29},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.program);
    TempDir dir;
    // The escape byte of the source is shown as its glyph, never sent.
    dir.Write("in.txt", "ab\x1b\nab\n");
    TerminalOptions o;
    o.args = {"in.txt"};
    o.dir = dir.path();
    o.altscreen = false;  // keep the program's last frame in view after it ends
    Terminal t(f.program, o);
    ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 3, 19) == " Результаты в файле"; })) << t.Dump();

    EXPECT_EQ(t.Text(25, 1, f.first_col - 1), std::string(f.first_col - 1, ' '));
    EXPECT_EQ(t.Text(25, f.first_col, static_cast<int>(f.status.size())), f.status);
    for (int col : {1, f.first_col, 79}) {
      TerminalCell c = t.At(25, col);
      EXPECT_EQ(c.fg, AnsiOf(BLACK)) << col;
      EXPECT_EQ(c.bg, AnsiOf(LIGHTGRAY)) << col;
    }
    EXPECT_EQ(t.At(25, 80).bg, -1) << "column 80 of the bottom row is never written";

    EXPECT_EQ(t.Text(3, 3, 9), "ab← -> ab");
    EXPECT_EQ(t.Text(4, 3, 6), " DEL 2");
    TerminalCell corner = t.At(3, 3);
    EXPECT_EQ(corner.fg, AnsiOf(YELLOW));
    EXPECT_EQ(corner.bg, AnsiOf(BLUE));
    EXPECT_EQ(t.At(23, 78).bg, AnsiOf(BLUE));
    EXPECT_EQ(t.At(2, 3).bg, -1);
    EXPECT_EQ(t.At(3, 79).bg, -1);

    t.Send("x");
    ASSERT_TRUE(t.WaitFor([&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
    EXPECT_EQ(t.Text(7, 3, 13), " Returned: 0:");
    EXPECT_EQ(t.Text(8, 3, 4), " ОК!");
    EXPECT_EQ(t.At(8, 4).bg, AnsiOf(BLUE));
    t.Send("y");
    EXPECT_EQ(t.WaitExit(), 0);
    for (int row = 1; row <= 25; row++) {
      ASSERT_EQ(t.Row(row), std::string(80, ' ')) << t.Dump();
      for (int col : {1, 3, 40, 79, 80}) {
        TerminalCell c = t.At(row, col);
        ASSERT_EQ(c.fg, AnsiOf(LIGHTGRAY)) << "row " << row << " col " << col;
        ASSERT_EQ(c.bg, AnsiOf(BLACK)) << "row " << row << " col " << col;
      }
    }
    EXPECT_EQ(t.CursorRow(), 1);
    EXPECT_EQ(t.CursorCol(), 1);
    EXPECT_TRUE(t.ModesRestored());
    EXPECT_EQ(dir.Read(std::string(f.program) == "textfix2" ? "txtfix.txt" : "textfix.txt"),
              "ab\x1b\r\nDEL 2\r\nab\r\n");
  }
}

}  // namespace
