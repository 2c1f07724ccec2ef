// The display's surface on a terminal, drawn through terminfo.
//
// What it relies on of the terminal, all through terminfo: cursor
// addressing (cup, required), the alternate screen (smcup/rmcup) where
// there is one, clear, cursor visibility (civis/cnorm), colours
// (setaf/setab: 16 where the terminal has them; else 8, with bold for the
// bright foregrounds; else none, with reverse video and bold, as also where
// NO_COLOR is set and not empty), the default
// colours (sgr0, op) and whether the last column waits before it wraps
// (xenl). What is entered is only used where the way out is there too: the
// alternate screen only with both smcup and rmcup (else the terminal is one
// without an alternate screen), bold and reverse video only with sgr0,
// which ends them, colours only with op or sgr0. Every cell is drawn as the
// glyph of its code page 866 byte in the locale's charset
// (charset::Glyph), so no data byte ever reaches the terminal as a
// control code. A frame is one write of the cells that
// changed; nothing else is sent: no palette, no keypad mode, one entry into
// the alternate screen and one exit (again only around a suspend).
//
// The terminal is taken over when standard output is one that terminfo can
// drive (TERM set, known, not "dumb", with cursor addressing). At a normal
// end a last screen that holds text stays in the shell's screen as plain
// text; without an alternate screen it stays where it is, once.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "charset.h"
#include "surface.h"
#include "terminal.h"
#include "terminfo.h"

