#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conio.h"
#include "cp866.h"
#include "pty_terminal.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// The frame of every framed program: the status bar on row 25 (its text
// right-aligned to column 79, column 80 never written), the work area from
// (3, 3) to (78, 23) in yellow on blue, the border in the terminal's colours.
// An empty NO_COLOR asks for nothing.
TEST(Frame, StatusBarWorkAreaAndBorder) {
  const struct {
    const char* program;
    const char* first;  // the text at (3, 3)
    std::string status;
    int first_col;  // where the status text begins
    std::vector<std::string> env;
  } frames[] = {
      {"frame_demo", "дом -> мост",
       "String Processor. Needs DOS mode with cyrillic symbols for normal working", 7},
      {"textfix2", "ab← -> ab",
       "String Processor. Needs DOS mode with cyrillic symbols for normal working", 7},
      {"textfix", "ab← -> ab", "String Processor. Needs DOS mode for normal working", 29, {"NO_COLOR="}},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.program);
    TempDir dir;
    // The escape byte of the source is shown as its glyph, never sent.
    dir.Write("in.txt", "ab\x1b\nab\n");
    Terminal t(f.program, {.args = {"in.txt"}, .dir = dir.path(), .env = f.env});
    std::string first = f.first;
    ASSERT_TRUE(t.WaitFor([&] { return t.Text(3, 3, 11).substr(0, first.size()) == first; }))
        << t.Dump();
    EXPECT_TRUE(t.AltScreen());
    EXPECT_EQ(t.Text(25, 1, f.first_col - 1), std::string(f.first_col - 1, ' '));
    EXPECT_EQ(t.Text(25, f.first_col, static_cast<int>(f.status.size())), f.status);
    for (int col : {1, f.first_col, 79}) {
      TerminalCell c = t.At(25, col);
      EXPECT_EQ(c.fg, AnsiOf(BLACK)) << col;
      EXPECT_EQ(c.bg, AnsiOf(LIGHTGRAY)) << col;
    }
    EXPECT_EQ(t.At(25, 80).bg, -1) << "column 80 of the bottom row is never written";
    TerminalCell corner = t.At(3, 3);
    EXPECT_EQ(corner.fg, AnsiOf(YELLOW));
    EXPECT_EQ(corner.bg, AnsiOf(BLUE));
    EXPECT_EQ(t.At(23, 78).bg, AnsiOf(BLUE));
    EXPECT_EQ(t.At(2, 3).bg, -1);
    EXPECT_EQ(t.At(3, 79).bg, -1);
  }
}

