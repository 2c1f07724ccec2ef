// The terminal side of the direct console, drawn through terminfo.
//
// What it relies on of the terminal, all through terminfo: cursor
// addressing (cup, required), the alternate screen (smcup/rmcup) where
// there is one, clear, cursor visibility (civis/cnorm), colours
// (setaf/setab: 16 where the terminal has them; else 8, with bold for the
// bright foregrounds; else none, with reverse video and bold), the default
// colours (sgr0, op) and whether the last column waits before it wraps
// (xenl). Every cell is drawn as the glyph of its code page 866 byte
// in the locale's charset (terminal::Glyph), so no data byte ever reaches
// the terminal as a control code. A frame is one write of the cells that
// changed; nothing else is sent: no palette, no keypad mode, one entry into
// the alternate screen and one exit (again only around a suspend).
//
// Output into the window is held back until the next frame (or anything
// else that needs the model) and then written in one batch, which skips
// the lines that would have scrolled out of the window meanwhile.
//
// The viewport: on a terminal smaller than 80 x 25 the part of the model in
// view keeps the cursor in view and, among such positions, shows the most
// rows (then columns) that hold text, the nearest to where it stood on a
// tie; at 80 x 25 or larger it is the whole model and costs nothing.
#include "display.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console_out.h"
#include "process.h"
#include "terminal.h"
#include "terminfo.h"

