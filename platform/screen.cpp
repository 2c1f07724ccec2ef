// The screen model. Rows are reached through pointers, so a scroll moves
// pointers, not cells; PutBatch starts from the last text that can still
// show, and Hold keeps no more; a clear of a window that is blank already
// is skipped. The plain twin is reference::PlainScreen
// (tests/reference/plain_screen.h), one array of cells that a clear always
// blanks: PlainScreen.* in tests/platform/screen_test.cpp and
// fuzz/screen_fuzz.cpp hold the model to it, PutBatch.* there holds
// PutBatch to Put, and Held.* holds Hold and WriteHeld to every piece put
// as it comes.
#include "screen.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace textscreen {

namespace {

// Cells are moved as 32-bit words: the compiler would copy the members
// one by one.
static_assert(sizeof(Cell) == sizeof(std::uint32_t));

void Blank(Screen& s, int y, int from, int to) {
  // A whole row of blanks built first (a loop of fixed length, which the
  // compiler turns into vector stores), then the part wanted copied in.
  const std::uint32_t blank = std::bit_cast<std::uint32_t>(Cell{' ', s.fg, s.bg, 0});
  std::uint32_t blanks[kCols];
  for (std::uint32_t& b : blanks) b = blank;
  std::memcpy(&s.row[y - 1][from - 1], blanks, static_cast<std::size_t>(to - from + 1) * sizeof(Cell));
}

// Moves the window's rows up by one: only row pointers move. The cells of
// those rows outside the window's columns live in side[] meanwhile, so
// they stay where they are.
void ScrollUp(Screen& s) {
  Cell* first = s.row[s.top - 1];
  std::copy(s.row + s.top, s.row + s.bottom, s.row + s.top - 1);  // one memmove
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
  s.clean = true;
  s.clean_fg = s.clean_bg = kDefaultColour;
  s.x = s.y = 1;
  ++s.version;
}

void Window(Screen& s, int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kCols || bottom > kRows || left > right || top > bottom)
    return;
  SetWindow(s, left, top, right, bottom);
  s.clean = false;
  s.x = left;
  s.y = top;
  ++s.version;
}