// Start-up sends nothing the end does not undo: no palette reset (OSC 104),
// one entry into the alternate screen, and one exit at the end.
TEST(Frame, StartUpSendsOnlyWhatTheEndUndoes) {
  Terminal t("frame_demo", {});
  // Once the program is blocked in its read it has finished starting up, so the counts below cover
  // the whole of start-up.
  ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && t.Text(6, 3, 7) == "waiting"; }))
      << t.Dump();
  auto count = [&](const std::string& seq) {
    int n = 0;
    for (std::size_t at = t.Output().find(seq); at != std::string::npos;
         at = t.Output().find(seq, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("\x1b]104"), 0);
  EXPECT_EQ(count("\x1b[?1049h"), 1);
  EXPECT_EQ(count("\x1b[?1049l"), 0);
  ASSERT_TRUE(t.Press("x", [&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
  ASSERT_TRUE(t.Press("x", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(count("\x1b]104"), 0);
  EXPECT_EQ(count("\x1b[?1049h"), 1);
  EXPECT_EQ(count("\x1b[?1049l"), 1);
}

TEST(Frame, ControlBytesAreShownAsGlyphsNeverSent) {
  // "esc:" fills columns 3 to 6, so the glyph for the escape byte is in column 7 and the harmless
  // "[2J" in 8 to 10; "bel:" starts at column 12.
  Terminal t("frame_demo", {});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(4, 3, 4) == "esc:"; })) << t.Dump();
  EXPECT_EQ(t.Text(4, 7, 4), "←[2J") << "ESC shown as its glyph; the screen was not cleared";
  EXPECT_EQ(t.Text(4, 12, 5), "bel:•");
  EXPECT_EQ(t.Text(3, 3, 3), "дом");
}

TEST(Frame, ErrorGivesTheTerminalBack) {
  Terminal t("frame_demo", {});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 3, 7) == "waiting"; })) << t.Dump();
  ASSERT_TRUE(t.Press("x", [&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
  // The closing message begins with a line end, which takes it from "waiting" on row 6 to row 7.
  EXPECT_EQ(t.Text(7, 3, 12), " Returned: 0");
  EXPECT_EQ(t.Text(8, 3, 4), " ОК!");
  // An arrow key is one key press.
  ASSERT_TRUE(t.Press("\x1b[A", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.ModesRestored());
}

TEST(Frame, TheLastFrameIsClearedLightGreyOnBlack) {
  TerminalOptions o;
  o.altscreen = false;  // keep the program's last frame in view after it ends
  Terminal t("frame_demo", o);
  // No wait for "waiting" is needed here, since Press itself holds the key back until the program
  // reads.
  ASSERT_TRUE(t.Press("\r", [&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
  ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
  // The sample takes in the border, the work area and the bottom row, even column 80 there, which
  // the frame leaves unwritten. The background must be palette black, not the default -1.
  for (int row : {1, 3, 25})
    for (int col : {1, 3, 80}) {
      TerminalCell c = t.At(row, col);
      EXPECT_EQ(c.glyph, " ") << row << "," << col;
      EXPECT_EQ(c.bg, AnsiOf(BLACK)) << row << "," << col;
    }
}

TEST(Frame, ASmallerTerminalShowsWhatFitsAndAResizeRedraws) {
  Terminal t("frame_demo", {});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 3, 7) == "waiting"; })) << t.Dump();
  // Taken before the resize, so that a quick redraw still counts as growth.
  std::size_t before = t.BytesRead();
  t.Resize(20, 60);
  ASSERT_TRUE(t.WaitFor([&] { return t.BytesRead() > before; })) << "the program redraws";
  EXPECT_EQ(t.Text(3, 3, 3), "дом");
  EXPECT_EQ(t.At(20, 60).bg, AnsiOf(BLUE));
  t.Resize(25, 80);
  // "working" ends the status text in columns 73 to 79, which a terminal 60 columns wide could not
  // show.
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(25, 73, 7) == "working"; })) << t.Dump();
  EXPECT_EQ(t.At(23, 78).bg, AnsiOf(BLUE));
  EXPECT_EQ(t.Text(6, 3, 7), "waiting");
  ASSERT_TRUE(t.Press("x", [&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
  ASSERT_TRUE(t.Press("x", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
}

// A long run scrolls the work area far more often than frames are drawn;
// at the key wait after it the last lines are shown, the cursor after them.
TEST(Frame, TheEndOfALongRunIsShownAtTheWait) {
  Terminal t("frame_demo", {.args = {"long"}});
  // The text alone could be seen before the program settles; the blocked read shows that it has
  // reached the key wait. The limit is 30 seconds because 100000 lines are written first.
  ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && t.Text(23, 3, 7) == "waiting"; }, 30000))
      << t.Dump();
  // "waiting" is on row 23, so the twenty rows above it hold the last lines: row 3 shows 99980 and
  // row 22 shows 99999. Each row is two border cells, 76 cells of work area and two border cells.
  for (int row = 3; row <= 22; ++row)
    EXPECT_EQ(t.Text(row, 1, 80), "  " + ("line " + std::to_string(99977 + row)).append(71, ' ').substr(0, 76) + "  ")
        << row;
  EXPECT_EQ(t.At(3, 3).bg, AnsiOf(BLUE));
  EXPECT_EQ(t.At(22, 78).bg, AnsiOf(BLUE));
  EXPECT_EQ(t.CursorRow(), 23);
  // "waiting" takes columns 3 to 9, which leaves the cursor in column 10.
  EXPECT_EQ(t.CursorCol(), 10);
}

TEST(Frame, StandardOutputSharesTheCursor) {
  Terminal t("frame_demo", {.args = {"stdout"}});
  // The two lines before leave the cursor on row 5, and the leading "\n" moves it to row 6. The
  // text starts in column 1, not at the work area's column 3.
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 1, 11) == "from stdout"; })) << t.Dump();
}

TEST(Frame, EightColourTerminalsShowBrightAsBold) {
  Terminal t("frame_demo", {.term = "xterm"});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(3, 3, 3) == "дом"; })) << t.Dump();
  TerminalCell c = t.At(3, 3);
  // Yellow is the bright form of brown, so with eight colours it becomes brown plus bold.
  EXPECT_EQ(c.fg, AnsiOf(BROWN));
  EXPECT_TRUE(c.bold);
  EXPECT_EQ(c.bg, AnsiOf(BLUE));
}

TEST(Frame, ADumbTerminalGetsTheTranscriptAsGlyphs) {
  Terminal t("frame_demo", {.term = "dumb"});
  // Without cursor movement the text has no fixed place, so the whole screen is searched.
  ASSERT_TRUE(t.WaitFor([&] { return t.Dump().find("waiting") != std::string::npos; })) << t.Dump();
  EXPECT_FALSE(t.AltScreen());
  std::string screen = t.Dump();
  EXPECT_NE(screen.find("дом -> мост"), std::string::npos) << screen;
  EXPECT_NE(screen.find("esc:←[2J bel:•"), std::string::npos) << screen;
  ASSERT_TRUE(t.Press("x", [&] { return t.Dump().find("Press ENTER") != std::string::npos; }))
      << t.Dump();
  ASSERT_TRUE(t.Press("x", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST(Frame, TranscriptWhenNotATerminal) {
  // No input is given, so standard input is /dev/null and the run must end without a key.
  RunResult r = RunProgram("frame_demo", {});
  EXPECT_EQ(r.status, 0);
  std::string bar = std::string(6, ' ') +
                    "String Processor. Needs DOS mode with cyrillic symbols for normal working\r";
  // In the pipe the text stays in code page 866 and the control bytes stay raw, unlike the glyphs
  // on a terminal. The bar is six spaces and 73 characters, ended by "\r" alone.
  std::string expected = bar + "дом -> мост\r\n"_866 + "esc:\x1b[2J bel:\x07 nul-free\r\n" +
                         "\r\nwaiting" + "\r\n Returned: 0:\r\n " + "ОК"_866 + "!\r\n Press ENTER...";
  EXPECT_EQ(r.out, expected);
}

}  // namespace
