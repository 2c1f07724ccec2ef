// A long run of a drawing program on a terminal: a resize keeps it going.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "pty_terminal.h"
#include "temp_dir.h"

namespace {

TEST(LongRuns, AResizeDuringARunKeepsItGoingAndRedraws) {
  TempDir dir;
  // Twenty words of 126 letters that never overlap make 1096417280 passes
  // of lines 2520 characters long, far longer than the test.
  std::string list;
  for (char c = 'a'; c < 'a' + 20; c++) list += std::string(list.empty() ? "" : "\n") + std::string(126, c);
  dir.Write("in.txt", list);
  Terminal t("wordlink2", {.args = {"in.txt"}, .dir = dir.path()});
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find_first_not_of(' ') != std::string::npos; }))
      << t.Dump();
  t.Resize(20, 60);
  std::size_t before = t.BytesRead();
  ASSERT_TRUE(t.WaitFor([&] {
    return t.BytesRead() > before + 4096 && t.Row(20).find_first_not_of(' ') != std::string::npos;
  })) << "still writing, down to the new bottom row\n" << t.Dump();
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find_first_not_of(' ') != std::string::npos; }))
      << "the bottom rows are drawn again\n" << t.Dump();
  t.Kill(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);
  EXPECT_TRUE(t.ModesRestored());
}

}  // namespace
