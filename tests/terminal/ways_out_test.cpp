// Every way out of a program at a terminal gives the terminal back: its
// modes as before the run, the alternate screen left, nothing written
// after it, no temporary file left. Each program is caught at a key wait or
// in a long run, with the screen taken over (standard output the terminal)
// or not: at a key wait on a dumb terminal (a raw key wait, the transcript
// written there), in a long run with standard output into a pipe and
// standard input the terminal. A run is caught where it cannot go on by
// itself: at a key wait, in a run that never ends within a test, or in a
// write into the pipe that the test has stopped reading. Each signal comes
// three times back to back, as from a user who presses Ctrl-C again or a
// supervisor that signals the process and then its group: the copies after
// the first wait behind the clean-up.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "programs.h"
#include "pty_terminal.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

struct Scene {
  const char* program;
  std::vector<std::string> args;
  const char* input;   // in.txt, or nullptr
  bool waits;          // at a key wait; else in a long run
  bool unwritten;       // a signal leaves its result file unwritten
};

// Twenty words of 126 letters that never overlap make 1096417280 passes of
// lines 2520 characters long; the board makes 1.4 million moves, the most
// any board reaches, each paced by its pause at the terminal, and 67 MB of
// transcript into a pipe, far more than the pipe holds; frame_demo's endless
// run never ends.
const std::string kLongList = [] {
  std::string list;
  for (char c = 'a'; c < 'a' + 20; c++) list += std::string(list.empty() ? "" : "\n") + std::string(126, c);
  return list;
}();
const Scene kScenes[] = {
    {"frame_demo", {}, nullptr, true, false},
    {"frame_demo", {"endless"}, nullptr, false, false},
    {"wordlink2", {"in.txt"}, "ab\nbc\ncd", true, false},
    {"wordlink2", {"in.txt"}, kLongList.c_str(), false, true},
    {"textfix2", {"in.txt"}, "ab\x1b\nab\n", true, false},
    {"textfix", {"in.txt"}, "ab\x1b\nab\n", true, false},
    {"tiles", {"in.txt"}, "3 3\n5 6 0\n4 3 7\n2 8 1\n", false, true},
};

// gtest names a scene by its program in the test's output.
void PrintTo(const Scene& s, std::ostream* os) { *os << s.program << (s.waits ? " at its wait" : " running"); }

enum class Way { kCtrlC, kSignal, kSuspend };
struct WayOut {
  Way way;
  int sig;  // the signal that ends the run (kSuspend: none, the run goes on)
  const char* name;
};
// Every signal whose default action ends the process ends the run the same way.
const WayOut kWays[] = {
    {Way::kCtrlC, SIGINT, "Ctrl-C"},          {Way::kSignal, SIGTERM, "SIGTERM"},
    {Way::kSignal, SIGHUP, "SIGHUP"},         {Way::kSignal, SIGQUIT, "SIGQUIT"},
    {Way::kSignal, SIGSEGV, "SIGSEGV"},       {Way::kSignal, SIGUSR1, "SIGUSR1"},
    {Way::kSignal, SIGUSR2, "SIGUSR2"},       {Way::kSignal, SIGALRM, "SIGALRM"},
    {Way::kSignal, SIGVTALRM, "SIGVTALRM"},   {Way::kSignal, SIGPROF, "SIGPROF"},
    {Way::kSignal, SIGXCPU, "SIGXCPU"},       {Way::kSignal, SIGSYS, "SIGSYS"},
    {Way::kSignal, SIGTRAP, "SIGTRAP"},       {Way::kSignal, SIGPWR, "SIGPWR"},
    {Way::kSignal, SIGSTKFLT, "SIGSTKFLT"},   {Way::kSignal, SIGIO, "SIGIO"},
    {Way::kSignal, SIGRTMIN, "SIGRTMIN"},     {Way::kSuspend, 0, "Ctrl-Z, continue"},
};

// A temporary file of a result is hidden: its name begins with a dot.
bool TemporaryFileLeft(const TempDir& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string()[0] == '.') return true;
  return false;
}