namespace surface {

namespace {

using namespace terminfo;  // the library's own names: setupterm, tigetstr, ...

using textscreen::kCols;
using textscreen::kRows;

// One frame is built in one buffer and sent with one write.
constexpr std::size_t kFrameBytes = 1 << 17;
constexpr std::int8_t kUnknownPen = -2;

// The capabilities used, looked up once.
struct Caps {
  const char* cup;
  const char* smcup;  // with rmcup, or neither
  const char* rmcup;
  const char* clear;
  const char* sgr0;
  const char* bold;
  const char* rev;
  const char* setaf;
  const char* setab;
  const char* civis;
  const char* cnorm;
  int colours;             // 0, 8 or 16
  bool waits_before_wrap;  // xenl: the bottom-right cell can be written
};

struct SurfaceState {
  Caps caps;
  textscreen::Cell shown[kRows][kCols];  // what the terminal shows, by terminal position
  int term_rows, term_cols;
  bool cursor_shown;
  // The frame being built, and what the terminal is known to be set to
  // meanwhile: the pen's colours and the cursor (-1: not known).
  char frame[kFrameBytes];
  std::size_t frame_len;
  std::int8_t pen_fg, pen_bg;
  int at_row, at_col;
  int leave_row;  // the last row with text when the bytes that give the terminal back were formed
};

// All zero until Start: a run that never draws touches none of it.
SurfaceState state;

void SendFrame() {
  terminal::Send(state.frame, state.frame_len);
  state.frame_len = 0;
}

void Emit(const char* s, std::size_t n) {
  if (n > kFrameBytes - state.frame_len) SendFrame();
  std::memcpy(state.frame + state.frame_len, s, n);
  state.frame_len += n;
}

int Collect(int c) {
  char b = static_cast<char>(c);
  Emit(&b, 1);
  return c;
}

// A capability without padding ("$<...>") is its own bytes: those go out
// as they stand, the rest through tputs, a byte a call.
void Cap(const char* s) {
  if (s == nullptr) return;
  if (std::strstr(s, "$<") == nullptr) Emit(s, std::strlen(s));
  else tputs(s, 1, Collect);
}

const char* Lookup(const char* name) {
  char* s = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is no string capability.
  if (s == reinterpret_cast<char*>(-1)) return nullptr;  // NOLINT(performance-no-int-to-ptr)
  return s;
}

bool TerminalUsable() {
  const char* term = TerminalName();
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
  int err = 0;
  if (setupterm(nullptr, 1, &err) != OK) return false;
  state.caps.cup = Lookup("cup");
  if (state.caps.cup == nullptr) {
    del_curterm(cur_term);
    return false;
  }
  return true;
}

// Default colours, the cursor shown, the alternate screen left.
void GiveBack() {
  Cap(state.caps.sgr0);
  Cap(Lookup("op"));
  Cap(state.caps.cnorm);
  Cap(state.caps.rmcup);
}

void LookUpCaps() {
  Caps& c = state.caps;
  c.smcup = Lookup("smcup");
  c.rmcup = Lookup("rmcup");
  // A screen entered that cannot be left, or left that was never entered
  // (its way out puts back a cursor and attributes saved by no one):
  // neither, as on a terminal without one.
  if (c.smcup == nullptr || c.rmcup == nullptr) c.smcup = c.rmcup = nullptr;
  c.clear = Lookup("clear");
  c.sgr0 = Lookup("sgr0");
  // Only sgr0 ends bold and reverse video here.
  c.bold = c.sgr0 == nullptr ? nullptr : Lookup("bold");
  c.rev = c.sgr0 == nullptr ? nullptr : Lookup("rev");
  if (c.rev == nullptr && c.sgr0 != nullptr) c.rev = Lookup("smso");
  c.setaf = Lookup("setaf");
  c.setab = Lookup("setab");
  c.civis = Lookup("civis");
  c.cnorm = Lookup("cnorm");
  int n = tigetnum("colors");
  // Colours only where op or sgr0 sets the terminal's own again.
  bool reset = c.sgr0 != nullptr || Lookup("op") != nullptr;
  c.colours = !reset || c.setaf == nullptr || c.setab == nullptr ? 0 : n >= 16 ? 16 : n >= 8 ? 8 : 0;
  // The user's wish for no colours (no-color.org): drawn as without them.
  const char* no_colour = std::getenv("NO_COLOR");
  if (no_colour != nullptr && *no_colour != '\0') c.colours = 0;
  c.waits_before_wrap = tigetflag("xenl") > 0 || tigetflag("am") <= 0;
}

bool StartTerminal() {
  LookUpCaps();
  // What gives the terminal back, prepared now for the signal handlers.
  GiveBack();
  bool held = terminal::Hold(state.frame, state.frame_len);
  state.frame_len = 0;
  state.leave_row = -1;
  if (!held) {
    del_curterm(cur_term);
    return false;
  }
  Cap(state.caps.smcup);
  SendFrame();
  terminal::Size(&state.term_rows, &state.term_cols);
  return true;
}

// PC colour numbers to the terminal's (the PC has blue at 1, red at 4).
// Without colours the cells look as on a monochrome adapter: a light grey
// background in reverse video, a bright foreground in bold, the rest plain.
int TerminalColour(int pc) {
  static const int base[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return base[pc & 7] + ((pc & 8) && state.caps.colours >= 16 ? 8 : 0);
}

void Pen(const textscreen::Cell& c) {
  if (c.fg == state.pen_fg && c.bg == state.pen_bg) return;
  const Caps& caps = state.caps;
  Cap(caps.sgr0);
  if (c.fg >= 8 && caps.colours < 16) Cap(caps.bold);
  if (caps.colours == 0 && c.bg == 7) Cap(caps.rev);
  if (caps.colours > 0 && c.fg >= 0) Cap(tiparm(caps.setaf, TerminalColour(c.fg)));
  if (caps.colours > 0 && c.bg >= 0) Cap(tiparm(caps.setab, TerminalColour(c.bg)));
  state.pen_fg = c.fg;
  state.pen_bg = c.bg;
}

void MoveTo(int row, int col) {
  if (row == state.at_row && col == state.at_col) return;
  Cap(tiparm(state.caps.cup, row, col));
  state.at_row = row;
  state.at_col = col;
}

// A short run of unchanged cells costs fewer bytes written again than a
// cursor move (cup with two numbers), up to this many.
constexpr int kShortGap = 4;

void DrawCells(const Frame& f) {
  char glyph[charset::kMaxGlyphBytes];
  auto& shown = state.shown;
  for (int y = 0; y < f.rows; ++y)
    for (int x = 0; x < f.cols; ++x) {
      const textscreen::Cell& cell = f.cells[y][x];
      if (!f.whole && cell == shown[y][x]) continue;
      // Without a pending wrap, the bottom-right cell would scroll the screen.
      if (y == state.term_rows - 1 && x == state.term_cols - 1 && !state.caps.waits_before_wrap) continue;
      // A short run of unchanged cells in the pen's colours is written
      // again rather than jumped over, which keeps a line's text in one
      // piece.
      if (y == state.at_row && state.at_col >= 0 && state.at_col < x && x - state.at_col <= kShortGap) {
        int k = state.at_col;
        while (k < x && shown[y][k].fg == state.pen_fg && shown[y][k].bg == state.pen_bg) ++k;
        if (k == x) {
          for (int j = state.at_col; j < x; ++j) Emit(glyph, charset::Glyph(shown[y][j].ch, glyph));
          state.at_col = x;
        }
      }
      MoveTo(y, x);
      Pen(cell);
      Emit(glyph, charset::Glyph(cell.ch, glyph));
      shown[y][x] = cell;
      state.at_col = x + 1 < state.term_cols ? x + 1 : -1;
      if (state.at_col < 0) state.at_row = -1;
    }
}

void PlaceCursor(const Frame& f) {
  if (f.cursor_visible != state.cursor_shown) {
    Cap(f.cursor_visible ? state.caps.cnorm : state.caps.civis);
    state.cursor_shown = f.cursor_visible;
  }
  if (f.cursor_visible) MoveTo(f.cursor_row, f.cursor_col);
}

// Without an alternate screen the last screen stays where it is, as the
// terminal shows it: the cursor goes to the line below its last row that
// holds text; a screen that holds none is cleared in the terminal's own
// colours (those are set again by then).
// The last row of the terminal's that holds text, or -1.
int LastTextRow() {
  int rows = state.term_rows < kRows ? state.term_rows : kRows;
  int cols = state.term_cols < kCols ? state.term_cols : kCols;
  int last = -1;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols && last < y; ++x)
      if (!Blank(state.shown[y][x].ch)) last = y;
  return last;
}

// The cursor to the start of the line below row last.
void BelowRow(int last) {
  if (last + 1 < state.term_rows) {
    Cap(tiparm(state.caps.cup, last + 1, 0));
  } else {
    Cap(tiparm(state.caps.cup, last, 0));
    Emit("\r\n", 2);
  }
}

void LeaveInPlace() {
  int last = LastTextRow();
  if (last < 0) {
    Cap(state.caps.clear);
    return;
  }
  state.at_row = state.at_col = -1;
  BelowRow(last);
}

// Without an alternate screen a fatal signal or a suspend, too, leaves the
// cursor at the start of the line below the last row that holds text, as
// the end does: the bytes that give the terminal back are formed anew
// whenever that row changes.
void KeepLeaveBelow() {
  int last = LastTextRow();
  if (last == state.leave_row) return;
  state.leave_row = last;
  GiveBack();
  if (last >= 0) BelowRow(last);
  terminal::SetLeave(state.frame, state.frame_len);
  state.frame_len = 0;
}

// The last screen, left in the shell's screen as plain text: the rows up to
// the last one that holds text, in glyphs and the default colours. True
// when it wrote any.
bool WriteLastScreen(const textscreen::Screen& model) {
  int ends[kRows];
  int last = TextRows(model, ends);
  char glyph[charset::kMaxGlyphBytes];
  for (int y = 1; y <= last; ++y) {
    for (int x = 1; x <= ends[y - 1]; ++x) Emit(glyph, charset::Glyph(textscreen::At(model, x, y).ch, glyph));
    Emit("\r\n", 2);
  }
  SendFrame();
  return last > 0;
}

}  // namespace

bool Start(int* rows, int* cols) {
  state.caps.waits_before_wrap = true;
  state.term_rows = *rows;
  state.term_cols = *cols;
  state.cursor_shown = true;
  state.pen_fg = state.pen_bg = kUnknownPen;
  state.at_row = state.at_col = -1;
  if (!TerminalUsable() || !StartTerminal()) return false;
  *rows = state.term_rows;
  *cols = state.term_cols;
  return true;
}

void Redraw(bool reenter, int* rows, int* cols) {
  if (reenter) Cap(state.caps.smcup);
  if (reenter && !state.cursor_shown) Cap(state.caps.civis);
  terminal::Size(&state.term_rows, &state.term_cols);
  *rows = state.term_rows;
  *cols = state.term_cols;
}

void Show(const Frame& frame) {
  if (frame.whole) {
    Cap(state.caps.sgr0);
    Cap(state.caps.clear);
    state.pen_fg = state.pen_bg = kUnknownPen;
    state.at_row = state.at_col = -1;
  }
  DrawCells(frame);
  PlaceCursor(frame);
  SendFrame();
  if (state.caps.smcup == nullptr) KeepLeaveBelow();
}

bool End(const textscreen::Screen& model) {
  GiveBack();
  bool alternate = state.caps.smcup != nullptr;
  if (!alternate) LeaveInPlace();
  // Everything is out before the modes come back, for the terminal to read
  // while no Ctrl-C can discard it (terminal::Release).
  bool at_line_start = !alternate || WriteLastScreen(model);
  SendFrame();
  terminal::Release();
  del_curterm(cur_term);
  return at_line_start;
}

}  // namespace surface
