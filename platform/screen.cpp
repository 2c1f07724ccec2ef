#include "screen.h"

#include <cstring>

namespace textscreen {

namespace {

void Blank(Screen& s, int row, int from, int to) {
  for (int x = from; x <= to; ++x) s.cell[row - 1][x - 1] = Cell{' ', s.fg, s.bg};
}

void ScrollUp(Screen& s) {
  int width = (s.right - s.left + 1) * static_cast<int>(sizeof(Cell));
  for (int y = s.top; y < s.bottom; ++y)
    std::memmove(&s.cell[y - 1][s.left - 1], &s.cell[y][s.left - 1], width);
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
  s.cell[s.y - 1][s.x - 1] = Cell{c, s.fg, s.bg};
  if (s.x < s.right) {
    ++s.x;
  } else {
    s.x = s.left;
    LineFeed(s);
  }
}

}  // namespace

void Reset(Screen& s) {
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
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      LineFeed(s);
    } else if (c == '\r') {
      s.x = s.left;
    } else {
      PutCell(s, c);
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
