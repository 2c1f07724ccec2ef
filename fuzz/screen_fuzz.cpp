// The 80 x 25 screen model under any sequence of windows, cursor moves,
// colours, clears and output of any bytes, through the console's own
// output (Put, and PutBatch for output held back) and through standard
// output (PutStream). After every step the model must match a plain one
// kept beside it, cell by cell, with the cursor; Put and PutBatch must
// leave the cursor inside the active window and every cell outside the
// window as it was.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"
#include "screen.h"

namespace {

using textscreen::Cell;
using textscreen::kCols;
using textscreen::kRows;

// The screen as the console's description has it, one plain array.
struct Plain {
  Cell cell[kRows + 1][kCols + 1];  // 1-based
  int left = 1, top = 1, right = kCols, bottom = kRows;
  int x = 1, y = 1;
  std::int8_t fg = textscreen::kDefaultColour, bg = textscreen::kDefaultColour;

  Plain() {
    for (int y = 1; y <= kRows; y++)
      for (int x = 1; x <= kCols; x++) cell[y][x] = Cell{' ', fg, bg, 0};
  }

  void LineFeed() {
    if (y < bottom) {
      y++;
      return;
    }
    for (int r = top; r < bottom; r++)
      for (int c = left; c <= right; c++) cell[r][c] = cell[r + 1][c];
    for (int c = left; c <= right; c++) cell[bottom][c] = Cell{' ', fg, bg, 0};
  }

  void PutCell(std::uint8_t c) {
    cell[y][x] = Cell{c, fg, bg, 0};
    if (x < right) {
      x++;
    } else {
      x = left;
      LineFeed();
    }
  }

  void Window(int l, int t, int r, int b) {
    if (l < 1 || t < 1 || r > kCols || b > kRows || l > r || t > b) return;
    left = l, top = t, right = r, bottom = b;
    x = l, y = t;
  }

  void Clear() {
    for (int r = top; r <= bottom; r++)
      for (int c = left; c <= right; c++) cell[r][c] = Cell{' ', fg, bg, 0};
    x = left, y = top;
  }

  void GotoXY(int cx, int cy) {
    int sx = left + cx - 1, sy = top + cy - 1;
    if (cx < 1 || cy < 1 || sx > right || sy > bottom) return;
    x = sx, y = sy;
  }

  // Output starts inside the window: a cursor that standard output left
  // outside it is taken to the nearest cell of the window first.
  void Put(const std::uint8_t* text, std::size_t n) {
    x = x < left ? left : x > right ? right : x;
    y = y < top ? top : y > bottom ? bottom : y;
    for (std::size_t i = 0; i < n; i++) {
      if (text[i] == '\n') LineFeed();
      else if (text[i] == '\r') x = left;
      else PutCell(text[i]);
    }
  }

  void PutStream(const std::uint8_t* text, std::size_t n) {
    int l = left, t = top, r = right, b = bottom;
    left = top = 1, right = kCols, bottom = kRows;
    for (std::size_t i = 0; i < n; i++) {
      std::uint8_t c = text[i];
      if (c == '\n') {
        x = 1;
        LineFeed();
      } else if (c == '\r') {
        x = 1;
      } else if (c == '\t') {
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
};

textscreen::Screen screen;
Plain plain;

bool Same() {
  if (screen.x != plain.x || screen.y != plain.y) return false;
  if (screen.left != plain.left || screen.top != plain.top || screen.right != plain.right ||
      screen.bottom != plain.bottom || screen.fg != plain.fg || screen.bg != plain.bg)
    return false;
  for (int y = 1; y <= kRows; y++)
    for (int x = 1; x <= kCols; x++)
      if (!(textscreen::At(screen, x, y) == plain.cell[y][x])) return false;
  return true;
}

bool Inside(int x, int y) {
  return x >= screen.left && x <= screen.right && y >= screen.top && y <= screen.bottom;
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A coordinate from just off the screen to just past it.
  int Coordinate() { return Byte() % 86 - 2; }
  const std::uint8_t* Bytes(std::size_t& n) {
    std::size_t want = Byte() * 4u;
    n = std::min(want, size_ - pos_);
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Through Put, or through PutBatch, which must end the same.
void Put(Input& in, bool batch) {
  std::size_t n;
  const std::uint8_t* text = in.Bytes(n);
  static Cell before[kRows][kCols];
  for (int y = 1; y <= kRows; y++)
    for (int x = 1; x <= kCols; x++) before[y - 1][x - 1] = textscreen::At(screen, x, y);
  std::uint64_t version = screen.version;
  if (batch) {
    textscreen::PutBatch(screen, reinterpret_cast<const char*>(text), n);
  } else {
    textscreen::Put(screen, reinterpret_cast<const char*>(text), n);
  }
  plain.Put(text, n);
  FUZZ_CHECK(Inside(screen.x, screen.y));
  for (int y = 1; y <= kRows; y++)
    for (int x = 1; x <= kCols; x++)
      if (!Inside(x, y)) FUZZ_CHECK(textscreen::At(screen, x, y) == before[y - 1][x - 1]);
  FUZZ_CHECK(screen.version != version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  textscreen::Reset(screen);
  plain = Plain();
  Input in(data, size);
  // A few hundred steps reach every state; more would only slow the run.
  for (int step = 0; step < 300 && in.More(); step++) {
    switch (in.Byte() % 8) {
      case 0: {
        int l = in.Coordinate(), t = in.Coordinate(), r = in.Coordinate(), b = in.Coordinate();
        textscreen::Window(screen, l, t, r, b);
        plain.Window(l, t, r, b);
        break;
      }
      case 1: {
        int x = in.Coordinate(), y = in.Coordinate();
        textscreen::GotoXY(screen, x, y);
        plain.GotoXY(x, y);
        FUZZ_CHECK(textscreen::WhereX(screen) == plain.x - plain.left + 1);
        FUZZ_CHECK(textscreen::WhereY(screen) == plain.y - plain.top + 1);
        break;
      }
      case 2:
      case 3:
        Put(in, false);
        break;
      case 4: {
        std::size_t n;
        const std::uint8_t* text = in.Bytes(n);
        textscreen::PutStream(screen, reinterpret_cast<const char*>(text), n);
        plain.PutStream(text, n);
        break;
      }
      case 5:
        textscreen::Clear(screen);
        plain.Clear();
        break;
      case 6: {
        int fg = in.Byte(), bg = in.Byte();
        textscreen::TextColor(screen, fg);
        textscreen::TextBackground(screen, bg);
        plain.fg = static_cast<std::int8_t>(fg & 15);
        plain.bg = static_cast<std::int8_t>(bg & 7);
        break;
      }
      case 7:
        Put(in, true);
        break;
    }
    FUZZ_CHECK(Same());
  }
  return 0;
}
