// The programs in a Unix shell: output into a file or a pipe while the
// keyboard is a terminal, terminals without an alternate screen, without
// colours or without cursor control, and the shell's prompt after a run.
#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "cp866.h"
#include "pty_terminal.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

struct Job {
  const char* program;
  const char* input;  // in.txt
  int status;
  const char* closing;  // the end of its transcript
  const char* err;      // its line on standard error, the terminal too
};

const Job kJobs[] = {
    {"zerozone", "2 2 0 1 1 0", 0, "See the ZEROZONE.TXT", ""},
    {"zerozone", "1 1 0", 5, "Press a key...", "zerozone: in.txt: bad matrix size (2 to 100 rows and columns)"},
    {"tiles", "3 3\n1 2 3\n4 5 6\n7 0 8\n", 0, "Press a key...", ""},
    {"wordlink2", "ab\nbc\ncd", 0, "Press ENTER...", ""},
    {"textfix2", "kitten\nsitting\n", 0, "Press ENTER...", ""},
    {"textfix", "kitten\nsitting\n", 0, "Press ENTER...", ""},
};

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The terminals without an alternate screen (the Linux console, a VT100),
// and the runs held there: tiles up to its last prompt, textfix2 up to its
// first screen.
const char* const kWithoutAlternateScreen[] = {"linux", "vt100"};

Terminal Tiles(const TempDir& dir, const char* term) {
  dir.Write("board.txt", "3 3\n1 2 3\n4 5 6\n7 0 8\n");
  return Terminal("tiles", {.args = {"board.txt"}, .dir = dir.path(), .term = term});
}

bool AtLastPrompt(Terminal& t) {
  return t.WaitFor([&] { return t.Text(7, 1, 15) == " Press a key..."; });
}

Terminal Textfix2(const TempDir& dir, const char* term) {
  dir.Write("pair.txt", "kitten\nsitting\n");
  return Terminal("textfix2", {.args = {"pair.txt"}, .dir = dir.path(), .term = term});
}

bool AtFirstScreen(Terminal& f) {
  return f.WaitFor([&] { return f.Dump().find("txtfix.txt") != std::string::npos; });
}

bool AllBlank(const Terminal& t) { return t.Dump().find_first_not_of(" \n") == std::string::npos; }

// textfix2 | less, textfix2 > log, textfix2 > log &: nobody sees a prompt,
// so nothing waits for a key; the keyboard stays the reader's, and the
// terminal shows no more than the line on standard error. As a background
// job a read of the terminal or a change of its modes would stop the
// program.
TEST(IntoAFileOrAPipe, NoKeyWaitAndTheTerminalUntouched) {
  for (const Job& j : kJobs)
    for (bool pipe : {true, false})
      for (bool background : {false, true}) {
        SCOPED_TRACE(std::string(j.program) + " " + Hex(j.input) + (pipe ? " | reader" : " > file") +
                     (background ? " &" : ""));
        TempDir dir;
        dir.Write("in.txt", j.input);
        Terminal t(j.program, {.args = {"in.txt"},
                               .dir = dir.path(),
                               .stdout_pipe = pipe,
                               .stdout_file = pipe ? "" : dir.Path("log"),
                               .background = background});
        EXPECT_EQ(t.WaitExit(), j.status) << (t.Stopped() ? "stopped at the terminal" : "waits");
        EXPECT_TRUE(t.ModesRestored());
        for (int row = 1; row <= 25; row++) EXPECT_EQ(Trimmed(t.Row(row)), row == 1 ? j.err : "") << t.Dump();
        std::string transcript = pipe ? t.Piped() : dir.Read("log");
        EXPECT_TRUE(transcript.ends_with(j.closing)) << Hex(transcript);
        EXPECT_EQ(transcript.find("goes on"), std::string::npos) << "no key wait, no hint";
      }
}

