// The Windows programs at a terminal through wine's console, against the
// Unix programs on the same terminal: each program run on its sample on a
// pseudo-terminal of 80 x 25 (and a smaller and a larger one), the screens
// read back through libvterm and compared cell by cell (glyph, colours,
// the cursor) at every wait, the same keys sent to both, then the same
// exit status and result file; runs that end in an error; the hints and
// keys sent as escape sequences; a Ctrl-C during tiles' search. Wine's
// console shows a Windows program's screen buffer on the terminal it runs
// in, so what a Windows console shows is read as the Unix program's is.
//
// What wine cannot show: a resize (wine's console on a terminal keeps the
// size it found at start and passes no change on, so a console smaller
// than 80 x 25 is tested as one that was so from the start); the user's
// screen buffer made active again at
// the end (wine's console on a terminal draws the active buffer from then
// on but does not draw the older one again), so the screen after the end is
// not compared; the status of a Ctrl-C, STATUS_CONTROL_C_EXIT, reaches a
// Unix parent as its low byte.
//
// Run by the Windows build's ctest (tests/windows/CMakeLists.txt) with
// DOSCLASSICS_WINDOWS_BUILD naming that build (and DOSCLASSICS_SOURCE the
// checkout, by default the one this was built from).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "programs.h"
#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  if (v != nullptr && *v != '\0') return v;
  // The checkout this was built from, unless told otherwise.
  return std::string(name) == "DOSCLASSICS_SOURCE" ? SOURCE_DIR : "";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The directory holds these names and no others (no temporary file).
::testing::AssertionResult DirectoryHolds(const std::string& path, std::set<std::string> names) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(path)) found.insert(entry.path().filename().string());
  if (found == names) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << path << " holds";
  for (const std::string& n : found) failure << " " << n;
  return failure;
}

// The terminal's default colours: a Unix program leaves them to the
// terminal, a Windows one draws them as the console's own attributes,
// which wine's console sends as the terminal's default.
bool SameCell(const TerminalCell& a, const TerminalCell& b) {
  return a.glyph == b.glyph && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse;
}

// The first cell in which the screens differ, as "row r, column c: ...",
// or "" when they are the same, cursor included.
std::string Difference(const Terminal& unix_side, const Terminal& windows_side, int rows, int cols) {
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      TerminalCell a = unix_side.At(r, c), b = windows_side.At(r, c);
      if (!SameCell(a, b)) {
        std::ostringstream s;
        s << "row " << r << ", column " << c << ": Unix '" << a.glyph << "' " << a.fg << "/" << a.bg << ", Windows '"
          << b.glyph << "' " << b.fg << "/" << b.bg;
        return s.str();
      }
    }
  if (unix_side.CursorRow() != windows_side.CursorRow() || unix_side.CursorCol() != windows_side.CursorCol())
    return "the cursor: Unix at " + std::to_string(unix_side.CursorRow()) + "," +
           std::to_string(unix_side.CursorCol()) + ", Windows at " + std::to_string(windows_side.CursorRow()) + "," +
           std::to_string(windows_side.CursorCol());
  return "";
}

// The Windows program waits for input: a program under wine waits for
// its server's answer in a read, so its thread sleeps in a read, drawing
// nothing, at each look for 300 ms (a wait on the drawn screen wakes
// briefly every 100 ms to look at the window's size). A key sent before
// the wait has begun may be dropped with the keys typed ahead, as the
// wait's start drops them.
bool WineWaits(Terminal& t) {
  std::size_t bytes = t.BytesRead();
  int sleeping = 0;
  for (int i = 0; i < 12; ++i) {
    if (t.Exited()) return false;
    if (t.SleepingInRead()) ++sleeping;
    t.Pump(25);
  }
  return sleeping >= 10 && t.BytesRead() == bytes;
}

struct Side {
  TempDir dir;
  std::unique_ptr<Terminal> t;
};

// The same keys to both, each once it waits for them.
void SendBoth(Side& u, Side& w, const std::string& keys) {
  EXPECT_TRUE(u.t->WaitFor([&] { return u.t->BlockedOnRead(); }, 60000))
      << "the Unix program waits\n" << u.t->Dump();
  EXPECT_TRUE(w.t->WaitFor([&] { return WineWaits(*w.t); }, 60000)) << "the Windows program waits";
  u.t->Send(keys);
  w.t->Send(keys);
}

TerminalOptions Options(const std::string& dir, std::vector<std::string> args, int rows, int cols,
                        const std::vector<std::string>& env = {}) {
  TerminalOptions o;
  o.args = std::move(args);
  o.dir = dir;
  o.rows = rows;
  o.cols = cols;
  o.env = env;
  return o;
}

