// The screen model drawn on a Windows console through the classic console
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
#include "display.h"

#include <cstdlib>
#include <cstring>

#include "console.h"
#include "cp866.h"
#include "terminal.h"
#include "ticks.h"
#include "viewport.h"

namespace display {

namespace {

using textscreen::kCols;
using textscreen::kRows;

constexpr std::int64_t kFrameNs = 16'000'000;

struct DisplayState {
  bool active;
  textscreen::Screen model;
  HANDLE user;    // the standard output's buffer
  HANDLE screen;  // the display's own
  WORD user_attributes;
  bool monochrome;
  CHAR_INFO shown[kRows][kCols];  // what the console shows, by console position
  bool repaint_all;
  std::uint64_t shown_version;
  std::int64_t last_frame;
  int rows, cols;  // the console window's size
  viewport::View view;
  textscreen::Cell hint_row[kCols - 1];
  bool hint_on;
  bool hint_changed;
  textscreen::Held held;
};

DisplayState state;

void WriteHeld() { textscreen::WriteHeld(state.model, state.held); }

bool Blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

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

const textscreen::Cell& Visible(int x, int y) {
  if (y == kRows && x < kCols && state.hint_on) return state.hint_row[x - 1];
  return textscreen::At(state.model, x, y);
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

void ChooseViewport(int rows, int cols) {
  if (rows >= kRows && cols >= kCols) {
    state.view = {0, 0};
    return;
  }
  bool text[kRows][kCols];
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) text[y][x] = !Blank(Visible(x + 1, y + 1).ch);
  viewport::View view = viewport::Choose(text, rows, cols, state.model.y - 1, state.model.x - 1, state.view);
  if (view != state.view) state.repaint_all = true;
  state.view = view;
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
void DrawCells(int rows, int cols) {
  static CHAR_INFO frame[kRows][kCols];
  int top = rows, bottom = -1, left = cols, right = -1;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const textscreen::Cell& cell = Visible(state.view.left + x + 1, state.view.top + y + 1);
      CHAR_INFO c;
      c.Char.UnicodeChar = Glyph(cell.ch);
      c.Attributes = Attributes(cell);
      frame[y][x] = c;
      CHAR_INFO& s = state.shown[y][x];
      if (!state.repaint_all && s.Char.UnicodeChar == c.Char.UnicodeChar && s.Attributes == c.Attributes) continue;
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

void PlaceCursor(int rows, int cols) {
  int cy = state.model.y - 1 - state.view.top, cx = state.model.x - 1 - state.view.left;
  bool visible = cy >= 0 && cy < rows && cx >= 0 && cx < cols;
  CONSOLE_CURSOR_INFO cursor;
  if (GetConsoleCursorInfo(state.screen, &cursor) != 0 && (cursor.bVisible != 0) != visible) {
    cursor.bVisible = visible ? TRUE : FALSE;
    SetConsoleCursorInfo(state.screen, &cursor);
  }
  if (visible) SetConsoleCursorPosition(state.screen, COORD{static_cast<SHORT>(cx), static_cast<SHORT>(cy)});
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
bool WriteLastScreen() {
  const textscreen::Screen& model = state.model;
  int last = 0;
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kCols; ++x)
      if (!Blank(textscreen::At(model, x, y).ch)) last = y;
  WCHAR line[kCols + 2];
  for (int y = 1; y <= last; ++y) {
    int end = kCols;
    while (end > 0 && Blank(textscreen::At(model, end, y).ch)) --end;
    DWORD n = 0;
    for (int x = 1; x <= end; ++x) line[n++] = Glyph(textscreen::At(model, x, y).ch);
    line[n++] = L'\r';
    line[n++] = L'\n';
    WriteUser(line, n);
  }
  return last > 0;
}

bool StartConsole() {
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
  SHORT cols = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  SetConsoleScreenBufferSize(state.screen, COORD{cols, rows});
  SetConsoleTextAttribute(state.screen, state.user_attributes);
  terminal::Hold(nullptr, 0);
  console::Took(state.user);
  if (SetConsoleActiveScreenBuffer(state.screen) == 0) {
    console::Gave();
    terminal::Release();
    CloseHandle(state.screen);
    return false;
  }
  FitBuffer();
  state.active = true;
  return true;
}

}  // namespace

bool Start() {
  textscreen::Reset(state.model);
  state.repaint_all = true;
  state.shown_version = ~0ull;
  state.rows = kRows;
  state.cols = kCols;
  return StartConsole();
}

textscreen::Screen& Model() {
  WriteHeld();
  return state.model;
}

void Put(const char* text, std::size_t n) { textscreen::Hold(state.model, state.held, text, n); }

void Clear() {
  textscreen::DropHeld(state.held);
  textscreen::Clear(state.model);
}

void Present() {
  WriteHeld();
  if (!state.active) return;
  bool reenter = false;
  if (terminal::TakeRedraw(&reenter)) {
    FitBuffer();
    state.repaint_all = true;
  }
  if (state.model.version == state.shown_version && !state.repaint_all && !state.hint_changed) return;
  state.hint_changed = false;
  int rows = state.rows < kRows ? state.rows : kRows;
  int cols = state.cols < kCols ? state.cols : kCols;
  ChooseViewport(rows, cols);
  if (state.repaint_all) ClearBuffer();
  DrawCells(rows, cols);
  state.repaint_all = false;
  state.shown_version = state.model.version;
  PlaceCursor(rows, cols);
  state.last_frame = ticks::CoarseNs();
}

// display::Changed counts down changes_left and reads the clock here; the
// console is asked at every change.
namespace detail {

std::int64_t changes_left = 1;

void ReadClock() {
  changes_left = 1;
  if (state.active && ticks::CoarseNs() - state.last_frame >= kFrameNs) Present();
}

}  // namespace detail

void Hint(const char* text) {
  if (!state.active || (text != nullptr && !terminal::InputIsTerminal())) return;
  state.hint_changed = state.hint_on || text != nullptr;
  state.hint_on = text != nullptr;
  if (!state.hint_on) return;
  constexpr int kWidth = kCols - 1;
  int n = static_cast<int>(std::strlen(text));
  if (n > kWidth) n = kWidth;
  for (int x = 0; x < kWidth; ++x) {
    auto ch = static_cast<std::uint8_t>(x < kWidth - n ? ' ' : text[x - (kWidth - n)]);
    state.hint_row[x] = textscreen::Cell{ch, 0, 7, 0};  // black on light grey
  }
}

bool End() {
  if (!state.active) return false;
  state.hint_changed = state.hint_on;
  state.hint_on = false;
  Present();
  SetConsoleActiveScreenBuffer(state.user);
  console::Gave();
  CloseHandle(state.screen);
  terminal::Release();
  state.active = false;
  return WriteLastScreen();
}

}  // namespace display
