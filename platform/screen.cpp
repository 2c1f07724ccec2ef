#include "screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace textscreen {

namespace {

void Blank(Screen& s, int y, int from, int to) {
  Cell* r = s.row[y - 1];
  const Cell blank{' ', s.fg, s.bg};
  for (int x = from; x <= to; ++x) r[x - 1] = blank;
}

// Rotates the window's rows up by one, then moves back the cells of each
// row that lie outside the window's columns, which must not move.
void ScrollUp(Screen& s) {
  if (s.top < s.bottom) {
    Cell* first = s.row[s.top - 1];
    for (int y = s.top; y < s.bottom; ++y) s.row[y - 1] = s.row[y];
    s.row[s.bottom - 1] = first;
    if (s.left > 1 || s.right < kCols) {
      // Row y now holds what row y + 1 held; its outside cells are in the
      // row below. Walk up from the bottom, swapping them into place.
      for (int y = s.bottom; y > s.top; --y) {
        Cell* upper = s.row[y - 2];
        Cell* lower = s.row[y - 1];
        for (int x = 0; x < s.left - 1; ++x) std::swap(upper[x], lower[x]);
        for (int x = s.right; x < kCols; ++x) std::swap(upper[x], lower[x]);
      }
    }
  }
  Blank(s, s.bottom, s.left, s.right);
}

void LineFeed(Screen& s) {
  if (s.y < s.bottom) {
    ++s.y;
  } else {
    ScrollUp(s);
  }
}

void PutCell(Screen& s, unsigned char c) {
  s.row[s.y - 1][s.x - 1] = Cell{c, s.fg, s.bg};
  if (s.x < s.right) {
    ++s.x;
  } else {
    s.x = s.left;
    LineFeed(s);
  }
}

}  // namespace

void Reset(Screen& s) {
  for (int y = 0; y < kRows; ++y) s.row[y] = s.storage[y];
  s.fg = s.bg = kDefaultColour;
  s.left = s.top = 1;
  s.right = kCols;
  s.bottom = kRows;
  for (int y = 1; y <= kRows; ++y) Blank(s, y, 1, kCols);
  s.x = s.y = 1;
  ++s.version;
}

void Window(Screen& s, int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kCols || bottom > kRows || left > right || top > bottom)
    return;
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
  s.x = left;
  s.y = top;
  ++s.version;
}

void Clear(Screen& s) {
  for (int y = s.top; y <= s.bottom; ++y) Blank(s, y, s.left, s.right);
  s.x = s.left;
  s.y = s.top;
  ++s.version;
}

void GotoXY(Screen& s, int x, int y) {
  int sx = s.left + x - 1, sy = s.top + y - 1;
  if (x < 1 || y < 1 || sx > s.right || sy > s.bottom) return;
  s.x = sx;
  s.y = sy;
  ++s.version;
}

int WhereX(const Screen& s) { return s.x - s.left + 1; }
int WhereY(const Screen& s) { return s.y - s.top + 1; }

void TextColor(Screen& s, int c) { s.fg = static_cast<std::int8_t>(c & 15); }
void TextBackground(Screen& s, int c) { s.bg = static_cast<std::int8_t>(c & 7); }

void Put(Screen& s, const char* text, std::size_t n) {
  // Standard output writes over the whole screen and may leave the cursor
  // outside the active window; output into the window starts inside it.
  s.x = std::clamp(s.x, s.left, s.right);
  s.y = std::clamp(s.y, s.top, s.bottom);
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      LineFeed(s);
      ++i;
    } else if (c == '\r') {
      s.x = s.left;
      ++i;
    } else {
      // A run of cells up to the window's last column, then one more
      // through PutCell, which wraps.
      Cell* r = s.row[s.y - 1];
      const Cell pen{0, s.fg, s.bg};
      while (i < n && s.x < s.right) {
        c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') break;
        r[s.x - 1] = pen;
        r[s.x - 1].ch = c;
        ++s.x;
        ++i;
      }
      if (i < n && s.x == s.right) {
        c = static_cast<unsigned char>(text[i]);
        if (c != '\n' && c != '\r') {
          PutCell(s, c);
          ++i;
        }
      }
    }
  }
  ++s.version;
}

void PutStream(Screen& s, const char* text, std::size_t n) {
  int left = s.left, top = s.top, right = s.right, bottom = s.bottom;
  s.left = s.top = 1;
  s.right = kCols;
  s.bottom = kRows;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      s.x = 1;
      LineFeed(s);
    } else if (c == '\r') {
      s.x = 1;
    } else if (c == '\t') {
      do PutCell(s, ' ');
      while ((s.x - 1) % 8 != 0);
    } else if (c == '\b') {
      if (s.x > 1) --s.x;
    } else {
      PutCell(s, c);
    }
  }
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
  ++s.version;
}

}  // namespace textscreen
