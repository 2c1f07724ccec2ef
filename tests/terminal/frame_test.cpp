#include <gtest/gtest.h>

#include "conio.h"
#include "cp866.h"
#include "pty_terminal.h"
#include "run_program.h"

namespace {

TEST(Frame, StatusBarWorkAreaAndGlyphs) {
  Terminal t("frame_demo", {});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(3, 3, 11) == "дом -> мост"; })) << t.Dump();
  EXPECT_TRUE(t.AltScreen());
  EXPECT_EQ(t.Text(25, 1, 6), "      ");
  EXPECT_EQ(t.Text(25, 7, 6), "String");
  EXPECT_EQ(t.Text(25, 73, 7), "working");
  TerminalCell bar = t.At(25, 7);
  EXPECT_EQ(bar.fg, AnsiOf(BLACK));
  EXPECT_EQ(bar.bg, AnsiOf(LIGHTGRAY));
  EXPECT_EQ(t.At(25, 80).bg, -1) << "column 80 of the bottom row is never written";
  TerminalCell first = t.At(3, 3);
  EXPECT_EQ(first.fg, AnsiOf(YELLOW));
  EXPECT_EQ(first.bg, AnsiOf(BLUE));
  EXPECT_EQ(t.At(23, 78).bg, AnsiOf(BLUE));
  EXPECT_EQ(t.At(2, 3).bg, -1);
  EXPECT_EQ(t.At(3, 79).bg, -1);
}

TEST(Frame, ControlBytesAreShownAsGlyphsNeverSent) {
  Terminal t("frame_demo", {});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(4, 3, 4) == "esc:"; })) << t.Dump();
  EXPECT_EQ(t.Text(4, 7, 4), "←[2J") << "ESC shown as its glyph; the screen was not cleared";
  EXPECT_EQ(t.Text(4, 12, 5), "bel:•");
  EXPECT_EQ(t.Text(3, 3, 3), "дом");
}

TEST(Frame, ErrorGivesTheTerminalBack) {
  Terminal t("frame_demo", {});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 3, 7) == "waiting"; })) << t.Dump();
  t.Send("x");
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
  EXPECT_EQ(t.Text(7, 3, 12), " Returned: 0");
  EXPECT_EQ(t.Text(8, 3, 4), " ОК!");
  t.Send("\x1b[A");  // an arrow key is one key press
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.ModesRestored());
}

TEST(Frame, TheLastFrameIsClearedLightGreyOnBlack) {
  TerminalOptions o;
  o.altscreen = false;  // keep the program's last frame in view after it ends
  Terminal t("frame_demo", o);
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 3, 7) == "waiting"; })) << t.Dump();
  t.Send("\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
  t.Send("\r");  // keys typed ahead of the closing message are discarded
  EXPECT_EQ(t.WaitExit(), 0);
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
  std::size_t before = t.BytesRead();
  t.Resize(20, 60);
  ASSERT_TRUE(t.WaitFor([&] { return t.BytesRead() > before; })) << "the program redraws";
  EXPECT_EQ(t.Text(3, 3, 3), "дом");
  EXPECT_EQ(t.At(20, 60).bg, AnsiOf(BLUE));
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(25, 73, 7) == "working"; })) << t.Dump();
  EXPECT_EQ(t.At(23, 78).bg, AnsiOf(BLUE));
  EXPECT_EQ(t.Text(6, 3, 7), "waiting");
  t.Send("x");
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(9, 3, 15) == " Press ENTER..."; })) << t.Dump();
  t.Send("x");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST(Frame, StandardOutputSharesTheCursor) {
  Terminal t("frame_demo", {.args = {"stdout"}});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(6, 1, 11) == "from stdout"; })) << t.Dump();
}

TEST(Frame, EightColourTerminalsShowBrightAsBold) {
  Terminal t("frame_demo", {.term = "xterm"});
  ASSERT_TRUE(t.WaitFor([&] { return t.Text(3, 3, 3) == "дом"; })) << t.Dump();
  TerminalCell c = t.At(3, 3);
  EXPECT_EQ(c.fg, AnsiOf(BROWN));
  EXPECT_TRUE(c.bold);
  EXPECT_EQ(c.bg, AnsiOf(BLUE));
}

TEST(Frame, ADumbTerminalGetsTheTranscriptAsGlyphs) {
  Terminal t("frame_demo", {.term = "dumb"});
  ASSERT_TRUE(t.WaitFor([&] { return t.Dump().find("waiting") != std::string::npos; })) << t.Dump();
  EXPECT_FALSE(t.AltScreen());
  std::string screen = t.Dump();
  EXPECT_NE(screen.find("дом -> мост"), std::string::npos) << screen;
  EXPECT_NE(screen.find("esc:←[2J bel:•"), std::string::npos) << screen;
  t.Send("x");
  ASSERT_TRUE(t.WaitFor([&] { return t.Dump().find("Press ENTER") != std::string::npos; })) << t.Dump();
  t.Send("x");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST(Frame, TranscriptWhenNotATerminal) {
  RunResult r = RunProgram("frame_demo", {});
  EXPECT_EQ(r.status, 0);
  std::string bar = std::string(6, ' ') +
                    "String Processor. Needs DOS mode with cyrillic symbols for normal working\r";
  std::string expected = bar + "дом -> мост\r\n"_866 + "esc:\x1b[2J bel:\x07 nul-free\r\n" +
                         "\r\nwaiting" + "\r\n Returned: 0:\r\n " + "ОК"_866 + "!\r\n Press ENTER...";
  EXPECT_EQ(r.out, expected);
}

}  // namespace
