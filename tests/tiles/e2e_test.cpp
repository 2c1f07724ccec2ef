// tiles run as a user runs it, with standard output a pipe: the transcript
// is every board shown, one after the other, then the closing lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "reference/tiles_display.h"
#include "run_program.h"
#include "temp_dir.h"
#include "transcript.h"

namespace {

// Opens with the exclamation mark that ends the message before it, so kSolved closes as " OK!" and
// the prompt follows on a line of its own.
const std::string kPrompt = "!\n Press a key...";
const std::string kSolved = "\n See the TILES.TXT\n OK" + kPrompt;
const std::string kNoSolution =
    "\n There is no solution for this search deep; Increase SIZE in program!" + kPrompt;
const std::string kNotGame = "\n This file does not contain a game matrix" + kPrompt;
const std::string kBadSize = "\n Bad matrix size in this file" + kPrompt;
const std::string kReadError = "\n Read error" + kPrompt;
const std::string kCantOpen = "\n Can't open this file" + kPrompt;
const std::string kNoName = "\n Get me a filename as parameter" + kPrompt;

// A result file left by an earlier run: a run that fails must not touch it.
const std::string kOldResult = "old result\r\n";

// The report of a solved board: the goal board, then one line per move.
std::string Report(const std::vector<int>& tiles) {
  std::string s = "1 2 3 \r\n4 5 6 \r\n7 8 0 \r\n";
  // The line end comes before each move, not after it. The board's last row already ends in one,
  // so a blank line separates the two parts, and the last move has no line end behind it.
  for (int t : tiles) s += "\r\n " + std::to_string(t);
  return s;
}

// Splits the transcript into the boards shown (each as its nine cells,
// "123456780") and what follows them.
struct Transcript {
  std::vector<std::string> boards;
  std::string tail;
  bool well_formed = true;
};

// Tells a board from the closing lines by the first bytes: each board row is preceded by "\r\n",
// while the closing messages start with a bare "\n". A board takes 24 bytes, three rows of a line
// end and three digit-and-space pairs. The check in the outer loop consumes nothing; the row loop
// checks the same two bytes again and steps over them.
Transcript Parse(const std::string& out) {
  Transcript t;
  std::size_t p = 0;
  while (out.compare(p, 2, "\r\n") == 0) {
    std::string cells;
    for (int row = 0; row < 3; row++) {
      if (out.compare(p, 2, "\r\n") != 0) {
        t.well_formed = false;
        break;
      }
      p += 2;
      for (int col = 0; col < 3; col++) {
        // Both bytes of the pair must exist before either is read. This also keeps p from passing
        // the end of the text, where compare and substr would throw.
        if (p + 1 >= out.size() || out[p] < '0' || out[p] > '8' || out[p + 1] != ' ') {
          t.well_formed = false;
          break;
        }
        cells += out[p];
        p += 2;
      }
    }
    // A broken board is dropped, and the tail then starts near the byte that did not fit.
    if (!t.well_formed) break;
    t.boards.push_back(cells);
  }
  t.tail = out.substr(p);
  return t;
}

// True when b follows from a by sliding one tile into the empty cell.
bool OneSlide(const std::string& a, const std::string& b) {
  std::size_t ea = a.find('0'), eb = b.find('0');
  if (ea == std::string::npos || eb == std::string::npos) return false;
  int ra = ea / 3, ca = ea % 3, rb = eb / 3, cb = eb % 3;
  // Row and column distances must add up to 1, so neighbours in the string that lie on different
  // rows do not count: cells 2 and 3 are row 0, column 2 and row 1, column 0, a distance of 3.
  if (std::abs(ra - rb) + std::abs(ca - cb) != 1) return false;
  std::string swapped = a;
  // Doing the slide on a copy and comparing all nine cells also catches a board where some other
  // tile changed.
  std::swap(swapped[ea], swapped[eb]);
  return swapped == b;
}

struct Case {
  const char* name;
  std::optional<std::string> board;  // board.txt; none: no such file
  std::vector<std::string> args = {"board.txt"};
  int status = 0;
  std::string tail;    // the transcript after the boards
  int displays = 0;    // boards shown
  std::string result;  // tiles.txt afterwards; "" for the old one untouched
  std::string last;    // the last board shown, when any
};

// GoogleTest finds this by argument-dependent lookup and shows the case by name; without it a
// failure would print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Board(const std::string& cells) {
  std::string s = "3 3\n";
  // substr gives a string, so the separator is appended; adding a literal to a single char would
  // be pointer arithmetic. "123456708" becomes the size line, then "1 2 3", "4 5 6" and "7 0 8".
  for (std::size_t k = 0; k < cells.size(); k++) s += cells.substr(k, 1) + (k % 3 == 2 ? "\n" : " ");
  return s;
}

