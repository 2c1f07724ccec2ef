// The 80 x 25 screen in its plain form: one array of cells, written a cell
// at a time as the console's description has it. platform/screen.cpp
// keeps its rows behind pointers, scrolls by moving them, and writes runs
// of text eight bytes at a time (RunLength, WriteCells); PutBatch starts
// from the last text that can still show. tests/platform/screen_test.cpp
// and fuzz/screen_fuzz.cpp hold the model to this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen.h"

namespace reference {

struct PlainScreen {
  textscreen::Cell cell[textscreen::kRows + 1][textscreen::kCols + 1];  // 1-based
  int left = 1, top = 1, right = textscreen::kCols, bottom = textscreen::kRows;
  int x = 1, y = 1;
  std::int8_t fg = textscreen::kDefaultColour, bg = textscreen::kDefaultColour;

  PlainScreen();
  void Window(int l, int t, int r, int b);
  void Clear();
  void GotoXY(int cx, int cy);
  // Output into the window, as textscreen::Put.
  void Put(const std::uint8_t* text, std::size_t n);
  // Standard output over the whole screen, as textscreen::PutStream.
  void PutStream(const std::uint8_t* text, std::size_t n);

 private:
  void LineFeed();
  void PutCell(std::uint8_t c);
};

// Whether the model shows what the plain screen holds: every cell, the
// cursor, the window and the colours.
bool Same(const textscreen::Screen& s, const PlainScreen& plain);

}  // namespace reference