// Blank but for the terminal's own echo of Ctrl-C or Ctrl-Z in line mode.
bool Blank(const Terminal& t) { return t.Dump().find_first_not_of(" \n^CZ") == std::string::npos; }

// The scene is reached: at its wait, drawing its long run, or with its
// long run's output waiting in a full pipe.
bool Ready(const Terminal& t, const Scene& s, bool takeover) {
  if (takeover && (!t.AltScreen() || Blank(t))) return false;
  if (s.waits) return t.BlockedOnRead();
  return takeover || t.BlockedOnWrite();
}

// Where the scene is played: the screen taken over, or not. The pipe is
// held until the signal has been sent.
TerminalOptions Seat(const Scene& s, bool takeover, const std::string& dir) {
  TerminalOptions o{.args = s.args, .dir = dir};
  if (!takeover && s.waits) o.term = "dumb";
  if (!takeover && !s.waits) o.stdout_pipe = o.hold_pipe = true;
  return o;
}

bool Shows(const Terminal& t, const std::string& text) { return t.Dump().find(text) != std::string::npos; }

long NowUs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1'000'000L + t.tv_nsec / 1000;
}

// Each in a write of its own, gap_us after the one before.
void SendApart(Terminal& t, const std::vector<std::string>& keys, long gap_us) {
  long at = NowUs();
  for (std::size_t i = 0; i < keys.size(); i++) {
    if (i > 0) {
      at += gap_us;
      while (NowUs() < at) {
      }
    }
    t.Send(keys[i]);
  }
}

// Out of the alternate screen, with the modes, the cursor and the colours
// as before the run.
void ExpectGivenBackWhole(const Terminal& t) {
  const std::string& out = t.Output();
  EXPECT_FALSE(t.AltScreen()) << Hex(out.substr(out.size() > 200 ? out.size() - 200 : 0));
  EXPECT_TRUE(t.ModesRestored());
  EXPECT_TRUE(t.CursorVisible());
  TerminalCell pen = t.Pen();
  EXPECT_TRUE(pen.fg == -1 && pen.bg == -1 && !pen.bold && !pen.reverse);
}

