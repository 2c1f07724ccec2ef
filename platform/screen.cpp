#include "screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace textscreen {

namespace {

// Cells are moved as 32-bit words: the compiler would copy the members
// one by one.
static_assert(sizeof(Cell) == sizeof(std::uint32_t));

void Blank(Screen& s, int y, int from, int to) {
  const std::uint32_t blank = std::bit_cast<std::uint32_t>(Cell{' ', s.fg, s.bg, 0});
  Cell* r = s.row[y - 1];
  for (int x = from; x <= to; ++x) std::memcpy(&r[x - 1], &blank, sizeof blank);
}

// Moves the window's rows up by one: only row pointers move. The cells of
// those rows outside the window's columns live in side[] meanwhile, so
// they stay where they are.
void ScrollUp(Screen& s) {
  Cell* first = s.row[s.top - 1];
  for (int y = s.top; y < s.bottom; ++y) s.row[y - 1] = s.row[y];
  s.row[s.bottom - 1] = first;
  Blank(s, s.bottom, s.left, s.right);
}

// Sets the window's corners. The cells beside the old window go back into
// their rows, and those beside the new one move out into side[].
void SetWindow(Screen& s, int left, int top, int right, int bottom) {
  for (int y = s.top; y <= s.bottom; ++y) {
    std::memcpy(s.row[y - 1], s.side[y - 1], (s.left - 1) * sizeof(Cell));
    std::memcpy(s.row[y - 1] + s.right, s.side[y - 1] + s.right, (kCols - s.right) * sizeof(Cell));
  }
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
  for (int y = s.top; y <= s.bottom; ++y) {
    std::memcpy(s.side[y - 1], s.row[y - 1], (s.left - 1) * sizeof(Cell));
    std::memcpy(s.side[y - 1] + s.right, s.row[y - 1] + s.right, (kCols - s.right) * sizeof(Cell));
  }
}

void LineFeed(Screen& s) {
  if (s.y < s.bottom) {
    ++s.y;
  } else {
    ScrollUp(s);
  }
}

void PutCell(Screen& s, unsigned char c) {
  s.row[s.y - 1][s.x - 1] = Cell{c, s.fg, s.bg, 0};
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
  SetWindow(s, left, top, right, bottom);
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
      const std::uint32_t pen = std::bit_cast<std::uint32_t>(Cell{0, s.fg, s.bg, 0});
      int x = s.x;
      while (i < n && x < s.right) {
        c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') break;
        std::uint32_t cell = pen | std::bit_cast<std::uint32_t>(Cell{c, 0, 0, 0});
        std::memcpy(&r[x - 1], &cell, sizeof cell);
        ++x;
        ++i;
      }
      s.x = x;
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
  SetWindow(s, 1, 1, kCols, kRows);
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
  SetWindow(s, left, top, right, bottom);
  ++s.version;
}

}  // namespace textscreen