// The program on both sides, each in its directory, with the arguments.
void StartBoth(const std::string& name, const std::vector<std::string>& args, Side& u, Side& w, int rows, int cols,
               const std::vector<std::string>& env = {}) {
  std::string build = Env("DOSCLASSICS_WINDOWS_BUILD");
  ASSERT_FALSE(build.empty()) << "DOSCLASSICS_WINDOWS_BUILD names no Windows build";
  u.t = std::make_unique<Terminal>(name, Options(u.dir.path(), args, rows, cols, env));
  std::vector<std::string> wine_args{build + "/bin/" + name + ".exe"};
  wine_args.insert(wine_args.end(), args.begin(), args.end());
  w.t = std::make_unique<Terminal>(Env("DOSCLASSICS_SOURCE") + "/tools/wine-run.sh",
                                   Options(w.dir.path(), wine_args, rows, cols, env));
}

// The program on its sample.
void StartBoth(const suite::Program& p, Side& u, Side& w, int rows, int cols,
               const std::vector<std::string>& env = {}) {
  std::vector<std::string> args;
  if (!p.sample.empty()) {
    std::string sample = Slurp(Env("DOSCLASSICS_SOURCE") + "/samples/" + std::string(p.sample));
    u.dir.Write(std::string(p.sample), sample);
    w.dir.Write(std::string(p.sample), sample);
    if (p.reads == suite::Reads::kFile) args.emplace_back(p.sample);
  }
  StartBoth(std::string(p.name), args, u, w, rows, cols, env);
}

// Both screens the same within the bound, pumping both: the Windows side
// may be slower to reach the wait, and a hint may come on either.
::testing::AssertionResult SameScreens(Side& u, Side& w, int rows, int cols, const std::string& where,
                                       int tries = 1500) {
  std::string diff;
  for (int i = 0; i < tries; ++i) {
    u.t->Pump(10);
    w.t->Pump(10);
    diff = Difference(*u.t, *w.t, rows, cols);
    if (diff.empty()) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << where << ": " << diff << "\nUnix:\n"
                                       << u.t->Dump() << "\nWindows:\n" << w.t->Dump();
}

// The screen after the end. On Windows the user's buffer comes back as it
// was and the last screen's text rows are written there, as on a Unix
// terminal after its alternate screen; wine's console on a terminal does
// not draw the user's buffer again, so there the last screen stays in view
// with its text rows written below it: the Unix screen's rows twice.
::testing::AssertionResult SameEnd(Side& u, Side& w, int rows, int cols) {
  // Both have ended: what they wrote is all read in a few pumps.
  if (SameScreens(u, w, rows, cols, "the end", 50)) return ::testing::AssertionSuccess();
  int last = 0;
  for (int r = 1; r <= rows; ++r)
    if (u.t->Row(r).find_first_not_of(' ') != std::string::npos) last = r;
  bool twice = 2 * last <= rows;
  for (int r = 1; twice && r <= last; ++r) twice = w.t->Row(r) == u.t->Row(r) && w.t->Row(last + r) == u.t->Row(r);
  for (int r = 2 * last + 1; twice && r <= rows; ++r) twice = w.t->Row(r).find_first_not_of(' ') == std::string::npos;
  if (twice) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the end: neither the Unix screen nor its rows twice\nUnix:\n"
                                       << u.t->Dump() << "\nWindows:\n" << w.t->Dump();
}

struct Case {
  const suite::Program* program;
  int rows, cols;
  bool unix_text = false;  // DOSCLASSICS_TEXT=unix
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.program->name << " " << c.rows << "x" << c.cols << (c.unix_text ? " unix text" : "");
}

// Each program at 80 x 25; one on a console smaller than that (the
// viewport) and one larger (the model at the top-left corner), and with
// unix text (its result file in UTF-8).
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const suite::Program& p : suite::kPrograms) cases.push_back({&p, 25, 80});
  cases.push_back({suite::Find("textfix2"), 20, 60});
  cases.push_back({suite::Find("wordlink2"), 30, 100});
  cases.push_back({suite::Find("textfix2"), 25, 80, true});
  return cases;
}

class WineTerminal : public ::testing::TestWithParam<Case> {};

