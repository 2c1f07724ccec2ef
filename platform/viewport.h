// Which part of the 80 x 25 model a terminal smaller than it shows.
//
// The view keeps the cursor in sight and, among the positions that do,
// shows the most rows that hold text; then, counting only the text of the
// rows in view, the most such columns. On a tie it stays as near as it can
// to where it stood, so that the picture does not jump while the cursor
// moves inside it. A terminal of 80 x 25 or more shows the whole model.
// Pure: the display hands over which cells hold text.
#pragma once

#include "screen.h"

namespace viewport {

// The model cell shown at the terminal's top-left corner, from 0.
struct View {
  int top;
  int left;
  bool operator==(const View&) const = default;
};

// text[y][x]: the model's cell in row y, column x (from 0) holds text.
// rows, cols: the terminal's size, at most 25 and 80. The cursor is at
// cursor_row, cursor_col (from 0); standing is the view shown until now.
View Choose(const bool text[textscreen::kRows][textscreen::kCols], int rows, int cols, int cursor_row,
            int cursor_col, View standing);

}  // namespace viewport
