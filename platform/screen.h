// The 80 x 25 PC text screen as plain data: cells of (code page 866 byte,
// foreground, background), the active window, the cursor and the current
// colours. No terminal here: the display shows this model, and the tests
// read it cell by cell.
//
// Coordinates are 1-based screen positions (column x, row y), as the PC
// console numbered them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textscreen {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr std::int8_t kDefaultColour = -1;  // the terminal's own colour

struct alignas(4) Cell {
  std::uint8_t ch;
  std::int8_t fg;  // 0..15, or kDefaultColour
  std::int8_t bg;  // 0..7, or kDefaultColour
  std::uint8_t unused;  // 0: a cell is one 32-bit word, copied and compared whole
  bool operator==(const Cell&) const = default;
};

struct Screen {
  // Rows are reached through row[], so that scrolling the window moves
  // pointers rather than cells. The cells of the window's rows that lie
  // outside its columns are kept in side[] meanwhile (At picks the right
  // one), so they stay in place when the window scrolls.
  Cell storage[kRows][kCols];
  Cell* row[kRows];
  Cell side[kRows][kCols];
  int left, top, right, bottom;  // the active window, corners included
  int x, y;                      // the cursor
  std::int8_t fg, bg;            // colours for output and clearing
  std::uint64_t version;         // grows with every change of a cell or the cursor
  // Every cell of the active window is a blank in these colours: a clear
  // of it again changes no cell.
  bool clean;
  std::int8_t clean_fg, clean_bg;
};

inline const Cell& At(const Screen& s, int x, int y) {
  bool beside = y >= s.top && y <= s.bottom && (x < s.left || x > s.right);
  return beside ? s.side[y - 1][x - 1] : s.row[y - 1][x - 1];
}

// Blank cells in the terminal's colours, full-screen window, cursor at (1, 1).
void Reset(Screen& s);

// Sets the active window; one that does not fit the screen is ignored.
// The cursor goes to its top-left corner; nothing is cleared.
void Window(Screen& s, int left, int top, int right, int bottom);
// Fills the active window with blanks in the current colours; cursor to
// its top-left corner.
void Clear(Screen& s);
// Cursor to column x, row y of the active window (from 1); a position
// outside the window is ignored.
void GotoXY(Screen& s, int x, int y);
void TextColor(Screen& s, int c);       // 16 colours
void TextBackground(Screen& s, int c);  // 8 colours

// Writes bytes at the cursor in the current colours, as the console's own
// formatted output does: "\n" one row down in the same column, "\r" to the
// window's first column, any other byte a cell; after the window's last
// column the next row; below its last row the window scrolls up one row.
void Put(Screen& s, const char* text, std::size_t n);

// Writes bytes as Put does, to the same cells and cursor, without the work
// for what would scroll out of the window before the end: for output held
// back and written in one batch, most of which never shows.
void PutBatch(Screen& s, const char* text, std::size_t n);

// Output held back for the model, to be written into it in one batch
// (PutBatch) when it is next needed. Only what can still show is kept: once
// the text holds a "\r" followed by enough line feeds to scroll all before
// it out of the window (as PutBatch reckons), what came before is dropped,
// and the window is cleared in its place when the text is written. The
// window and the colours are to stay as they are while text is held (a
// batch has one pen).
struct Held {
  static constexpr std::size_t kBytes = 1 << 16;
  char text[kBytes];
  std::size_t len;
  bool cleared;  // the window is cleared, the cursor on its last row, before the text
};

// Adds bytes to the held output, as Put would write them after it.
void Hold(Screen& s, Held& h, const char* text, std::size_t n);
// Writes the held output into the model and empties it.
void WriteHeld(Screen& s, Held& h);
// Empties the held output without writing it: for a clear of the window,
// which leaves nothing of what it would write.
void DropHeld(Held& h);

// Writes bytes as standard output reaches the screen: over the whole
// screen whatever the active window, "\n" as CR LF, tab to the next
// multiple of 8 columns, backspace one column back.
void PutStream(Screen& s, const char* text, std::size_t n);

}  // namespace textscreen