void Suspend(Terminal& t, const Scene& s, bool takeover) {
  t.Send("\x1a");
  ASSERT_TRUE(t.WaitFor([&] { return t.Stopped(); })) << t.Dump();
  t.Pump(50);
  EXPECT_TRUE(t.ModesRestored()) << "stopped";
  EXPECT_FALSE(t.AltScreen()) << "stopped";
  t.Kill(SIGCONT);
  ASSERT_TRUE(t.WaitFor([&] { return Ready(t, s, takeover); })) << "taken again\n" << t.Dump();
  if (!s.waits) {
    t.Kill(SIGTERM);
    t.ReleasePipe();
    EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);
    return;
  }
  // One key, no Enter: the wait is back in single keys.
  ASSERT_TRUE(t.Press("x", [&] { return Shows(t, "Press ENTER..."); })) << t.Dump();
  ASSERT_TRUE(t.Press("y", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
}

class WaysOut : public testing::TestWithParam<Scene> {};

TEST_P(WaysOut, EveryWayOutGivesTheTerminalBack) {
  const Scene& s = GetParam();
  for (bool takeover : {true, false})
    for (const WayOut& w : kWays) {
      // A crash while nothing holds the terminal is the sanitizers' to report.
      if (!takeover && !s.waits && w.sig == SIGSEGV) continue;
      SCOPED_TRACE(std::string(s.program) + (s.waits ? " at its wait, " : " running, ") +
                   (takeover ? "screen taken over, " : s.waits ? "dumb terminal, " : "output piped, ") + w.name);
      TempDir dir;
      if (s.input != nullptr) dir.Write("in.txt", s.input);
      Terminal t(s.program, Seat(s, takeover, dir.path()));
      ASSERT_TRUE(t.WaitFor([&] { return Ready(t, s, takeover); })) << t.Dump();
      if (w.way == Way::kSuspend) {
        Suspend(t, s, takeover);
      } else {
        // The three Ctrl-C in one write, as a key held down sends them;
        // apart, they are a test of their own below.
        if (w.way == Way::kCtrlC) {
          t.Send("\x03\x03\x03");
        } else {
          for (int copy = 0; copy < 3; ++copy) t.Kill(w.sig);
        }
        t.ReleasePipe();
        EXPECT_EQ(t.WaitExit(), 128 + w.sig);
        if (s.unwritten) {
          EXPECT_FALSE(dir.Exists(std::string(suite::Named(s.program).result)));
        }
        EXPECT_FALSE(TemporaryFileLeft(dir));
      }
      EXPECT_FALSE(t.AltScreen());
      EXPECT_TRUE(t.ModesRestored());
      if (takeover || !s.waits) {
        EXPECT_TRUE(Blank(t)) << "nothing written after the screen was given back\n" << t.Dump();
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WaysOut, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.program) +
                                  (info.param.waits ? "AtItsWait" : "Running");
                         });

// The line an error end leaves on standard error reaches the terminal only
// once the screen has been given back, as the last thing the run writes,
// so it stays on the shell's screen.
TEST(WaysOut, AnErrorEndsLineFollowsTheScreenGivenBack) {
  const struct {
    const char* program;
    const char* input;  // in.txt, or nullptr
    int status;
    std::string line;
  } runs[] = {
      {"textfix2", nullptr, 2, "textfix2: in.txt: No such file or directory"},
      {"tiles", "3 3\n2 3 4\n1 0 5\n6 7 8\n", 6,
       "tiles: in.txt: no solution at any depth (an odd permutation of the goal)"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.program);
    TempDir dir;
    if (run.input != nullptr) dir.Write("in.txt", run.input);
    Terminal t(run.program, {.args = {"in.txt"}, .dir = dir.path()});
    while (!t.Exited()) {
      ASSERT_TRUE(t.WaitFor([&] { return t.Exited() || (t.AltScreen() && t.BlockedOnRead()); })) << t.Dump();
      if (!t.Exited()) t.Press("\r", [&] { return t.Exited() || !t.BlockedOnRead(); });
    }
    EXPECT_EQ(t.WaitExit(), run.status);
    t.Pump(50);
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.ModesRestored());
    const std::string& out = t.Output();
    std::size_t given_back = out.rfind("\x1b[?1049l");
    ASSERT_NE(given_back, std::string::npos);
    EXPECT_TRUE(out.ends_with(run.line + "\r\n")) << Hex(out.substr(given_back));
    EXPECT_NE(t.Dump().find(run.line), std::string::npos) << t.Dump();
  }
}

// A Ctrl-C a moment after the closing key, at every moment of the end up
// to 2 ms: before, while or after the program sends what leaves its
// screen and gives the modes back, or after it has ended. The line
// discipline empties the terminal's output queue at a Ctrl-C; however it
// falls, the terminal ends out of the alternate screen, its modes, cursor
// and colours as before.
TEST(WaysOut, ACtrlCJustAfterTheClosingKeyTakesNothingOfTheWayOut) {
  const struct {
    const char* program;
    const char* input;
    bool first;           // a wait, after the note on its result file, before the closing one
    const char* closing;  // what the closing wait shows
    long step_us;         // between two delays tried
    int tries;            // at each delay
  } ends[] = {
      {"textfix2", "ab\nac\n", true, "Press ENTER...", 20, 2},
      // Half a second to its closing wait: fewer delays.
      {"tiles", "3 3\n1 2 3\n4 5 6\n7 0 8\n", false, "Press a key...", 100, 1},
  };
  for (const auto& end : ends)
    for (long delay_us = 0; delay_us <= 2000; delay_us += end.step_us)
      for (int i = 0; i < end.tries; i++) {
        SCOPED_TRACE(std::string(end.program) + ", Ctrl-C " + std::to_string(delay_us) + " us after the key");
        TempDir dir;
        dir.Write("in.txt", end.input);
        Terminal t(end.program, {.args = {"in.txt"}, .dir = dir.path()});
        if (end.first) {
          const std::string note(suite::Named(end.program).result);
          ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && Shows(t, note); })) << t.Dump();
          t.Send("x");
        }
        ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && Shows(t, end.closing); })) << t.Dump();
        SendApart(t, {"\r", "\x03"}, delay_us);
        int status = t.WaitExit();
        EXPECT_TRUE(status == 0 || status == 128 + SIGINT) << status;
        ExpectGivenBackWhole(t);
      }
}

