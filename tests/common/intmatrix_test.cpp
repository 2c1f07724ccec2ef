#include "intmatrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "settings.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

// The table of a program that links these routines; only the texts of the
// codes the reader raises matter here.
const Message Msg[] = {{"OK"}, {"one"}, {"two"}, {"Read error"}, {"four"}, {"Bad matrix size in this file"},
                       {"six"}};

// The stride is wider than most blocks read, so rows must start by it: a 2 x 2 block lands at flat
// offsets 0, 1, 5 and 6.
constexpr std::int16_t kRows = 4, kStride = 5;
// No item in the reading tests has this value, so a cell that still holds it was not written.
constexpr std::int16_t kUntouched = 77;

class IntMatrix : public ::testing::Test {
 protected:
  TempDir dir;
  std::int16_t a[kRows][kStride];
  std::int16_t Rows = -1, Cols = -1;

  void SetUp() override {
    UseSettings({.Msg = Msg});
    for (auto& row : a)
      for (auto& v : row) v = kUntouched;
  }
  void Read(const std::string& text, std::int16_t MinSize, std::int16_t MaxSize) {
    dir.Write("in.txt", text);
    dos::FILE* f = dos::fopen(dir.Path("in.txt").c_str(), "rt");
    ASSERT_NE(f, nullptr);
    ReadMatrix(f, &a[0][0], kStride, Rows, Cols, MinSize, MaxSize);
    dos::fclose(f);
  }
  // For a run that ends the process: standard input empty (the pause
  // returns at once), standard output into a file the test reads after.
  void RedirectStdio() {
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(dir.Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
  }
  std::string Written(void (*print)(dos::FILE*, const std::int16_t*)) {
    dos::FILE* f = dos::fopen(dir.Path("out.txt").c_str(), "wt");
    print(f, &a[0][0]);
    EXPECT_EQ(dos::fclose(f), 0);
    return dir.Read("out.txt");
  }
};

TEST_F(IntMatrix, ReadsTheBlockItsSizesGiveAndNothingElse) {
  struct Case {
    std::string text;
    std::int16_t min, max, rows, cols;
    std::vector<std::int16_t> items;  // row by row
  } cases[] = {
      {"2 2 1 -2 3 4", 2, 4, 2, 2, {1, -2, 3, 4}},
      {"2\r\n2\r\n1\r\n-2\r\n3\r\n4\r\n", 2, 4, 2, 2, {1, -2, 3, 4}},
      {"\t2 3\n+1 2 3\n\n4 5 6 and then words", 2, 5, 2, 3, {1, 2, 3, 4, 5, 6}},
      {"4 5 32767 -32768 0 -0 +00012 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", 2, 5, 4, 5,
       {32767, -32768, 0, 0, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"3 3 1 2 3 4 5 6 7 8 0", 3, 3, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}},
      {"2 2 1 2 3 4\x1A garbage after the end of the data", 2, 2, 2, 2, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp once per test, so each case refills the array; otherwise the 4 x 5
    // block would still show in the last row of the 3 x 3 case after it.
    SetUp();
    Read(c.text, c.min, c.max);
    EXPECT_EQ(Rows, c.rows) << c.text;
    EXPECT_EQ(Cols, c.cols) << c.text;
    for (int i = 0; i < kRows; i++)
      for (int j = 0; j < kStride; j++) {
        bool inside = i < c.rows && j < c.cols;
        // Expected items are packed by the case's own columns, not by the stride: in the 2 x 3
        // case a[1][0] is items[3].
        EXPECT_EQ(a[i][j], inside ? c.items[i * c.cols + j] : kUntouched)
            << c.text << " at " << i << "," << j;
      }
  }
}

TEST_F(IntMatrix, RefusesBadSizesAndDamagedItemsThroughError) {
  const std::string bad_size = "\n Bad matrix size in this file!\n Press a key...";
  const std::string read_error = "\n Read error!\n Press a key...";
  // The status is the code raised: 5 for refused sizes, 3 for an item that is missing, malformed
  // or beyond 16 bits. In the last case Ctrl-Z ends the text, so the 4 behind it is never an item.
  struct Case {
    std::string text;
    std::int16_t min, max;
    int status;
  } cases[] = {
      {"", 2, 4, 5},
      {"2", 2, 4, 5},
      {"x 2 1 2 3 4", 2, 4, 5},
      {"2 x 1 2 3 4", 2, 4, 5},
      {"1 2 1 2", 2, 4, 5},
      {"2 1 1 2", 2, 4, 5},
      {"5 2 1 2 3 4 5 6 7 8 9 10", 2, 4, 5},
      {"2 5 1 2 3 4 5 6 7 8 9 10", 2, 4, 5},
      // 65538 and -65534 are 2 once cut to 16 bits: still refused.
      {"65538 2 1 2 3 4", 2, 4, 5},
      {"2 -65534 1 2 3 4", 2, 4, 5},
      {"3 4 1 2 3 4 5 6 7 8 9 10 11 12", 3, 3, 5},
      {"2 2 1 2 3 4", 3, 3, 5},
      {"2 2 1 2 3", 2, 4, 3},
      {"2 2 1 two 3 4", 2, 4, 3},
      {"2 2 1 2 3 -", 2, 4, 3},
      {"2 2 1 32768 3 4", 2, 4, 3},
      {"2 2 1 -32769 3 4", 2, 4, 3},
      {"2 2 1 2 3\x1A 4", 2, 4, 3},
  };
  for (const Case& c : cases) {
    // Read has to end the child: a normal return fails the check. The empty pattern accepts any
    // standard error text.
    EXPECT_EXIT(
        {
          RedirectStdio();
          Read(c.text, c.min, c.max);
        },
        ::testing::ExitedWithCode(c.status), "")
        << Hex(c.text);
    EXPECT_EQ(dir.Read("stdout"), c.status == 5 ? bad_size : read_error) << Hex(c.text);
  }
}

TEST_F(IntMatrix, ErrorShowsTheMessageAndEndsWithItsCode) {
  // The parent sees only the low 8 bits of an exit status, so code -1 arrives as 255.
  struct Case {
    std::int16_t code;
    int status;
    std::string shown;
  } cases[] = {
      {0, 0, "\n OK!\n Press a key..."},
      {6, 6, "\n six!\n Press a key..."},
      // Codes the table has no entry for.
      {7, 7, "\n Unknown error!\n Press a key..."},
      {-1, 255, "\n Unknown error!\n Press a key..."},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          RedirectStdio();
          Error(c.code);
        },
        ::testing::ExitedWithCode(c.status), "")
        << c.code;
    EXPECT_EQ(dir.Read("stdout"), c.shown) << c.code;
  }
}

