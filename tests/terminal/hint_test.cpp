// A key wait that goes on without a key says which key ends it, on the
// bottom row in the status bar's colours, until the key: "Any key goes on"
// where the screen shows no prompt of the program's own, "Enter goes on"
// where the wait needs Enter and another key was typed. A wait with its own
// prompt shows nothing, a quick key leaves the screen as the program drew
// it, and the last screen never holds the hint.
//
// The waits are held by construction: nothing presses a key. Every
// program of a test runs at once, so that their waits of some seconds
// overlap.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conio.h"
#include "programs.h"
#include "pty_terminal.h"
#include "stdstream.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

constexpr int kBoundMs = 20'000;  // far longer than any wait for a hint

const char kAnyKey[] = "Any key goes on";
const char kEnter[] = "Enter goes on";

// The bottom row's 79 columns as a hint draws them: blanks, then the text
// right-aligned, all black on light grey.
bool ShowsHint(const Terminal& t, const std::string& hint) {
  if (t.Text(25, 1, 79) != std::string(79 - hint.size(), ' ') + hint) return false;
  for (int col = 1; col <= 79; col++)
    if (t.At(25, col).fg != AnsiOf(BLACK) || t.At(25, col).bg != AnsiOf(LIGHTGRAY)) return false;
  return true;
}

bool HoldsAHint(const std::string& text) { return text.find("goes on") != std::string::npos; }

