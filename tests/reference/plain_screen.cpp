/*
 * Models a text screen with a window, a cursor and current colours, cell by cell, as a yardstick
 * for textscreen::Screen. Put and PutStream both write through PutCell, which wraps at the right
 * edge and scrolls through LineFeed. Cells and the cursor use screen coordinates from 1; only
 * GotoXY takes positions relative to the window.
 */
#include "reference/plain_screen.h"

namespace reference {

using textscreen::Cell;
using textscreen::kCols;
using textscreen::kRows;

PlainScreen::PlainScreen() {
  for (int r = 1; r <= kRows; r++)
    for (int c = 1; c <= kCols; c++) cell[r][c] = Cell{' ', fg, bg, 0};
}

void PlainScreen::LineFeed() {
  if (y < bottom) {
    y++;
    return;
  }
  // Going from the top down, each row is read before it is overwritten. Only the window's columns
  // move.
  for (int r = top; r < bottom; r++)
    for (int c = left; c <= right; c++) cell[r][c] = cell[r + 1][c];
  for (int c = left; c <= right; c++) cell[bottom][c] = Cell{' ', fg, bg, 0};
}

void PlainScreen::PutCell(std::uint8_t c) {
  cell[y][x] = Cell{c, fg, bg, 0};
  // The wrap comes right after the last column is written, so filling the window's bottom right
  // cell scrolls at once.
  if (x < right) {
    x++;
  } else {
    x = left;
    LineFeed();
  }
}

void PlainScreen::Window(int l, int t, int r, int b) {
  // A window that does not fit is ignored as a whole, leaving the old window and cursor.
  if (l < 1 || t < 1 || r > kCols || b > kRows || l > r || t > b) return;
  left = l, top = t, right = r, bottom = b;
  x = l, y = t;
}

void PlainScreen::Clear() {
  for (int r = top; r <= bottom; r++)
    for (int c = left; c <= right; c++) cell[r][c] = Cell{' ', fg, bg, 0};
  x = left, y = top;
}

void PlainScreen::GotoXY(int cx, int cy) {
  int sx = left + cx - 1, sy = top + cy - 1;
  if (cx < 1 || cy < 1 || sx > right || sy > bottom) return;
  x = sx, y = sy;
}

// Output starts inside the window: a cursor that standard output left
// outside it is taken to the nearest cell of the window first.
void PlainScreen::Put(const std::uint8_t* text, std::size_t n) {
  x = x < left ? left : x > right ? right : x;
  y = y < top ? top : y > bottom ? bottom : y;
  for (std::size_t i = 0; i < n; i++) {
    if (text[i] == '\n') LineFeed();
    else if (text[i] == '\r') x = left;
    else PutCell(text[i]);
  }
}

void PlainScreen::PutStream(const std::uint8_t* text, std::size_t n) {
  int l = left, t = top, r = right, b = bottom;
  // The window is widened to the whole screen so that PutCell and LineFeed wrap and scroll there;
  // it is restored at the end, but the cursor stays where the output left it.
  left = top = 1, right = kCols, bottom = kRows;
  for (std::size_t i = 0; i < n; i++) {
    std::uint8_t c = text[i];
    if (c == '\n') {
      x = 1;
      LineFeed();
    } else if (c == '\r') {
      x = 1;
    } else if (c == '\t') {
      // A tab writes at least one blank: from column 3 it goes to 9, and from 9 to 17. At column
      // 80 the wrap to column 1 ends it.
      do PutCell(' ');
      while ((x - 1) % 8 != 0);
    } else if (c == '\b') {
      if (x > 1) x--;
    } else {
      PutCell(c);
    }
  }
  left = l, top = t, right = r, bottom = b;
}

bool Same(const textscreen::Screen& s, const PlainScreen& plain) {
  if (s.x != plain.x || s.y != plain.y) return false;
  if (s.left != plain.left || s.top != plain.top || s.right != plain.right || s.bottom != plain.bottom ||
      s.fg != plain.fg || s.bg != plain.bg)
    return false;
  for (int y = 1; y <= kRows; y++)
    for (int x = 1; x <= kCols; x++)
      if (!(textscreen::At(s, x, y) == plain.cell[y][x])) return false;
  return true;
}

}  // namespace reference