// Built from the messages, Report and Board during static initialization, so the message strings
// must stay defined above it. In the first case the start and the 19 reported moves account for 20
// of the 48 displays; the other 28 come from slides the report leaves out. A count of 1 means that
// only the starting board was shown.
const Case kCases[] = {
    {.name = "OneMoveFromTheGoal",
     .board = Board("123456708"),
     .tail = kSolved,
     .displays = 48,
     .result = Report({7, 4, 5, 2, 3, 6, 2, 3, 6, 2, 3, 6, 2, 3, 6, 5, 4, 7, 8}),
     .last = "123456780"},
    {.name = "TheGoalItselfIsSolvedByMoving",
     .board = "3 3 1 2 3 4 5 6 7 8 0",
     .tail = kSolved,
     .displays = 49,
     .result = Report({8, 7, 4, 5, 2, 3, 6, 2, 3, 6, 2, 3, 6, 2, 3, 6, 5, 4, 7, 8}),
     .last = "123456780"},
    {.name = "SignsAndLineBreaksMeanNothing",
     .board = "3\r\n3\r\n+1 2\t3 4 5\r\n6 7 0 +8\x1a garbage",
     .tail = kSolved,
     .displays = 48,
     .result = Report({7, 4, 5, 2, 3, 6, 2, 3, 6, 2, 3, 6, 2, 3, 6, 5, 4, 7, 8}),
     .last = "123456780"},
    {.name = "TileOneMayNotMoveRightFirst",
     .board = Board("234105678"),
     .status = 6,
     .tail = kNoSolution,
     .displays = 1,
     .last = "234105678"},
    {.name = "TileOneMayNotMoveDownFirst",
     .board = Board("134026578"),
     .status = 6,
     .tail = kNoSolution,
     .displays = 1,
     .last = "134026578"},
    {.name = "UnsolvableSearchesTheWholeTree",
     .board = Board("123456870"),
     .status = 6,
     .tail = kNoSolution,
     .displays = 87067,
     .last = "123456870"},
    {.name = "ThreeByFour", .board = "3 4 1 2 3 4 5 6 7 8 0 0 0 0", .status = 5, .tail = kBadSize},
    {.name = "TwoByTwo", .board = "2 2 1 2 3 0", .status = 5, .tail = kBadSize},
    {.name = "FourByThree", .board = "4 3 1 2 3 4 5 6 7 8 0 0 0 0", .status = 5, .tail = kBadSize},
    {.name = "NoSizes", .board = "", .status = 5, .tail = kBadSize},
    {.name = "TwoZeros", .board = Board("123450780"), .status = 4, .tail = kNotGame},
    {.name = "Nine", .board = Board("123456790"), .status = 4, .tail = kNotGame},
    {.name = "MinusOne", .board = "3 3 1 2 3 4 5 6 7 -1 0", .status = 4, .tail = kNotGame},
    {.name = "NoEmptyCell", .board = Board("123456781"), .status = 4, .tail = kNotGame},
    {.name = "RepeatedTile", .board = Board("123455708"), .status = 4, .tail = kNotGame},
    {.name = "ShortFile", .board = "3 3 1 2 3 4 5 6 7 0", .status = 3, .tail = kReadError},
    {.name = "WordAmongTheItems", .board = "3 3 1 2 3 4 five 6 7 0 8", .status = 3, .tail = kReadError},
    {.name = "ItemBeyondSixteenBits", .board = "3 3 1 2 3 4 5 6 7 0 65544", .status = 3, .tail = kReadError},
    {.name = "MissingFile", .board = std::nullopt, .status = 2, .tail = kCantOpen},
    {.name = "NoArgument", .board = Board("123456708"), .args = {}, .status = 1, .tail = kNoName},
    {.name = "TwoArguments",
     .board = Board("123456708"),
     .args = {"board.txt", "board.txt"},
     .status = 1,
     .tail = kNoName},
};

class TilesRun : public testing::TestWithParam<Case> {};