namespace display {

namespace {

using namespace terminfo;  // the library's own names: setupterm, tigetstr, ...

using textscreen::kCols;
using textscreen::kRows;

enum class Mode { kUndecided, kTerminal, kTranscript };

Mode mode = Mode::kUndecided;
bool active = false;
textscreen::Screen model;
textscreen::Cell shown[kRows][kCols];  // what the terminal shows, by terminal position
bool repaint_all = true;
std::uint64_t shown_version = ~0ull;
timespec last_frame{};
int term_rows = kRows, term_cols = kCols;
int view_top = 0, view_left = 0;  // the model cell at the terminal's top-left, from 0
int colours = 0;                  // 0, 8 or 16
bool waits_before_wrap = true;    // xenl: the bottom-right cell can be written
bool cursor_shown = true;
// A hint on the bottom row, over the model's cells there: in the status
// bar's colours, right-aligned in its 79 columns.
textscreen::Cell hint_row[kCols - 1];
bool hint_on = false;
bool hint_changed = false;

// The capabilities used, looked up once.
const char* cap_cup = nullptr;
const char* cap_smcup = nullptr;
const char* cap_clear = nullptr;
const char* cap_sgr0 = nullptr;
const char* cap_bold = nullptr;
const char* cap_rev = nullptr;
const char* cap_setaf = nullptr;
const char* cap_setab = nullptr;
const char* cap_civis = nullptr;
const char* cap_cnorm = nullptr;

// One frame is built here and sent with one write.
constexpr std::size_t kFrameBytes = 1 << 17;
char frame[kFrameBytes];
std::size_t frame_len = 0;
constexpr std::int8_t kUnknownPen = -2;
std::int8_t pen_fg = kUnknownPen, pen_bg = kUnknownPen;
int at_row = -1, at_col = -1;  // the terminal's cursor while a frame is built; -1 not known

constexpr int kFrameNs = 16'000'000;  // about 60 frames a second

// Output held back for the model: a program that writes line after line
// puts far more into the window between two frames than stays in it.
constexpr std::size_t kHeldBytes = 1 << 16;
char held[kHeldBytes];
std::size_t held_len = 0;

void WriteHeld() {
  if (held_len == 0) return;
  textscreen::PutBatch(model, held, held_len);
  held_len = 0;
}

void SendFrame() {
  terminal::Send(frame, frame_len);
  frame_len = 0;
}

void Emit(const char* s, std::size_t n) {
  if (n > kFrameBytes - frame_len) SendFrame();
  std::memcpy(frame + frame_len, s, n);
  frame_len += n;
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
  if (!console_out::IsTerminal()) return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
  int err = 0;
  if (setupterm(nullptr, 1, &err) != OK) return false;
  cap_cup = Lookup("cup");
  if (cap_cup == nullptr) {
    del_curterm(cur_term);
    return false;
  }
  return true;
}

// Default colours, the cursor shown, the alternate screen left.
void GiveBack() {
  Cap(cap_sgr0);
  Cap(Lookup("op"));
  Cap(cap_cnorm);
  Cap(Lookup("rmcup"));
}

bool StartTerminal() {
  cap_smcup = Lookup("smcup");
  cap_clear = Lookup("clear");
  cap_sgr0 = Lookup("sgr0");
  cap_bold = Lookup("bold");
  cap_rev = Lookup("rev");
  if (cap_rev == nullptr) cap_rev = Lookup("smso");
  cap_setaf = Lookup("setaf");
  cap_setab = Lookup("setab");
  cap_civis = Lookup("civis");
  cap_cnorm = Lookup("cnorm");
  int n = tigetnum("colors");
  colours = cap_setaf == nullptr || cap_setab == nullptr ? 0 : n >= 16 ? 16 : n >= 8 ? 8 : 0;
  waits_before_wrap = tigetflag("xenl") > 0 || tigetflag("am") <= 0;
  // What gives the terminal back, prepared now for the signal handlers.
  GiveBack();
  bool held = terminal::Hold(frame, frame_len);
  frame_len = 0;
  if (!held) {
    del_curterm(cur_term);
    return false;
  }
  Cap(cap_smcup);
  SendFrame();
  terminal::Size(&term_rows, &term_cols);
  active = true;
  return true;
}

// PC colour numbers to the terminal's (the PC has blue at 1, red at 4).
// Without colours the cells look as on a monochrome adapter: a light grey
// background in reverse video, a bright foreground in bold, the rest plain.
int TerminalColour(int pc) {
  static const int base[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return base[pc & 7] + ((pc & 8) && colours >= 16 ? 8 : 0);
}

void Pen(const textscreen::Cell& c) {
  if (c.fg == pen_fg && c.bg == pen_bg) return;
  Cap(cap_sgr0);
  if (c.fg >= 8 && colours < 16) Cap(cap_bold);
  if (colours == 0 && c.bg == 7) Cap(cap_rev);
  if (colours > 0 && c.fg >= 0) Cap(tiparm(cap_setaf, TerminalColour(c.fg)));
  if (colours > 0 && c.bg >= 0) Cap(tiparm(cap_setab, TerminalColour(c.bg)));
  pen_fg = c.fg;
  pen_bg = c.bg;
}

void MoveTo(int row, int col) {
  if (row == at_row && col == at_col) return;
  Cap(tiparm(cap_cup, row, col));
  at_row = row;
  at_col = col;
}

bool Blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// What the terminal is to show at column x, row y of the model.
const textscreen::Cell& Visible(int x, int y) {
  if (y == kRows && x < kCols && hint_on) return hint_row[x - 1];
  return textscreen::At(model, x, y);
}

// Of the offsets that keep the cursor in a span of lines out of size, the
// one that shows the most lines holding text; on a tie the nearest to where
// the view stands.
int BestOffset(int size, int span, int cursor, const bool holds[], int standing) {
  if (span >= size) return 0;
  int lo = cursor - span + 1 > 0 ? cursor - span + 1 : 0;
  int hi = cursor < size - span ? cursor : size - span;
  int best = standing, best_count = -1;
  for (int o = lo; o <= hi; ++o) {
    int count = 0;
    for (int i = o; i < o + span; ++i) count += holds[i] ? 1 : 0;
    int distance = std::abs(o - standing), best_distance = std::abs(best - standing);
    if (count > best_count || (count == best_count && distance < best_distance)) {
      best = o;
      best_count = count;
    }
  }
  return best;
}

// The rows first; then the columns, counting the text of the rows in view.
void ChooseViewport(int rows, int cols) {
  if (rows >= kRows && cols >= kCols) {
    view_top = view_left = 0;
    return;
  }
  bool row_text[kRows] = {}, col_text[kCols] = {};
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols && !row_text[y]; ++x) row_text[y] = !Blank(Visible(x + 1, y + 1).ch);
  int top = BestOffset(kRows, rows, model.y - 1, row_text, view_top);
  for (int y = top; y < top + rows && y < kRows; ++y)
    for (int x = 0; x < kCols; ++x)
      if (!Blank(Visible(x + 1, y + 1).ch)) col_text[x] = true;
  int left = BestOffset(kCols, cols, model.x - 1, col_text, view_left);
  if (top != view_top || left != view_left) repaint_all = true;
  view_top = top;
  view_left = left;
}

constexpr int kShortGap = 4;  // cells; a cursor move takes at least 6 bytes

void DrawCells(int rows, int cols) {
  char glyph[terminal::kMaxGlyphBytes];
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const textscreen::Cell& cell = Visible(view_left + x + 1, view_top + y + 1);
      if (!repaint_all && cell == shown[y][x]) continue;
      // Without a pending wrap, the bottom-right cell would scroll the screen.
      if (y == term_rows - 1 && x == term_cols - 1 && !waits_before_wrap) continue;
      // A short run of unchanged cells in the pen's colours costs fewer
      // bytes written again than a cursor move, and keeps a line's text
      // in one piece.
      if (y == at_row && at_col >= 0 && at_col < x && x - at_col <= kShortGap) {
        int k = at_col;
        while (k < x && shown[y][k].fg == pen_fg && shown[y][k].bg == pen_bg) ++k;
        if (k == x) {
          for (int j = at_col; j < x; ++j) Emit(glyph, terminal::Glyph(shown[y][j].ch, glyph));
          at_col = x;
        }
      }
      MoveTo(y, x);
      Pen(cell);
      Emit(glyph, terminal::Glyph(cell.ch, glyph));
      shown[y][x] = cell;
      at_col = x + 1 < term_cols ? x + 1 : -1;
      if (at_col < 0) at_row = -1;
    }
}

void PlaceCursor(int rows, int cols) {
  int cy = model.y - 1 - view_top, cx = model.x - 1 - view_left;
  bool visible = cy >= 0 && cy < rows && cx >= 0 && cx < cols;
  if (visible != cursor_shown) {
    Cap(visible ? cap_cnorm : cap_civis);
    cursor_shown = visible;
  }
  if (visible) MoveTo(cy, cx);
}

// Without an alternate screen the last screen stays where it is, as the
// terminal shows it: the cursor goes to the line below its last row that
// holds text; a screen that holds none is cleared in the terminal's own
// colours (those are set again by then).
void LeaveInPlace() {
  int rows = term_rows < kRows ? term_rows : kRows;
  int cols = term_cols < kCols ? term_cols : kCols;
  int last = -1;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols && last < y; ++x)
      if (!Blank(shown[y][x].ch)) last = y;
  if (last < 0) {
    Cap(cap_clear);
    return;
  }
  at_row = at_col = -1;
  if (last + 1 < term_rows) {
    MoveTo(last + 1, 0);
  } else {
    MoveTo(last, 0);
    Emit("\r\n", 2);
  }
}

