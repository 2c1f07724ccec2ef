// The 80 x 25 screen model under any sequence of windows, cursor moves,
// colours, clears and output of any bytes, through the console's own
// output (Put, PutBatch, and Hold for output held back until WriteHeld,
// which a clear drops) and through standard output (PutStream). After every step the model must match the plain
// screen kept beside it (tests/reference), cell by cell, with the cursor; Put and PutBatch must
// leave the cursor inside the active window and every cell outside the
// window as it was.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"
#include "reference/plain_screen.h"
#include "screen.h"

namespace {

using textscreen::Cell;
using textscreen::kCols;
using textscreen::kRows;

textscreen::Screen screen;
textscreen::Held held;
reference::PlainScreen plain;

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
  textscreen::DropHeld(held);
  plain = reference::PlainScreen();
  Input in(data, size);
  // A few hundred steps reach every state; more would only slow the run.
  for (int step = 0; step < 300 && in.More(); step++) {
    std::uint8_t op = in.Byte() % 10;
    // Output held back is written before anything else that needs the
    // model, as the display does; a clear drops it.
    if (op == 8) {
      std::size_t n;
      const std::uint8_t* text = in.Bytes(n);
      textscreen::Hold(screen, held, reinterpret_cast<const char*>(text), n);
      plain.Put(text, n);
      continue;
    }
    if (op == 5) textscreen::DropHeld(held);
    textscreen::WriteHeld(screen, held);
    switch (op) {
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
        FUZZ_CHECK(screen.x == plain.x && screen.y == plain.y);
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
      default:  // 9: the held output written, as at a frame
        break;
    }
    FUZZ_CHECK(reference::Same(screen, plain));
  }
  return 0;
}
