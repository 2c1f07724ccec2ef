// Every way out of a program at a terminal gives the terminal back: its
// modes as before the run, the alternate screen left, nothing written
// after it, no temporary file left. Each program is caught at a key wait or
// in a long run, with the screen taken over (standard output the terminal)
// or not: at a key wait on a dumb terminal (a raw key wait, the transcript
// written there), in a long run with standard output into a pipe and
// standard input the terminal. Each signal comes three times back to back,
// as from a user who presses Ctrl-C again or a supervisor that signals the
// process and then its group: the copies after the first wait behind the
// clean-up.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

struct Scene {
  const char* program;
  std::vector<std::string> args;
  const char* input;   // in.txt, or nullptr
  bool waits;          // at a key wait; else in a long run
  const char* result;  // the result file a signal leaves unwritten, or nullptr
};

// Twenty words of 126 letters that never overlap make 1096417280 passes of
// lines 2520 characters long; the board makes 1.4 million moves, the most
// any board reaches, each paced by its pause at the terminal, and 67 MB of
// transcript into a pipe. All run far longer than a test.
const std::string kLongList = [] {
  std::string list;
  for (char c = 'a'; c < 'a' + 20; c++) list += std::string(list.empty() ? "" : "\n") + std::string(126, c);
  return list;
}();
const Scene kScenes[] = {
    {"frame_demo", {}, nullptr, true, nullptr},
    {"frame_demo", {"long"}, nullptr, false, nullptr},
    {"wordlink2", {"in.txt"}, "ab\nbc\ncd", true, nullptr},
    {"wordlink2", {"in.txt"}, kLongList.c_str(), false, "wordlink.txt"},
    {"textfix2", {"in.txt"}, "ab\x1b\nab\n", true, nullptr},
    {"textfix", {"in.txt"}, "ab\x1b\nab\n", true, nullptr},
    {"tiles", {"in.txt"}, "3 3\n5 6 0\n4 3 7\n2 8 1\n", false, "tiles.txt"},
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

// The scene is reached: at its wait, or drawing (writing) its long run.
bool Ready(const Terminal& t, const Scene& s, bool takeover) {
  if (takeover && (!t.AltScreen() || Blank(t))) return false;
  if (s.waits) return t.BlockedOnRead();
  return takeover || !t.Piped().empty();
}

// Where the scene is played: the screen taken over, or not.
TerminalOptions Seat(const Scene& s, bool takeover, const std::string& dir) {
  TerminalOptions o{.args = s.args, .dir = dir};
  if (!takeover && s.waits) o.term = "dumb";
  if (!takeover && !s.waits) o.stdout_pipe = true;
  return o;
}

bool Shows(const Terminal& t, const char* text) { return t.Dump().find(text) != std::string::npos; }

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
        // The three Ctrl-C in one write: the terminal flushes its output
        // at each, and one it took after the give-back sequence had been
        // written would flush that too, before the test could read it.
        if (w.way == Way::kCtrlC) {
          t.Send("\x03\x03\x03");
        } else {
          for (int copy = 0; copy < 3; ++copy) t.Kill(w.sig);
        }
        EXPECT_EQ(t.WaitExit(), 128 + w.sig);
        if (s.result != nullptr) {
          EXPECT_FALSE(dir.Exists(s.result));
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