// The last screen, left in the shell's screen as plain text: the rows up to
// the last one that holds text, in glyphs and the default colours. True
// when it wrote any.
bool WriteLastScreen() {
  int last = 0;
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kCols; ++x)
      if (!Blank(textscreen::At(model, x, y).ch)) last = y;
  char glyph[terminal::kMaxGlyphBytes];
  for (int y = 1; y <= last; ++y) {
    int end = kCols;
    while (end > 0 && Blank(textscreen::At(model, end, y).ch)) --end;
    for (int x = 1; x <= end; ++x) Emit(glyph, terminal::Glyph(textscreen::At(model, x, y).ch, glyph));
    Emit("\r\n", 2);
  }
  SendFrame();
  return last > 0;
}

long ElapsedNs(const timespec& since) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return (now.tv_sec - since.tv_sec) * 1'000'000'000L + (now.tv_nsec - since.tv_nsec);
}

// Once, at the first console call; kept out of line so that the check on
// every later call (millions in a long search) costs no more than a load.
[[gnu::noinline]] void Decide() {
  process::AtExit(process::Stage::kDisplay, End);
  textscreen::Reset(model);
  console_out::Flush();
  mode = TerminalUsable() && StartTerminal() ? Mode::kTerminal : Mode::kTranscript;
}

}  // namespace

