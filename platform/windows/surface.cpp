// The display's surface on a Windows console through the classic console
// API, which every console host has (conhost, Windows Terminal): a screen
// buffer of the display's own (CreateConsoleScreenBuffer), the size of the
// console's window, made active while the program runs; cells written as
// CHAR_INFO (WriteConsoleOutputW), each code page 866 byte as its glyph's
// UTF-16 character, so the console's code pages are never touched; the
// PC's colour numbers are the console's attribute bits as they stand. The
// terminal's own colours (textscreen::kDefaultColour) are those of the
// user's buffer. With NO_COLOR set and not empty the cells are drawn as on
// a monochrome adapter: the light grey background reversed, the bright
// foregrounds intense, the rest in the user's colours.
//
// At the end the user's buffer is made active again, as it was, scrollback
// and all, and the last screen's rows up to the last one holding text are
// written there as plain text, as on a Unix terminal after its alternate
// screen. A console window smaller than 80 x 25 shows the part of the model
// the viewport chooses (viewport.h), and a resize draws the screen whole.
#include <cstdlib>

#include "console.h"
#include "cp866.h"
#include "surface.h"
#include "terminal.h"

namespace surface {

namespace {

using textscreen::kCols;
using textscreen::kRows;

struct SurfaceState {
  HANDLE user;    // the standard output's buffer
  HANDLE screen;  // the display's own
  WORD user_attributes;
  bool monochrome;
  CHAR_INFO shown[kRows][kCols];  // what the console shows, by console position
  int rows, cols;                 // the console window's size
};

SurfaceState state;

WCHAR Glyph(std::uint8_t b) { return b == 0 ? L' ' : static_cast<WCHAR>(cp866::kGlyph[b]); }

WORD Attributes(const textscreen::Cell& c) {
  WORD fg = state.user_attributes & 0x0F, bg = (state.user_attributes >> 4) & 0x0F;
  if (state.monochrome) {
    WORD a = c.bg == 7 ? static_cast<WORD>(bg | fg << 4) : static_cast<WORD>(fg | bg << 4);
    return c.fg >= 8 ? static_cast<WORD>(a | FOREGROUND_INTENSITY) : a;
  }
  if (c.fg >= 0) fg = static_cast<WORD>(c.fg & 0x0F);
  if (c.bg >= 0) bg = static_cast<WORD>(c.bg & 0x07);
  return static_cast<WORD>(fg | bg << 4);
}

// The window's size, with the buffer made just as large and the window
// at its top-left corner, so that the console shows no scroll bars and
// the model's top-left cell stays at the window's.
void FitBuffer() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(state.screen, &info) == 0) return;
  SHORT cols = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  if (info.dwSize.X != cols || info.dwSize.Y != rows || info.srWindow.Left != 0 || info.srWindow.Top != 0) {
    SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
    SetConsoleWindowInfo(state.screen, TRUE, &window);
    SetConsoleScreenBufferSize(state.screen, COORD{cols, rows});
    GetConsoleScreenBufferInfo(state.screen, &info);
  }
  state.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  state.cols = info.srWindow.Right - info.srWindow.Left + 1;
  console::Fitted(state.screen, info.srWindow);
}

// The whole buffer blank in the user's colours: what lies beyond the
// model in a window larger than 80 x 25.
void ClearBuffer() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(state.screen, &info) == 0) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y), done = 0;
  FillConsoleOutputCharacterW(state.screen, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(state.screen, state.user_attributes, cells, COORD{0, 0}, &done);
}