TEST_P(WineTerminal, ShowsTheUnixScreensAtEveryWait) {
  const Case& c = GetParam();
  const suite::Program& p = *c.program;
  Side u, w;
  std::vector<std::string> env;
  if (c.unix_text) env.emplace_back("DOSCLASSICS_TEXT=unix");
  StartBoth(p, u, w, c.rows, c.cols, env);
  // The keys of each wait: the sample's lines for a program that reads
  // typed lines, then its keys.
  std::vector<std::string> waits;
  if (p.reads == suite::Reads::kTyped) {
    std::istringstream lines(Slurp(Env("DOSCLASSICS_SOURCE") + "/samples/" + std::string(p.sample)));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      waits.push_back(line + "\r");
    }
  }
  for (char k : p.keys) waits.emplace_back(1, k == '\n' ? '\r' : k);
  int n = 0;
  for (const std::string& keys : waits) {
    ++n;
    ASSERT_TRUE(u.t->WaitFor([&] { return u.t->BlockedOnRead() || u.t->Exited(); }, 60000)) << u.t->Dump();
    if (u.t->Exited()) break;  // zerozone ends at once on success
    EXPECT_TRUE(SameScreens(u, w, c.rows, c.cols, "wait " + std::to_string(n)));
    if (!Env("WINE_TEST_DUMP").empty()) std::cerr << "wait " << n << ":\n" << w.t->Dump() << "\n";
    SendBoth(u, w, keys);
  }
  int unix_status = u.t->WaitExit(60000), windows_status = w.t->WaitExit(60000);
  EXPECT_EQ(windows_status, unix_status);
  EXPECT_TRUE(SameEnd(u, w, c.rows, c.cols));
  if (!p.result.empty()) {
    std::string result(p.result);
    EXPECT_TRUE(Exists(w.dir.path() + "/" + result));
    EXPECT_EQ(Slurp(w.dir.path() + "/" + result), Slurp(u.dir.path() + "/" + result)) << result;
  }
  std::set<std::string> names;
  if (!p.sample.empty()) names.insert(std::string(p.sample));
  if (!p.result.empty()) names.insert(std::string(p.result));
  EXPECT_TRUE(DirectoryHolds(w.dir.path(), names));
  EXPECT_TRUE(w.t->ModesRestored()) << "the terminal's modes after wine's console";
}

INSTANTIATE_TEST_SUITE_P(Programs, WineTerminal, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.program->name) + "_" + std::to_string(info.param.rows) +
                                  "x" + std::to_string(info.param.cols) + (info.param.unix_text ? "_unix_text" : "");
                         });