// Ctrl-C again and again while the screen is given back: a copy that the
// line discipline takes after the first has brought the signal empties the
// output queue too, whatever the gap.
TEST(WaysOut, CtrlCAgainAndAgainTakesNothingOfTheWayOut) {
  for (long gap_us = 0; gap_us <= 400; gap_us += 20) {
    SCOPED_TRACE("Ctrl-C three times, " + std::to_string(gap_us) + " us apart");
    TempDir dir;
    dir.Write("in.txt", "ab\nac\n");
    Terminal t("textfix2", {.args = {"in.txt"}, .dir = dir.path()});
    const std::string note(suite::Named("textfix2").result);
    ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && Shows(t, note); })) << t.Dump();
    SendApart(t, {"\x03", "\x03", "\x03"}, gap_us);
    EXPECT_EQ(t.WaitExit(), 128 + SIGINT);
    ExpectGivenBackWhole(t);
  }
}

// Terminal descriptions as broken ones are found in the wild, compiled
// here by tic: one that enters the alternate screen and has no way out of
// it, one that leaves it and has no way in, one without colours whose bold
// and reverse video have no sgr0 to end them, and one whose colours have
// neither op nor sgr0 (the last two without an alternate screen, whose way
// out would set the attributes back).
const char kHandMade[] =
    "handmade|a terminal described by hand,\n"
    "\tam, xenl, cols#80, lines#25, colors#8, pairs#64,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[2J, sgr0=\\E[m, bold=\\E[1m, rev=\\E[7m,\n"
    "\tsetaf=\\E[3%p1%dm, setab=\\E[4%p1%dm, op=\\E[39;49m, civis=\\E[?25l, cnorm=\\E[?25h,\n"
    "\tsmcup=\\E[?1049h, rmcup=\\E[?1049l,\n"
    "handmade-noexit|an alternate screen without a way out, rmcup@, use=handmade,\n"
    "handmade-noenter|an alternate screen without a way in, smcup@, use=handmade,\n"
    "handmade-nosgr0|no colours and nothing ends bold or reverse video,\n"
    "\tcolors@, pairs@, setaf@, setab@, op@, sgr0@, smcup@, rmcup@, use=handmade,\n"
    "handmade-noreset|colours and nothing that sets the terminal's own again,\n"
    "\top@, sgr0@, smcup@, rmcup@, use=handmade,\n";

// A terminfo directory holding the hand-made descriptions, for TERMINFO.
std::string CompileHandMade(const TempDir& dir) {
  dir.Write("handmade.src", kHandMade);
  std::string db = dir.Path("terminfo");
  RunResult r = RunPath("/bin/sh", {.args = {"-c", "mkdir \"$0\" && exec tic -x -o \"$0\" \"$1\"", db,
                                             dir.Path("handmade.src")}});
  EXPECT_EQ(r.status, 0) << "tic: " << r.err;
  return db;
}