// The keys for a wait that is not there stay for whoever reads next.
TEST(IntoAFileOrAPipe, TheWaitsReadNoInput) {
  for (const Job& j : kJobs) {
    SCOPED_TRACE(j.program);
    TempDir dir;
    dir.Write("in.txt", j.input);
    RunResult r = RunPath("/bin/bash", {.args = {"-c", "\"$0\" in.txt >/dev/null; cat", ProgramPath(j.program)},
                                        .dir = dir.path(),
                                        .input = "\r\nkeys\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\r\nkeys\n");
  }
}

// The Linux console and a VT100 have no alternate screen: the last screen
// stays where it is, once, the cursor below its text, and the terminal's
// own colours are set again; a blank last screen is cleared in them.
TEST(EveryTerminal, WithoutAnAlternateScreenTheLastScreenStaysOnce) {
  for (const char* term : kWithoutAlternateScreen) {
    SCOPED_TRACE(term);
    TempDir dir;
    Terminal t = Tiles(dir, term);
    ASSERT_TRUE(AtLastPrompt(t)) << t.Dump();
    ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
    EXPECT_EQ(t.WaitExit(), 0);
    const char* last[] = {"", "1 2 3", "4 5 6", "7 8 0", " See the TILES.TXT", " OK!", " Press a key..."};
    for (int row = 1; row <= 25; row++) EXPECT_EQ(Trimmed(t.Row(row)), row <= 7 ? last[row - 1] : "") << t.Dump();
    EXPECT_EQ(t.CursorRow(), 8);
    EXPECT_EQ(t.CursorCol(), 1);
    TerminalCell pen = t.Pen();
    EXPECT_EQ(pen.fg, -1);
    EXPECT_EQ(pen.bg, -1);
    EXPECT_FALSE(pen.bold || pen.reverse);
    EXPECT_TRUE(t.ModesRestored());

    // textfix2 clears its screen in light grey on black at the end.
    Terminal f = Textfix2(dir, term);
    ASSERT_TRUE(AtFirstScreen(f)) << f.Dump();
    ASSERT_TRUE(f.Press("x", [&] { return f.Dump().find("Press ENTER...") != std::string::npos; })) << f.Dump();
    ASSERT_TRUE(f.Press("\r", [&] { return f.Exited(); })) << f.Dump();
    EXPECT_EQ(f.WaitExit(), 0);
    EXPECT_TRUE(AllBlank(f)) << f.Dump();
    for (int row = 1; row <= 25; row++)
      for (int col = 1; col <= 80; col++) ASSERT_EQ(f.At(row, col).bg, -1) << row << "," << col;
    EXPECT_EQ(f.CursorRow(), 1);
    pen = f.Pen();
    EXPECT_EQ(pen.fg, -1);
    EXPECT_EQ(pen.bg, -1);
  }
}

// A Ctrl-C there leaves the cursor where the end leaves it: at the start
// of the line below the last row that holds text (below tiles' prompt;
// below textfix2's status bar on the bottom row, which scrolls up one).
TEST(EveryTerminal, WithoutAnAlternateScreenACtrlCLeavesTheCursorBelowTheScreen) {
  for (const char* term : kWithoutAlternateScreen) {
    SCOPED_TRACE(term);
    TempDir dir;
    Terminal t = Tiles(dir, term);
    ASSERT_TRUE(AtLastPrompt(t)) << t.Dump();
    t.Send("\x03");
    EXPECT_EQ(t.WaitExit(), 128 + SIGINT);
    EXPECT_EQ(t.CursorRow(), 8) << t.Dump();
    EXPECT_EQ(t.CursorCol(), 1);
    EXPECT_TRUE(t.ModesRestored());

    Terminal f = Textfix2(dir, term);
    ASSERT_TRUE(AtFirstScreen(f)) << f.Dump();
    f.Send("\x03");
    EXPECT_EQ(f.WaitExit(), 128 + SIGINT);
    EXPECT_EQ(f.CursorRow(), 25) << f.Dump();
    EXPECT_EQ(f.CursorCol(), 1);
    EXPECT_NE(f.Row(24).find("String Processor"), std::string::npos) << f.Dump();
    EXPECT_EQ(Trimmed(f.Row(25)), "") << f.Dump();
  }
}

// Without colours the frame looks as on a monochrome adapter: the light
// grey status bar in reverse video, the yellow text of the work area in
// bold, the rest plain. NO_COLOR set and not empty asks for that look on
// a terminal with colours.
TEST(EveryTerminal, WithoutColoursTheStatusBarIsInReverseVideo) {
  const struct {
    const char* term;
    std::vector<std::string> env;
  } cases[] = {
      {"xterm-mono", {}},
      {"vt100", {}},
      {"xterm-256color", {"NO_COLOR=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.env.empty() ? "" : " " + c.env[0]));
    TempDir dir;
    dir.Write("pair.txt", "kitten\nsitting\n");
    Terminal t("textfix2", {.args = {"pair.txt"}, .dir = dir.path(), .term = c.term, .env = c.env});
    ASSERT_TRUE(t.WaitFor([&] { return t.Dump().find("txtfix.txt") != std::string::npos; })) << t.Dump();
    EXPECT_EQ(t.Text(25, 7, 16), "String Processor");
    for (int col = 1; col <= 79; col++) EXPECT_TRUE(t.At(25, col).reverse) << "status bar, column " << col;
    EXPECT_FALSE(t.At(25, 80).reverse);
    EXPECT_EQ(t.Text(3, 3, 6), "kitten");
    EXPECT_TRUE(t.At(3, 3).bold);
    EXPECT_FALSE(t.At(3, 3).reverse);
    EXPECT_FALSE(t.At(1, 1).reverse || t.At(1, 1).bold) << "the border";
    EXPECT_EQ(t.At(3, 3).bg, -1) << "no colour at all";
    EXPECT_EQ(t.At(25, 7).fg, -1);
    ASSERT_TRUE(t.Press("x", [&] { return t.Dump().find("Press ENTER...") != std::string::npos; }));
    ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); }));
    EXPECT_EQ(t.WaitExit(), 0);
    EXPECT_FALSE(t.Pen().reverse || t.Pen().bold);
  }
}

