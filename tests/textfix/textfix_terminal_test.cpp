// textfix2 and textfix on an 80 x 25 terminal: the edits in the work area,
// the closing message below them, and a screen cleared light grey on black
// at the end (the frame itself: tests/terminal/frame_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "conio.h"
#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

TEST(TextfixTerminal, EditsClosingMessageAndCleanEnd) {
  for (const char* program : {"textfix2", "textfix"}) {
    SCOPED_TRACE(program);
    TempDir dir;
    // The escape byte of the source is shown as its glyph, never sent.
    dir.Write("in.txt", "ab\x1b\nab\n");
    TerminalOptions o;
    o.args = {"in.txt"};
    o.dir = dir.path();
    o.altscreen = false;  // keep the program's last frame in view after it ends
    Terminal t(program, o);
    ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 3, 19) == " Результаты в файле"; })) << t.Dump();
    EXPECT_EQ(t.Text(3, 3, 9), "ab← -> ab");
    EXPECT_EQ(t.Text(4, 3, 6), " DEL 2");
    EXPECT_EQ(t.At(4, 4).bg, AnsiOf(BLUE));

    ASSERT_TRUE(t.Press("x", [&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
    EXPECT_EQ(t.Text(7, 3, 13), " Returned: 0:");
    EXPECT_EQ(t.Text(8, 3, 4), " ОК!");
    EXPECT_EQ(t.At(8, 4).bg, AnsiOf(BLUE));
    ASSERT_TRUE(t.Press("y", [&] { return t.Exited(); })) << t.Dump();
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
    EXPECT_EQ(dir.Read(std::string(program) == "textfix2" ? "txtfix.txt" : "textfix.txt"),
              "ab\x1b\r\nDEL 2\r\nab\r\n");
  }
}

// Through a transcript at a terminal (TERM=dumb) the direct console shows
// every byte but CR and LF as its glyph, as the screen does.
TEST(TextfixTerminal, ADumbTerminalShowsControlBytesAsGlyphs) {
  const struct {
    const char* source;
    const char* shown;
  } cases[] = {
      {"ab\bc", "ab◘c -> abc"},
      {"a\tbc", "a○bc -> abc"},
      {"a\x1b" "bc", "a←bc -> abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TempDir dir;
    dir.Write("in.txt", std::string(c.source) + "\nabc\n");
    Terminal t("textfix", {.args = {"in.txt"}, .dir = dir.path(), .term = "dumb"});
    ASSERT_TRUE(t.Press("x", [&] { return t.Dump().find("Press ENTER") != std::string::npos; }))
        << t.Dump();
    EXPECT_NE(t.Dump().find(c.shown), std::string::npos) << t.Dump();
    ASSERT_TRUE(t.Press("y", [&] { return t.Exited(); })) << t.Dump();
    EXPECT_EQ(t.WaitExit(), 0);
  }
}

}  // namespace
