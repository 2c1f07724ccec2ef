// A picture of the terminal's screen, cell by cell, and the two ways it is
// written down: an SVG image (a grid of cells in the 16 text-mode colours,
// each glyph as text in a monospace font) and plain text (the glyphs, then
// a grid of letters naming each cell's colours, with their legend).
#pragma once

#include <string>
#include <vector>

#include "pty_terminal.h"

struct Picture {
  int rows = 0, cols = 0;
  std::vector<TerminalCell> cells;  // row by row
  const TerminalCell& At(int row, int col) const { return cells[(row - 1) * cols + (col - 1)]; }
};

// The screen as the terminal shows it now.
Picture TakePicture(const Terminal& t, int rows, int cols);

// A cell's size in the image, in pixels.
constexpr int kCellWidth = 10, kCellHeight = 20;

// The colour a cell is painted in: its palette index 0..15 with the
// terminal's defaults as light grey on black, and a bold dark colour as its
// bright twin, as an 8-colour terminal shows bright colours.
int ForegroundOf(const TerminalCell& c);
int BackgroundOf(const TerminalCell& c);
// "#AA0000" for palette index 1 (ANSI red), and so on.
const char* ColourHex(int index);
// "red" for palette index 1, by the PC's names.
const char* ColourName(int index);

// One cell at row, column (from 1): its background, and its glyph unless
// it is blank.
std::string SvgCell(const TerminalCell& c, int row, int col);
// The background of count cells from row, column in palette colour bg.
std::string SvgBackground(int row, int col, int count, int bg);
// The glyph of one cell; "" for a blank.
std::string SvgGlyph(const TerminalCell& c, int row, int col);
// The whole image.
std::string Svg(const Picture& p);

// The glyphs, a line a row, without the blanks at the ends of rows.
std::string GlyphRows(const Picture& p);
// The plain-text form.
std::string PlainText(const Picture& p);