// A dumb terminal cannot move the cursor: the transcript is written there,
// and a carriage return that no line feed follows starts a new line, so
// the status bar's text is not overwritten by the work area's first line.
TEST(EveryTerminal, OnADumbTerminalNoLineOverwritesAnother) {
  const struct {
    const char* program;
    const char* status;
  } cases[] = {
      {"textfix2", "String Processor. Needs DOS mode with cyrillic symbols for normal working"},
      {"textfix", "String Processor. Needs DOS mode for normal working"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    dir.Write("pair.txt", "kitten\nsitting\n");
    Terminal t(c.program, {.args = {"pair.txt"}, .dir = dir.path(), .term = "dumb"});
    ASSERT_TRUE(t.Press("x", [&] { return t.Dump().find("Press ENTER...") != std::string::npos; })) << t.Dump();
    EXPECT_EQ(t.Row(1), std::string(79 - std::string(c.status).size(), ' ') + c.status + " ") << t.Dump();
    EXPECT_EQ(Trimmed(t.Row(2)), "kitten -> sitting") << t.Dump();
    ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); }));
    EXPECT_EQ(t.WaitExit(), 0);
    EXPECT_EQ(t.CursorCol(), 1) << "the prompt on a line of its own";
    EXPECT_TRUE(t.ModesRestored());
  }
}

// After a run at a terminal the shell's prompt starts a line of its own:
// one line end follows text that ended inside a line, none follows a line
// already ended (the Enter echoed at a wait); a pipe gets none.
TEST(Shell, ThePromptStartsALineOfItsOwn) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    std::vector<std::string> keys;  // typed, one a wait
    const char* last;  // the last row of text
    bool piped;
  } cases[] = {
      {"choosek", {}, {"4\r", "2\r"}, " Число сочетаний из 4 элеметов по 2 без повторений = 6", false},
      {"samesum", {}, {}, " 99\t(198 297 396 495 594 693 792 891 )", false},
      {"zerozone", {"m.txt"}, {}, " See the ZEROZONE.TXT", false},
      // The line on standard error too starts a line of its own, after the
      // Enter echoed or after the end of input (Ctrl-D) at the prompt.
      {"zerozone", {"none.txt"}, {"\r"}, "zerozone: none.txt: No such file or directory", false},
      {"zerozone", {"none.txt"}, {"\x04"}, "zerozone: none.txt: No such file or directory", false},
      {"choosek", {}, {"4\r", "2\r"}, " Число сочетаний из 4 элеметов по 2 без повторений = 6", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.piped ? " | reader" : ""));
    TempDir dir;
    dir.Write("m.txt", "2 2 0 1 1 0");
    Terminal t(c.program, {.args = c.args, .dir = dir.path(), .stdout_pipe = c.piped});
    for (const std::string& k : c.keys) ASSERT_TRUE(t.Press(k, [&] { return true; })) << t.Dump();
    ASSERT_EQ(t.WaitExit(), c.program == std::string("zerozone") && c.args[0] == "none.txt" ? 2 : 0) << t.Dump();
    if (c.piped) {
      EXPECT_TRUE(t.Piped().ends_with("= 6")) << Hex(t.Piped());
      continue;
    }
    int row = t.CursorRow();
    EXPECT_EQ(t.CursorCol(), 1) << t.Dump();
    ASSERT_GT(row, 1);
    std::string shown = Trimmed(t.Row(row - 1));
    std::string expected = c.last;
    for (std::size_t tab; (tab = expected.find('\t')) != std::string::npos;)
      expected.replace(tab, 1, std::string(8 - tab % 8, ' '));
    EXPECT_EQ(shown, expected) << "the last text just above the cursor\n" << t.Dump();
    EXPECT_EQ(Trimmed(t.Row(row)), "");
  }
}

}  // namespace
