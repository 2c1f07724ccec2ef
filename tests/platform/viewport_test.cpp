/*
 * Runs a table of terminal sizes, cursor cells, earlier views and text layouts through
 * viewport::Choose and checks the corner it returns. Each case paints its blocks into a fresh grid
 * of flags, so no case depends on another. Together the cases fix an order of rules: the cursor
 * stays in view, then the most text counts, then the standing view settles ties.
 */
#include "viewport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textscreen::kCols;
using textscreen::kRows;
using viewport::View;

// Text in a block of rows and columns (from 0, ends excluded); the rest blank.
struct Block {
  int top, bottom, left, right;
};

struct Case {
  const char* what;
  int rows, cols;
  int cursor_row, cursor_col;
  View standing;
  Block text[2];  // an empty block ({0, 0, 0, 0}) holds nothing
  View chosen;
};

constexpr Block kAll{0, kRows, 0, kCols};
constexpr Block kNone{0, 0, 0, 0};

// With 10 rows and the cursor on row 14, the top can lie from 5 to 14. Text on rows 15 to 24 puts
// 9 text rows in view at top 14 and fewer at a lower top, so 14 beats the standing 5.
const Case kCases[] = {
    {"a terminal as large as the screen shows it whole", 25, 80, 24, 79, {3, 7}, {kAll, kNone}, {0, 0}},
    {"a larger one too", 50, 132, 10, 10, {0, 0}, {kAll, kNone}, {0, 0}},
    {"the cursor below the view pulls it down, no further than needed", 10, 80, 20, 0, {0, 0}, {kAll, kNone},
     {11, 0}},
    {"the cursor above the view pulls it up", 10, 80, 2, 0, {12, 0}, {kAll, kNone}, {2, 0}},
    {"on a tie the view stays where it stood", 10, 80, 8, 0, {5, 0}, {kAll, kNone}, {5, 0}},
    {"the rows that hold text win over the standing view", 10, 80, 14, 0, {5, 0}, {{15, 25, 0, 80}, kNone},
     {14, 0}},
    {"a blank screen keeps the view", 10, 40, 12, 30, {8, 10}, {kNone, kNone}, {8, 10}},
    {"the view never runs past the screen's last row", 10, 80, 24, 0, {0, 0}, {kAll, kNone}, {15, 0}},
    {"columns: the cursor at the right edge pulls the view right", 25, 40, 0, 79, {0, 0}, {kAll, kNone},
     {0, 40}},
    {"columns: text to the right of the cursor draws the view there", 25, 40, 0, 45, {0, 0},
     {{0, 25, 50, 80}, kNone}, {0, 40}},
    {"columns count only the text of the rows in view", 10, 40, 0, 39, {0, 0},
     {{0, 5, 0, 10}, {20, 25, 40, 80}}, {0, 0}},
    {"the rows first, then the columns by their text", 10, 40, 20, 45, {0, 0},
     {{0, 5, 0, 40}, {15, 25, 40, 80}}, {15, 40}},
    {"a terminal of one row and column shows the cursor's cell", 1, 1, 7, 33, {0, 0}, {kAll, kNone}, {7, 33}},
};

TEST(Viewport, KeepsTheCursorInViewAndShowsTheMostText) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    bool text[kRows][kCols] = {};
    for (const Block& b : c.text)
      for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) text[y][x] = true;
    View v = viewport::Choose(text, c.rows, c.cols, c.cursor_row, c.cursor_col, c.standing);
    // EXPECT lets the loop go on after a mismatch, so one run reports every failing case.
    EXPECT_EQ(v.top, c.chosen.top);
    EXPECT_EQ(v.left, c.chosen.left);
  }
}

}  // namespace