// What a description lacks is never used: without both ways the alternate
// screen is never entered (the last screen stays where it is, once), and
// the terminal's modes, colours and attributes are as before, at a normal
// end and on SIGTERM.
TEST(WaysOut, WhatCannotBeUndoneIsNeverDone) {
  TempDir db_dir;
  const std::string db = CompileHandMade(db_dir);
  for (const char* term : {"handmade-noexit", "handmade-noenter", "handmade-nosgr0", "handmade-noreset"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    dir.Write("board.txt", "3 3\n1 2 3\n4 5 6\n7 0 8\n");
    dir.Write("pair.txt", "kitten\nsitting\n");
    const TerminalOptions seat{.dir = dir.path(), .term = term, .env = {"LANG=C.UTF-8", "TERMINFO=" + db}};
    auto given_back = [](const Terminal& t) {
      EXPECT_EQ(t.Output().find("\x1b[?1049h"), std::string::npos) << "entered";
      EXPECT_EQ(t.Output().find("\x1b[?1049l"), std::string::npos) << "left, never entered";
      EXPECT_FALSE(t.AltScreen());
      EXPECT_TRUE(t.ModesRestored());
      TerminalCell pen = t.Pen();
      EXPECT_EQ(pen.fg, -1);
      EXPECT_EQ(pen.bg, -1);
      EXPECT_FALSE(pen.bold || pen.reverse);
    };
    {
      TerminalOptions o = seat;
      o.args = {"board.txt"};
      Terminal t("tiles", o);
      ASSERT_TRUE(t.WaitFor([&] { return t.Text(7, 1, 15) == " Press a key..."; })) << t.Dump();
      ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
      EXPECT_EQ(t.WaitExit(), 0);
      EXPECT_EQ(t.Row(7).substr(0, 15), " Press a key...") << t.Dump();
      EXPECT_EQ(t.CursorRow(), 8);
      given_back(t);
    }
    {
      TerminalOptions o = seat;
      o.args = {"pair.txt"};
      Terminal t("textfix2", o);
      ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && t.Text(25, 7, 16) == "String Processor"; }))
          << t.Dump();
      t.Kill(SIGTERM);
      EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);
      given_back(t);
    }
  }
}

// The usage at a terminal is a few lines in the shell's screen: no
// takeover, no wait, the modes untouched.
TEST(WaysOut, TheUsageTakesNoScreenAndNoKey) {
  for (const char* program : {"wordlink2", "textfix2", "tiles"}) {
    SCOPED_TRACE(program);
    TempDir dir;
    Terminal t(program, {.args = {"--help"}, .dir = dir.path()});
    EXPECT_EQ(t.WaitExit(), 0);
    t.Pump(50);
    EXPECT_EQ(t.Output().find("\x1b[?1049h"), std::string::npos) << "no alternate screen";
    std::string usage = std::string("Usage: ") + program + " FILE";
    EXPECT_EQ(t.Row(1), usage + std::string(80 - usage.size(), ' ')) << t.Dump();
    EXPECT_TRUE(t.ModesRestored());
  }
}

// A signal ignored by the caller (trap '' INT, nohup) stays ignored: the
// program goes on to its normal end.
TEST(WaysOut, ASignalIgnoredAtStartStaysIgnored) {
  const Scene scenes[] = {kScenes[0], kScenes[2], kScenes[4]};
  for (const Scene& s : scenes)
    for (bool takeover : {true, false})
      for (int sig : {SIGINT, SIGHUP, SIGTERM, SIGALRM}) {
        SCOPED_TRACE(std::string(s.program) + (takeover ? ", screen taken over" : ", dumb terminal") +
                     ", signal " + std::to_string(sig));
        TempDir dir;
        if (s.input != nullptr) dir.Write("in.txt", s.input);
        TerminalOptions seat = Seat(s, takeover, dir.path());
        seat.ignored = {sig};
        Terminal t(s.program, seat);
        ASSERT_TRUE(t.WaitFor([&] { return Ready(t, s, takeover); })) << t.Dump();
        if (sig == SIGINT) {
          t.Send("\x03");
        } else {
          t.Kill(sig);
        }
        ASSERT_TRUE(t.Press("x", [&] { return Shows(t, "Press ENTER..."); })) << t.Dump();
        ASSERT_TRUE(t.Press("y", [&] { return t.Exited(); })) << t.Dump();
        EXPECT_EQ(t.WaitExit(), 0);
        EXPECT_TRUE(t.ModesRestored());
      }
}

}  // namespace