TEST_F(IntMatrix, WritesEachItemWithOneBlankAndEachRowAsALine) {
  a[0][0] = 1, a[0][1] = -2, a[1][0] = 3, a[1][1] = 4;
  EXPECT_EQ(Written([](dos::FILE* f, const std::int16_t* m) { PrintMatrix(f, m, kStride, 2, 2); }),
            "1 -2 \r\n3 4 \r\n");
  // The third column of the first two rows was never assigned, so the marker 77 is expected there.
  a[2][0] = -32768, a[2][1] = 32767, a[2][2] = 0;
  std::string want = "1 -2 77 \r\n3 4 77 \r\n-32768 32767 0 \r\n";
  EXPECT_EQ(Written([](dos::FILE* f, const std::int16_t* m) { PrintMatrix(f, m, kStride, 3, 3); }),
            want);
}

// The largest matrix, whose text fills the writer's block many times, in
// items of every width, against fprintf's "%d " for each item and a line
// feed for each row.
TEST_F(IntMatrix, WritesALargeMatrixAsFprintfWould) {
  // Static, so that the lambda below can use it without a capture, which a plain function pointer
  // would not allow.
  static std::int16_t big[100][100];
  std::string want;
  char item[16];
  for (int i = 0; i < 100; i++) {
    for (int j = 0; j < 100; j++) {
      int v = (i * 7919 + j * 104729) % 65536 - 32768;
      // The column picks the width, and % keeps the sign: row 0 starts with -68 (from -32768),
      // 6425 and -19918.
      big[i][j] = static_cast<std::int16_t>(j % 3 == 0 ? v % 100 : j % 3 == 1 ? v % 10000 : v);
      std::snprintf(item, sizeof item, "%d ", big[i][j]);
      want += item;
    }
    want += "\r\n";
  }
  EXPECT_EQ(Written([](dos::FILE* f, const std::int16_t*) { PrintMatrix(f, &big[0][0], 100, 100, 100); }), want);
}

}  // namespace