TEST_P(TilesRun, StatusTranscriptAndResult) {
  const Case& c = GetParam();
  TempDir dir;
  if (c.board) dir.Write("board.txt", *c.board);
  dir.Write("tiles.txt", kOldResult);
  RunResult r = RunProgram("tiles", {.args = c.args, .dir = dir.path()});
  // A run cut short would leave a partial transcript, so nothing after this is checked.
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status) << r.err;

  Transcript t = Parse(r.out);
  ASSERT_TRUE(t.well_formed) << Hex(r.out.substr(0, 200));
  EXPECT_EQ(t.tail, c.tail) << Hex(t.tail) << "\nexpected " << Hex(c.tail);
  if (c.displays >= 0) {
    EXPECT_EQ(t.boards.size(), static_cast<std::size_t>(c.displays));
  }
  if (!t.boards.empty()) {
    std::string start;
    // The expected start comes from the input text itself: digits 0 to 8 are kept, signs, blanks
    // and letters skipped, and the two leading size digits dropped below. "3 3 1 2 ..." gives
    // "3312...", then "12...".
    for (char ch : *c.board) {
      if (ch >= '0' && ch <= '8') start += ch;
    }
    EXPECT_EQ(t.boards.front(), start.substr(2)) << "the starting board is shown first";
    EXPECT_EQ(t.boards.back(), c.last);
    // Stops at the first bad pair; the longest case has 87066 pairs to compare.
    for (std::size_t k = 1; k < t.boards.size(); k++)
      ASSERT_TRUE(OneSlide(t.boards[k - 1], t.boards[k]))
          << "display " << k << ": " << t.boards[k - 1] << " -> " << t.boards[k];
  }

  // An empty result stands for the old file, which must still hold its bytes after a failed run.
  std::string expected = c.result.empty() ? kOldResult : c.result;
  std::string got = dir.Read("tiles.txt");
  EXPECT_EQ(got, expected) << Hex(got) << "\nexpected " << Hex(expected);
}

// The case name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Tiles, TilesRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Every byte of the transcript and the report against the plain search,
// on random boards and the ones whose whole tree is searched.
TEST(Tiles, AgainstThePlainSearch) {
  std::vector<std::array<int, 9>> boards = {
      {1, 2, 3, 4, 5, 6, 7, 0, 8}, {1, 2, 3, 4, 5, 6, 8, 7, 0}, {2, 0, 3, 1, 5, 7, 4, 8, 6},
      {1, 2, 3, 4, 5, 6, 7, 8, 0}};
  // The fixed seed repeats the same boards on each run with one standard library; std::shuffle may
  // order them differently in another.
  std::mt19937 gen(9);
  for (int n = 0; n < 16; n++) {
    // Shuffling a full set of tiles keeps every board a valid game, so the only statuses to expect
    // are 0 and 6.
    std::array<int, 9> b = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::shuffle(b.begin(), b.end(), gen);
    boards.push_back(b);
  }
  for (const auto& b : boards) {
    std::string rows = "3 3\n";
    for (int c = 0; c < 9; c++) rows += std::to_string(b[c]) + (c % 3 == 2 ? "\n" : " ");
    // A board that takes millions of displays adds nothing the others lack.
    reference::PlainRun want = reference::PlainTiles(b, 4u << 20);
    // Skipped before the program is started, so such a board checks nothing.
    if (want.cut) continue;
    TempDir dir;
    dir.Write("board.txt", rows);
    RunResult r = RunProgram("tiles", {.args = {"board.txt"}, .dir = dir.path()});
    ASSERT_EQ(r.status, want.solved ? 0 : 6) << rows;
    // Compared inside ASSERT_TRUE, so a mismatch prints the board and not both transcripts: 87067
    // displays of 24 bytes are already about 2 MB.
    ASSERT_TRUE(r.out == want.shown + (want.solved ? kSolved : kNoSolution)) << rows;
    if (want.solved) {
      EXPECT_EQ(dir.Read("tiles.txt"), Report(want.tiles)) << rows;
    }
  }
}

}  // namespace

namespace {

// A board of another size is named with both sizes, the file's and the
// one tiles takes; sizes the file does not give, with the size rule.
TEST(TilesSize, TheLineOnStandardErrorNamesBothSizes) {
  const struct {
    const char* board;
    const char* err;
  } rows[] = {
      {"4 4 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0", "tiles: board.txt: bad board size: 4 x 4 (tiles takes 3 x 3)\n"},
      {"3 4 1 2 3 4 5 6 7 8 0 0 0 0", "tiles: board.txt: bad board size: 3 x 4 (tiles takes 3 x 3)\n"},
      {"", "tiles: board.txt: bad matrix size (3 rows and 3 columns)\n"},
      {"3 x", "tiles: board.txt: bad matrix size (3 rows and 3 columns)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.board);
    TempDir dir;
    dir.Write("board.txt", row.board);
    RunResult r = RunProgram("tiles", {.args = {"board.txt"}, .dir = dir.path()});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, row.err);
  }
}

}  // namespace