bool UseTerminal() {
  if (mode == Mode::kUndecided) Decide();
  return mode == Mode::kTerminal;
}

bool Active() { return active; }

textscreen::Screen& Model() {
  WriteHeld();
  return model;
}

void Put(const char* text, std::size_t n) {
  if (n > kHeldBytes - held_len) WriteHeld();
  if (n > kHeldBytes) {
    textscreen::PutBatch(model, text, n);
    return;
  }
  std::memcpy(held + held_len, text, n);
  held_len += n;
}

void Present() {
  WriteHeld();
  if (!active) return;
  bool reenter = false;
  if (terminal::TakeRedraw(&reenter)) {
    if (reenter) Cap(cap_smcup);
    if (reenter && !cursor_shown) Cap(cap_civis);
    terminal::Size(&term_rows, &term_cols);
    repaint_all = true;
  }
  if (model.version == shown_version && !repaint_all && !hint_changed) return;
  hint_changed = false;
  int rows = term_rows < kRows ? term_rows : kRows;
  int cols = term_cols < kCols ? term_cols : kCols;
  ChooseViewport(rows, cols);
  if (repaint_all) {
    Cap(cap_sgr0);
    Cap(cap_clear);
    pen_fg = pen_bg = kUnknownPen;
    at_row = at_col = -1;
  }
  DrawCells(rows, cols);
  repaint_all = false;
  shown_version = model.version;
  PlaceCursor(rows, cols);
  SendFrame();
  clock_gettime(CLOCK_MONOTONIC_COARSE, &last_frame);
}

void Changed() {
  if (active && ElapsedNs(last_frame) >= kFrameNs) Present();
}

void Hint(const char* text) {
  if (!active || (text != nullptr && !terminal::InputIsTerminal())) return;
  hint_changed = hint_on || text != nullptr;
  hint_on = text != nullptr;
  if (!hint_on) return;
  constexpr int kWidth = kCols - 1;
  int n = static_cast<int>(std::strlen(text));
  if (n > kWidth) n = kWidth;
  for (int x = 0; x < kWidth; ++x) {
    auto ch = static_cast<std::uint8_t>(x < kWidth - n ? ' ' : text[x - (kWidth - n)]);
    hint_row[x] = textscreen::Cell{ch, 0, 7, 0};  // black on light grey
  }
}

int ReadKey() {
  if (!active) return -1;
  Hint(nullptr);
  for (;;) {
    Present();
    int key = terminal::ReadKey();
    if (key != terminal::kRedraw) return key < 0 ? -1 : key;
  }
}

int ReadLine(char* buf, int cap) {
  if (!active || cap < 2) return 0;
  int n = 0;
  for (;;) {
    int key = ReadKey();
    if (key < 0) return n;
    if (key == '\n' || key == '\r') {
      buf[n++] = '\n';
      textscreen::PutStream(model, "\n", 1);
      return n;
    }
    if (key == 127 || key == 8) {
      if (n > 0) {
        --n;
        textscreen::PutStream(model, "\b \b", 3);
      }
    } else if ((key >= 0x20 || key == 0) && n < cap - 1) {
      char c = static_cast<char>(key == 0 ? '?' : key);  // 0: a character code page 866 lacks
      buf[n++] = c;
      textscreen::PutStream(model, &c, 1);
    }
  }
}

void End() {
  if (!active) return;
  hint_changed = hint_on;
  hint_on = false;
  Present();
  GiveBack();
  bool alternate = cap_smcup != nullptr;
  if (!alternate) LeaveInPlace();
  SendFrame();
  terminal::Release();
  active = false;
  if (!alternate || WriteLastScreen()) console_out::AtLineStart();
  del_curterm(cur_term);
}

}  // namespace display