// A window cleared again with nothing written since is left as it is: a
// program that clears and redraws the same few cells many times over pays
// for those cells, not for the whole window each time.
void Clear(Screen& s) {
  if (!s.clean || s.clean_fg != s.fg || s.clean_bg != s.bg) {
    for (int y = s.top; y <= s.bottom; ++y) Blank(s, y, s.left, s.right);
    s.clean = true;
    s.clean_fg = s.fg;
    s.clean_bg = s.bg;
  }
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


void TextColor(Screen& s, int c) { s.fg = static_cast<std::int8_t>(c & 15); }
void TextBackground(Screen& s, int c) { s.bg = static_cast<std::int8_t>(c & 7); }

void Put(Screen& s, const char* text, std::size_t n) {
  // Standard output writes over the whole screen and may leave the cursor
  // outside the active window; output into the window starts inside it.
  s.x = std::clamp(s.x, s.left, s.right);
  s.y = std::clamp(s.y, s.top, s.bottom);
  s.clean = s.clean && n == 0;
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

namespace {

// After a "\r" the cursor is in the window's first column whatever came
// before, in some row y0 of the window's h rows. Each line feed after it (a
// "\n", or a wrap past the last column) moves the cursor down to the last
// row and from there scrolls the window: f of them scroll it f - (h - y0)
// times. With f >= 2h - 1 that is at least h times for any y0, so nothing
// that was in the window survives: every row shown at the end came in at a
// scroll, blanked in the current colours (a batch has one pen), and holds
// the cells written while the cursor stood on it; the cursor ends on the
// last row. All that happens the same from a blank window with the cursor
// on its last row, so the work can start there, at the last such "\r".
std::size_t FeedsToForget(const Screen& s) { return 2 * static_cast<std::size_t>(s.bottom - s.top + 1) - 1; }

// A 1 in each byte of w that holds a line feed, else 0: a byte of
// w ^ kFeeds is zero where w holds one, and only there does its top bit
// stay clear of the sum.
constexpr std::uint64_t kFeeds = 0x0A0A0A0A0A0A0A0AULL;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
std::uint64_t FeedBytes(std::uint64_t w) {
  std::uint64_t x = w ^ kFeeds;
  return (~(((x & kLow7) + kLow7) | x | kLow7)) >> 7;
}

// The last such "\r" of text[0, n), with feeds line feeds known to follow
// the text; n when there is none. Once the line feeds counted from the end
// reach need, any "\r" before them is one: they are counted 32 bytes at a
// time until the stretch that holds the last one needed. Output held back
// from a long search is mostly such stretches. The line feeds counted are
// added to feeds (only up to need once it is reached).
std::size_t LastReset(const char* text, std::size_t n, std::size_t need, std::size_t& feeds) {
  std::size_t i = n;
  while (feeds < need && i >= 32) {
    std::uint64_t w[4];
    std::memcpy(w, text + i - 32, sizeof w);
    // Each byte of the sum is at most 4, and the product's top byte adds them.
    std::uint64_t sum = FeedBytes(w[0]) + FeedBytes(w[1]) + FeedBytes(w[2]) + FeedBytes(w[3]);
    auto k = static_cast<std::size_t>((sum * kOnes) >> 56);
    if (feeds + k >= need) break;
    feeds += k;
    i -= 32;
  }
  while (feeds < need && i > 0)
    if (text[--i] == '\n') ++feeds;
  if (feeds < need) return n;
  while (i > 0)
    if (text[--i] == '\r') return i;
  return n;
}

// The window blank, the cursor on its last row: the state every text from
// such a "\r" on starts from.
void ClearToLastRow(Screen& s) {
  Clear(s);
  s.y = s.bottom;
}

}  // namespace

void PutBatch(Screen& s, const char* text, std::size_t n) {
  std::size_t feeds = 0;
  std::size_t i = LastReset(text, n, FeedsToForget(s), feeds);
  if (i < n) {
    ClearToLastRow(s);
    Put(s, text + i + 1, n - i - 1);
    return;
  }
  Put(s, text, n);
}

void Hold(Screen& s, Held& h, const char* text, std::size_t n) {
  if (n == 0) {  // nothing to hold, but Put still brings the cursor into the window
    WriteHeld(s, h);
    Put(s, text, 0);
    return;
  }
  if (n > Held::kBytes - h.len) {
    // Full: what can no longer show goes, in the new text or in what is held.
    std::size_t need = FeedsToForget(s), feeds = 0;
    std::size_t i = LastReset(text, n, need, feeds);
    if (i < n) {
      h.len = 0;
      h.cleared = true;
      text += i + 1;
      n -= i + 1;
    } else {
      std::size_t j = LastReset(h.text, h.len, need, feeds);
      if (j < h.len) {
        h.len -= j + 1;
        std::memmove(h.text, h.text + j + 1, h.len);
        h.cleared = true;
      }
    }
    if (n > Held::kBytes - h.len) {
      WriteHeld(s, h);
      if (n > Held::kBytes) {
        PutBatch(s, text, n);
        return;
      }
    }
  }
  std::memcpy(h.text + h.len, text, n);
  h.len += n;
}

void WriteHeld(Screen& s, Held& h) {
  if (h.cleared) ClearToLastRow(s);
  if (h.len > 0) PutBatch(s, h.text, h.len);
  h.len = 0;
  h.cleared = false;
}

void DropHeld(Held& h) {
  h.len = 0;
  h.cleared = false;
}

void PutStream(Screen& s, const char* text, std::size_t n) {
  int left = s.left, top = s.top, right = s.right, bottom = s.bottom;
  SetWindow(s, 1, 1, kCols, kRows);
  s.clean = s.clean && n == 0;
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