// Pumps every terminal until each one's condition holds.
bool AllWaitFor(const std::vector<Terminal*>& ts, const std::function<bool(const Terminal&)>& pred,
                int timeout_ms = kBoundMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    bool all = true;
    for (Terminal* t : ts) {
      t->Pump(5);
      all = all && pred(*t);
    }
    if (all) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

struct Framed {
  const char* program;
  const char* input;
  std::string bar;   // row 25 as the program drew it
  const char* key;   // pressed at the first wait: one whole key, whatever its bytes
};

const Framed kFramed[] = {
    {"wordlink2", "ab\nbc\ncd", std::string(80, ' '), "x"},
    {"textfix2", "kitten\nsitting\n",
     "      String Processor. Needs DOS mode with cyrillic symbols for normal working ", "я"},
    {"textfix", "kitten\nsitting\n",
     std::string(28, ' ') + "String Processor. Needs DOS mode for normal working ", "\x1b[A"},
};

bool Shows(const Terminal& t, const std::string& text) { return t.Dump().find(text) != std::string::npos; }

// The closing line before the first wait: the note on the result file.
std::string Note(const Framed& f) { return std::string(suite::Named(f.program).result) + "!"; }

// After the note on the result file the first wait has no prompt: the hint
// comes, the key takes it away at once, and the closing message's wait,
// which has its own prompt, shows none however long it lasts.
TEST(WaitHint, AWaitWithoutAPromptSaysAnyKeyGoesOnUntilTheKey) {
  std::vector<std::unique_ptr<TempDir>> dirs;
  std::vector<std::unique_ptr<Terminal>> owned;
  std::vector<Terminal*> ts;
  for (const Framed& f : kFramed) {
    dirs.push_back(std::make_unique<TempDir>());
    dirs.back()->Write("in.txt", f.input);
    TerminalOptions options{.args = {"in.txt"}, .dir = dirs.back()->path()};
    owned.push_back(std::make_unique<Terminal>(f.program, options));
    ts.push_back(owned.back().get());
  }
  ASSERT_TRUE(AllWaitFor(ts, [](const Terminal& t) { return ShowsHint(t, kAnyKey); })) << ts[0]->Dump();
  for (std::size_t i = 0; i < ts.size(); i++) {
    SCOPED_TRACE(kFramed[i].program);
    Terminal& t = *ts[i];
    EXPECT_TRUE(Shows(t, Note(kFramed[i]))) << t.Dump();
    ASSERT_TRUE(t.Press(kFramed[i].key, [&] { return Shows(t, "Press ENTER..."); })) << t.Dump();
    EXPECT_EQ(t.Row(25), kFramed[i].bar) << "the hint is gone with the key\n" << t.Dump();
  }
  // Past the hint's time at the closing message: nothing added.
  auto since = std::chrono::steady_clock::now();
  AllWaitFor(ts, [&](const Terminal&) {
    return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(dos::kHintAfterMs + 1000);
  });
  for (std::size_t i = 0; i < ts.size(); i++) {
    SCOPED_TRACE(kFramed[i].program);
    Terminal& t = *ts[i];
    EXPECT_EQ(t.Row(25), kFramed[i].bar) << t.Dump();
    EXPECT_FALSE(t.Exited()) << "the first key counted once";
    ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
    EXPECT_EQ(t.WaitExit(), 0);
    EXPECT_TRUE(t.ModesRestored());
  }
}

// A quick key: the screen stays as the program drew it, and the hint was
// never sent. The key goes within a second of the wait's drawing, as long
// as the test itself was never held up for a second meanwhile (on a
// machine that busy the bytes are not looked at). wordlink2's bottom row
// is blank, so a hint there would be sent whole.
TEST(WaitHint, AQuickKeySeesTheScreenUnchanged) {
  TempDir dir;
  dir.Write("in.txt", kFramed[0].input);
  Terminal t("wordlink2", {.args = {"in.txt"}, .dir = dir.path()});
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now(), last = start;
  bool prompt = true;  // no pause of a second in the test's own loop
  while (!(t.BlockedOnRead() && Shows(t, Note(kFramed[0])))) {
    ASSERT_LT(Clock::now() - start, std::chrono::milliseconds(kBoundMs)) << t.Dump();
    t.Pump(5);
    prompt = prompt && Clock::now() - last < std::chrono::seconds(1);
    last = Clock::now();
  }
  t.Send("x");
  prompt = prompt && Clock::now() - last < std::chrono::seconds(1);
  ASSERT_TRUE(t.WaitFor([&] { return Shows(t, "Press ENTER..."); })) << t.Dump();
  EXPECT_EQ(t.Row(25), kFramed[0].bar) << t.Dump();
  if (prompt) {
    EXPECT_FALSE(HoldsAHint(t.Output())) << "a hint before its time\n" << Hex(t.Output());
  }
  ASSERT_TRUE(t.Press("\r", [&] { return t.Exited(); })) << t.Dump();
  EXPECT_EQ(t.WaitExit(), 0);
}

// tiles' closing message says "Press a key..." and waits for Enter: no
// hint while the prompt holds; a typed x is echoed and the hint says that
// Enter goes on. The last screen, left in the shell's screen as text or
// left in place where there is no alternate screen, never holds it.
TEST(WaitHint, AWaitForEnterSaysSoAfterAnotherKey) {
  TempDir dir;
  dir.Write("board.txt", "3 3\n1 2 3\n4 5 6\n7 0 8\n");
  std::vector<std::unique_ptr<Terminal>> owned;
  std::vector<Terminal*> ts;
  for (const char* term : {"xterm-256color", "linux"}) {
    TerminalOptions options{.args = {"board.txt"}, .dir = dir.path(), .term = term};
    owned.push_back(std::make_unique<Terminal>("tiles", options));
    ts.push_back(owned.back().get());
  }
  // The first waits past the hint's time with its prompt alone; the second
  // gets the x at once.
  ASSERT_TRUE(AllWaitFor(ts, [](const Terminal& t) {
    return t.BlockedOnRead() && t.Text(7, 1, 15) == " Press a key...";
  })) << ts[0]->Dump();
  ts[1]->Send("x");
  auto since = std::chrono::steady_clock::now();
  AllWaitFor(ts, [&](const Terminal&) {
    return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(dos::kHintAfterMs + 1000);
  });
  EXPECT_EQ(ts[0]->Row(25), std::string(80, ' ')) << "the prompt says enough\n" << ts[0]->Dump();
  ts[0]->Send("x");
  ASSERT_TRUE(AllWaitFor(ts, [](const Terminal& t) { return ShowsHint(t, kEnter); }))
      << ts[0]->Dump() << ts[1]->Dump();
  for (Terminal* t : ts) {
    EXPECT_EQ(t->Text(7, 1, 16), " Press a key...x") << "the x echoed\n" << t->Dump();
    EXPECT_FALSE(t->Exited());
    // Another key takes the hint away with its echo.
    ASSERT_TRUE(t->Press("y", [&] { return t->Text(7, 1, 17) == " Press a key...xy"; })) << t->Dump();
    EXPECT_EQ(t->Row(25), std::string(80, ' ')) << t->Dump();
    ASSERT_TRUE(t->Press("\r", [&] { return t->Exited(); })) << t->Dump();
    EXPECT_EQ(t->WaitExit(), 0);
    EXPECT_FALSE(HoldsAHint(t->Dump())) << "the last screen\n" << t->Dump();
    EXPECT_EQ(t->Text(7, 1, 17), " Press a key...xy") << t->Dump();
    EXPECT_TRUE(t->ModesRestored());
  }
}

}  // namespace
