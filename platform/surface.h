// What the display draws on: a terminal through its terminfo description
// (terminfo_surface.cpp) or a Windows console through the console API
// (windows/surface.cpp). The display (display.cpp) keeps the model, the
// held output, the hint, the viewport and the pace of the frames; a
// surface only takes the screen over, shows the frames it is given and
// gives the screen back.
#pragma once

#include <cstdint>

#include "screen.h"

namespace surface {

// What the screen is to show: the cells of the model seen through the
// viewport (the hint over them), rows x cols of them from the top-left,
// and where the cursor goes.
struct Frame {
  textscreen::Cell cells[textscreen::kRows][textscreen::kCols];
  int rows, cols;
  bool whole;           // drawn whole: after a start, resize, continue or a new view
  bool cursor_visible;  // the cursor's cell is in the frame
  int cursor_row, cursor_col;
};

// Takes the screen over; false leaves it untouched. rows and cols get the
// screen's size.
bool Start(int* rows, int* cols);
// After a resize or a continue (reenter: the screen was given back in
// between): rows and cols get the screen's size again.
void Redraw(bool reenter, int* rows, int* cols);
// Shows the frame: the cells that changed since the last, or all.
void Show(const Frame& frame);
// Gives the screen back and leaves the last screen's text (the model) as
// it stays there. True when the cursor is left at the start of an empty
// line.
bool End(const textscreen::Screen& model);

// A cell that shows nothing.
inline bool Blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }
// The last screen as it is left: its rows up to the last that holds text
// (their number is returned), each up to its last cell that holds text
// (ends[y - 1]).
int TextRows(const textscreen::Screen& model, int ends[textscreen::kRows]);

}  // namespace surface
