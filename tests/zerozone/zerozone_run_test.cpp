// The built program run as a user runs it, in a directory of its own that
// already holds an older "zerozone.txt".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cp866.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

const std::string kTitle = "\n Подсчет числа областей, состоящих из нулей"_866;
const std::string kDone = "\n See the ZEROZONE.TXT";
const std::string kOlder = "an older result\r\n";

// "zerozone.txt" for the matrix rows (as written, CR LF included) and the count.
std::string Result(const std::string& rows, int count) {
  return rows + "\r\n " + std::to_string(count) + " областей, состоящих из нулей"_866;
}

// A Rows x Cols matrix whose item at (i, j) is v(i, j): the input file's
// text and the rows "zerozone.txt" shows for it.
struct Matrix {
  std::string file, rows;
};
template <class Item>
Matrix Make(int r, int c, Item v) {
  Matrix m{std::to_string(r) + " " + std::to_string(c) + "\n", ""};
  for (int i = 0; i < r; i++) {
    for (int j = 0; j < c; j++) {
      std::string item = std::to_string(v(i, j));
      m.file += item + (j + 1 < c ? " " : "\n");
      m.rows += item + " ";
    }
    m.rows += "\r\n";
  }
  return m;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string input;                  // in.txt
  int status;
  std::string shown;                  // the console after the title
  std::optional<std::string> result;  // none: the older file is left as it was
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  dir.Write("zerozone.txt", kOlder);
  dir.Write("in.txt", c.input);
  RunResult r = RunProgram("zerozone", {.args = c.args, .dir = dir.path()});
  EXPECT_EQ(r.status, c.status) << "signal " << r.signal;
  EXPECT_EQ(r.out, kTitle + c.shown) << Hex(r.out) << "\n" << Hex(kTitle + c.shown);
  std::string want = c.result.value_or(kOlder), got = dir.Read("zerozone.txt");
  EXPECT_EQ(got, want) << Hex(got) << "\n" << Hex(want);
  // An error end leaves one line on standard error (the hard inputs check its words).
  EXPECT_EQ(r.err.empty(), c.status == 0) << r.err;
  EXPECT_TRUE(r.err.empty() || (r.err.starts_with(std::string("zerozone") + ": ") && r.err.find('\n') == r.err.size() - 1)) << r.err;
}

TEST(ZerozoneRun, CountsRegionsAndWritesTheResult) {
  const std::vector<std::string> in = {"in.txt"};
  Matrix wide = Make(2, 100, [](int, int j) { return j % 3 == 0 ? 0 : 1; });
  Matrix tall = Make(100, 2, [](int i, int) { return i == 99 ? 0 : 5; });
  Matrix grid = Make(100, 100, [](int i, int j) { return i % 2 == 0 && j % 2 == 0 ? 0 : -1; });
  const Case cases[] = {
      {"2 x 2, no zeros, a negative item", in, "2 2 1 -2 3 4", 0, kDone,
       Result("1 -2 \r\n3 4 \r\n", 0)},
      {"2 rows of 100", in, wide.file, 0, kDone, Result(wide.rows, 34)},
      {"100 rows of 2", in, tall.file, 0, kDone, Result(tall.rows, 1)},
      {"100 x 100, 2500 single zeros", in, grid.file, 0, kDone, Result(grid.rows, 2500)},
      {"arms that meet below their tops", in, "3 3\n0 1 0\n0 1 0\n0 0 0\n", 0, kDone,
       Result("0 1 0 \r\n0 1 0 \r\n0 0 0 \r\n", 1)},
      {"3 rows of 2 ones", in, "3 2 1 1 1 1 1 1", 0, kDone,
       Result("1 1 \r\n1 1 \r\n1 1 \r\n", 0)},
      {"2 rows of 3 ones", in, "2 3 1 1 1 1 1 1", 0, kDone, Result("1 1 1 \r\n1 1 1 \r\n", 0)},
      {"diagonal contact down", in, "2 2 0 1 1 0", 0, kDone, Result("0 1 \r\n1 0 \r\n", 1)},
      {"diagonal contact up", in, "2 2 1 0 0 1", 0, kDone, Result("1 0 \r\n0 1 \r\n", 1)},
      {"one item a line, words after the last", in, "2\r\n2\r\n0\r\n0\r\n\t+0\r\n-0 the end\r\n",
       0, kDone, Result("0 0 \r\n0 0 \r\n", 1)},

      {"1 row", in, "1 2 0 0", 5, Shown("Bad matrix size in this file"), {}},
      {"1 column", in, "2 1 0 0", 5, Shown("Bad matrix size in this file"), {}},
      {"101 rows", in, "101 2", 5, Shown("Bad matrix size in this file"), {}},
      {"101 columns", in, "2 101", 5, Shown("Bad matrix size in this file"), {}},
      {"a size beyond 16 bits", in, "65538 2 0 0 0 0", 5, Shown("Bad matrix size in this file"),
       {}},
      {"an empty file", in, "", 5, Shown("Bad matrix size in this file"), {}},
      {"a short file", in, "2 2 0 1 0", 3, Shown("Read error"), {}},
      {"a word among the items", in, "2 2 0 one 0 1", 3, Shown("Read error"), {}},
      {"an item beyond 16 bits", in, "2 2 0 1 32768 1", 3, Shown("Read error"), {}},

      {"no argument", {}, "", 1, Shown("Get me a filename as parameter"), {}},
      {"two arguments", {"in.txt", "in.txt"}, "2 2 0 0 0 0", 1,
       Shown("Get me a filename as parameter"), {}},
      {"a missing file", {"missing.txt"}, "", 2, Shown("Can't open this file"), {}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
