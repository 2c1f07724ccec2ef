// On a terminal smaller than 80 x 25 the screen is shown through a viewport
// that keeps the cursor in view and shows the most rows holding text: the
// prompt at every wait, and on 80 x 24 a framed program's status bar.
#include <gtest/gtest.h>

#include <string>

#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

struct Small {
  const char* program;
  const char* input;
  int rows, cols;
  const char* note;    // shown at the first wait
  const char* status;  // the status bar's start, or nullptr: not in view
};

const char kWords[] = "ab\nbc\ncd\nde\nef";
const char kPair[] = "abcdef\nfedcba\n";
const char kStatus[] = "String Processor. Needs DOS mode";

const Small kSmall[] = {
    {"wordlink2", kWords, 24, 80, "Результаты в файле wordlink.txt!", nullptr},
    {"wordlink2", kWords, 20, 60, "Результаты в файле wordlink.txt!", nullptr},
    {"textfix2", kPair, 24, 80, " Результаты в файле", kStatus},
    {"textfix", kPair, 24, 80, " Результаты в файле", kStatus},
    {"textfix2", kPair, 20, 60, " Результаты в файле", nullptr},
    {"textfix", kPair, 20, 60, " Результаты в файле", nullptr},
};

bool Shows(const Terminal& t, const char* text) { return t.Dump().find(text) != std::string::npos; }

TEST(Viewport, ThePromptAndTheStatusBarAreInViewAtEveryWait) {
  for (const Small& s : kSmall) {
    SCOPED_TRACE(std::string(s.program) + " at " + std::to_string(s.cols) + "x" +
                 std::to_string(s.rows));
    TempDir dir;
    dir.Write("in.txt", s.input);
    Terminal t(s.program, {.args = {"in.txt"}, .dir = dir.path(), .rows = s.rows, .cols = s.cols});
    ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && Shows(t, s.note); })) << t.Dump();
    EXPECT_TRUE(s.status == nullptr || t.Row(s.rows).find(s.status) != std::string::npos)
        << t.Dump();
    ASSERT_TRUE(t.Press("x", [&] { return Shows(t, "Press ENTER..."); })) << t.Dump();
    EXPECT_TRUE(Shows(t, " Returned: 0:")) << t.Dump();
    EXPECT_TRUE(s.status == nullptr || t.Row(s.rows).find(s.status) != std::string::npos)
        << t.Dump();
    ASSERT_TRUE(t.Press("y", [&] { return t.Exited(); })) << t.Dump();
    EXPECT_EQ(t.WaitExit(), 0);
  }
}

// Growing the terminal back to 80 x 25 shows the whole screen in place.
TEST(Viewport, AtFullSizeTheWholeScreenInPlace) {
  TempDir dir;
  dir.Write("in.txt", kPair);
  Terminal t("textfix2", {.args = {"in.txt"}, .dir = dir.path(), .rows = 24});
  // Row 3 of the screen on the terminal's row 2.
  ASSERT_TRUE(t.WaitFor([&] { return t.BlockedOnRead() && t.Text(2, 3, 6) == "abcdef"; }))
      << t.Dump();
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Text(3, 3, 6) == "abcdef" && t.Row(25).find(kStatus) != std::string::npos;
  })) << t.Dump();
}

}  // namespace