// The cells that changed, written in one call: the rectangle of the rows
// and columns holding them.
void DrawCells(const Frame& f) {
  static CHAR_INFO frame[kRows][kCols];
  int top = f.rows, bottom = -1, left = f.cols, right = -1;
  for (int y = 0; y < f.rows; ++y)
    for (int x = 0; x < f.cols; ++x) {
      const textscreen::Cell& cell = f.cells[y][x];
      CHAR_INFO c;
      c.Char.UnicodeChar = Glyph(cell.ch);
      c.Attributes = Attributes(cell);
      frame[y][x] = c;
      CHAR_INFO& s = state.shown[y][x];
      if (!f.whole && s.Char.UnicodeChar == c.Char.UnicodeChar && s.Attributes == c.Attributes) continue;
      s = c;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
      if (x < left) left = x;
      if (x > right) right = x;
    }
  if (bottom < 0) return;
  SMALL_RECT region{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(right),
                    static_cast<SHORT>(bottom)};
  WriteConsoleOutputW(state.screen, &frame[0][0], COORD{kCols, kRows}, COORD{region.Left, region.Top}, &region);
}

void PlaceCursor(const Frame& f) {
  CONSOLE_CURSOR_INFO cursor;
  if (GetConsoleCursorInfo(state.screen, &cursor) != 0 && (cursor.bVisible != 0) != f.cursor_visible) {
    cursor.bVisible = f.cursor_visible ? TRUE : FALSE;
    SetConsoleCursorInfo(state.screen, &cursor);
  }
  if (f.cursor_visible)
    SetConsoleCursorPosition(state.screen, COORD{static_cast<SHORT>(f.cursor_col), static_cast<SHORT>(f.cursor_row)});
}

// UTF-16 text to the user's buffer, whole.
void WriteUser(const WCHAR* s, DWORD n) {
  DWORD put = 0;
  while (n > 0 && WriteConsoleW(state.user, s, n, &put, nullptr) != 0 && put > 0) {
    s += put;
    n -= put;
  }
}

// The last screen, left in the user's buffer as plain text: the rows up
// to the last one that holds text, in the user's colours. True when it
// wrote any.
bool WriteLastScreen(const textscreen::Screen& model) {
  int ends[kRows];
  int last = TextRows(model, ends);
  WCHAR line[kCols + 2];
  for (int y = 1; y <= last; ++y) {
    DWORD n = 0;
    for (int x = 1; x <= ends[y - 1]; ++x) line[n++] = Glyph(textscreen::At(model, x, y).ch);
    line[n++] = L'\r';
    line[n++] = L'\n';
    WriteUser(line, n);
  }
  return last > 0;
}

}  // namespace

bool Start(int* rows, int* cols) {
  if (!console::OutputIsConsole()) return false;
  state.user = console::Output();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(state.user, &info) == 0) return false;
  state.user_attributes = info.wAttributes;
  const char* no_colour = std::getenv("NO_COLOR");
  state.monochrome = no_colour != nullptr && *no_colour != '\0';
  state.screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (state.screen == INVALID_HANDLE_VALUE) return false;
  // The new buffer as large as the user's window.
  SHORT width = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  SHORT height = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  SetConsoleScreenBufferSize(state.screen, COORD{width, height});
  SetConsoleTextAttribute(state.screen, state.user_attributes);
  terminal::Hold(nullptr, 0);
  console::Took(state.user);
  if (SetConsoleActiveScreenBuffer(state.screen) == 0) {
    console::Gave();
    terminal::Release();
    CloseHandle(state.screen);
    return false;
  }
  state.rows = *rows;
  state.cols = *cols;
  FitBuffer();
  *rows = state.rows;
  *cols = state.cols;
  return true;
}

void Redraw(bool /*reenter*/, int* rows, int* cols) {
  FitBuffer();
  *rows = state.rows;
  *cols = state.cols;
}

void Show(const Frame& frame) {
  if (frame.whole) ClearBuffer();
  DrawCells(frame);
  PlaceCursor(frame);
}

bool End(const textscreen::Screen& model) {
  SetConsoleActiveScreenBuffer(state.user);
  console::Gave();
  CloseHandle(state.screen);
  terminal::Release();
  return WriteLastScreen(model);
}

}  // namespace surface
