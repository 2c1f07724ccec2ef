// A long run of a drawing program on a terminal: a resize keeps it going.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

TEST(LongRuns, AResizeDuringARunKeepsItGoingAndRedraws) {
  TempDir dir;
  // Twelve words make 479001600 passes, far longer than the test.
  dir.Write("in.txt", "ab\nbc\ncd\nde\nef\nfg\ngh\nhi\nij\njk\nkl\nlm");
  Terminal t("wordlink2", {.args = {"in.txt"}, .dir = dir.path()});
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find_first_not_of(' ') != std::string::npos; }))
      << t.Dump();
  t.Resize(20, 60);
  std::size_t before = t.BytesRead();
  ASSERT_TRUE(t.WaitFor([&] { return t.BytesRead() > before + 4096; })) << "still writing";
  EXPECT_NE(t.Row(20).find_first_not_of(' '), std::string::npos) << t.Dump();
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find_first_not_of(' ') != std::string::npos; }))
      << "the bottom rows are drawn again\n" << t.Dump();
  t.Kill(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);
  EXPECT_TRUE(t.ModesRestored());
}

}  // namespace