// Runs that end in an error whose cause is the program's own words (the
// system's differ on Windows): the screens at every wait, Enter at each,
// the status and the line on standard error, which lands on the terminal
// the display has given back.
struct ErrorCase {
  const char* name;
  const char* program;
  const char* input;  // the file's bytes, "in.txt"; null: no argument
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const ErrorCase kErrorCases[] = {
    {"textfix2_OneLine", "textfix2", "one line only\r\n"},
    {"textfix2_NoArgument", "textfix2", nullptr},
    {"wordlink2_TooManyWords", "wordlink2", nullptr},
    {"zerozone_BadSize", "zerozone", "1 1\r\n0\r\n"},
    {"zerozone_Short", "zerozone", "3 3\r\n1 2\r\n"},
    {"tiles_NotABoard", "tiles", "3\r\n3\r\n1 2 3\r\n4 5 6\r\n7 8 8\r\n"},
};

class WineTerminalErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(WineTerminalErrors, ShowTheUnixScreensAndEndAlike) {
  const ErrorCase& c = GetParam();
  Side u, w;
  std::vector<std::string> args;
  std::string input = c.input != nullptr ? c.input : "";
  if (std::string(c.name) == "wordlink2_TooManyWords")
    for (int i = 1; i <= 50; ++i) input += "w" + std::to_string(i) + "\r\n";
  if (!input.empty()) {
    u.dir.Write("in.txt", input);
    w.dir.Write("in.txt", input);
    args.emplace_back("in.txt");
  }
  StartBoth(c.program, args, u, w, 25, 80);
  if (HasFatalFailure()) return;
  for (int n = 1; n <= 4; ++n) {
    // At a wait, or ended: a program on its way out may poll briefly, so a
    // wait is a read that lasts, with nothing drawn meanwhile.
    ASSERT_TRUE(u.t->WaitFor(
        [&] {
          std::size_t bytes = u.t->BytesRead();
          for (int i = 0; i < 8; ++i) {
            if (u.t->Exited()) return true;
            if (!u.t->BlockedOnRead()) return false;
            u.t->Pump(25);
          }
          return u.t->BytesRead() == bytes;
        },
        60000))
        << u.t->Dump();
    if (u.t->Exited()) break;
    EXPECT_TRUE(SameScreens(u, w, 25, 80, "wait " + std::to_string(n)));
    SendBoth(u, w, "\r");
  }
  EXPECT_EQ(w.t->WaitExit(60000), u.t->WaitExit(60000));
  EXPECT_TRUE(SameEnd(u, w, 25, 80));
  EXPECT_TRUE(DirectoryHolds(w.dir.path(), input.empty() ? std::set<std::string>{} : std::set<std::string>{"in.txt"}));
  EXPECT_TRUE(w.t->ModesRestored());
}

INSTANTIATE_TEST_SUITE_P(Errors, WineTerminalErrors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A wait that goes on: the hint on the bottom row after 3 seconds, the
// same on both; a key that a terminal sends as an escape sequence (an
// arrow, Alt with a letter) takes it away and ends the wait as one key.
TEST(WineTerminalWaits, TheHintsAndTheKeysAsOnUnix) {
  const suite::Program& p = *suite::Find("textfix2");
  Side u, w;
  StartBoth(p, u, w, 25, 80);
  ASSERT_TRUE(u.t->WaitFor([&] { return u.t->BlockedOnRead(); }, 60000)) << u.t->Dump();
  ASSERT_TRUE(u.t->WaitFor([&] { return u.t->Row(25).find("Any key goes on") != std::string::npos; }, 20000))
      << u.t->Dump();
  EXPECT_TRUE(SameScreens(u, w, 25, 80, "the hint"));
  SendBoth(u, w, "\x1b[A");
  ASSERT_TRUE(u.t->WaitFor([&] { return u.t->Dump().find("Press ENTER") != std::string::npos; }));
  EXPECT_TRUE(SameScreens(u, w, 25, 80, "the next wait, after an arrow"));
  SendBoth(u, w, "\x1bx");
  EXPECT_EQ(w.t->WaitExit(30000), u.t->WaitExit(30000)) << "Alt-x ends the last wait";
  EXPECT_TRUE(w.t->ModesRestored());
}

// tiles' closing "Press a key...", which only Enter ends: another key
// brings the hint "Enter goes on" 3 seconds later, the same on both.
TEST(WineTerminalWaits, EnterGoesOnAsOnUnix) {
  const suite::Program& p = *suite::Find("tiles");
  Side u, w;
  StartBoth(p, u, w, 25, 80);
  ASSERT_TRUE(u.t->WaitFor([&] { return u.t->BlockedOnRead(); }, 60000)) << u.t->Dump();
  ASSERT_TRUE(SameScreens(u, w, 25, 80, "the closing message"));
  SendBoth(u, w, "x");
  ASSERT_TRUE(u.t->WaitFor([&] { return u.t->Row(25).find("Enter goes on") != std::string::npos; }, 20000))
      << u.t->Dump();
  EXPECT_TRUE(SameScreens(u, w, 25, 80, "the hint"));
  SendBoth(u, w, "\r");
  EXPECT_EQ(w.t->WaitExit(30000), u.t->WaitExit(30000));
  EXPECT_EQ(w.dir.Read("tiles.txt"), u.dir.Read("tiles.txt"));
}

// Ctrl-C during tiles' search (held in its pauses between moves): the run
// ends with STATUS_CONTROL_C_EXIT, of which a Unix parent sees the low
// byte, with no result file and no temporary file, and the terminal's
// modes as before.
TEST(WineTerminalCtrlC, EndsTilesSearchWithNoResult) {
  std::string source = Env("DOSCLASSICS_SOURCE"), build = Env("DOSCLASSICS_WINDOWS_BUILD");
  ASSERT_FALSE(build.empty()) << "DOSCLASSICS_WINDOWS_BUILD names no Windows build";
  TempDir dir;
  dir.Write("board.txt", Slurp(source + "/samples/board.txt"));
  Terminal w(source + "/tools/wine-run.sh", Options(dir.path(), {build + "/bin/tiles.exe", "board.txt"}, 25, 80));
  ASSERT_TRUE(w.WaitFor([&] { return w.Dump().find("pauses") != std::string::npos; }, 60000)) << w.Dump();
  w.Send("\x03");
  EXPECT_EQ(w.WaitExit(30000), 0xC000013A & 0xFF);
  EXPECT_FALSE(dir.Exists("tiles.txt"));
  EXPECT_TRUE(DirectoryHolds(dir.path(), {"board.txt"}));
  EXPECT_TRUE(w.ModesRestored());
}

}  // namespace
