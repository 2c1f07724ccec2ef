// The screen model drawn on the console, the same on every system: the
// model and the output held back for it, the hint, the viewport and the
// pace of the frames. What a frame becomes on the screen (a terminal's
// sequences, a Windows console's cells) is the surface's (surface.h).
//
// Output into the window is held back until the next frame (or anything
// else that needs the model) and then written in one batch, which skips
// the lines that would have scrolled out of the window meanwhile
// (textscreen::Hold).
//
// A program may change the model far faster than a console shows frames
// (millions of times a second): the frames that no wait asks for go out at
// most every kFrameNs, and the clock that tells when one is due is read
// about once a frame or once in kMostUnread changes (Changed).
#include "display.h"

#include <cstdint>
#include <cstring>

#include "surface.h"
#include "terminal.h"
#include "ticks.h"
#include "viewport.h"

namespace display {

namespace {

using textscreen::kCols;
using textscreen::kRows;

// The shortest time between two frames that are not asked for by a wait:
// quicker than the eye follows, and the frames cost little of a run.
constexpr long kFrameNs = 16'000'000;
// The most changes between two readings of the clock, whatever their pace
// was: a program whose changes come far apart after a fast stretch (100
// microseconds after nanoseconds) still has its next frame within about
// 100 ms, and on the page hands control back as often.
constexpr std::int64_t kMostUnread = 1024;

struct DisplayState {
  bool active;  // the console shows the model
  textscreen::Screen model;
  bool repaint_all;
  std::uint64_t shown_version;
  // The pace of the frames: when the last went out, when the clock was
  // last read, and the changes given until it is read again.
  std::int64_t frame_ns, read_ns;
  std::int64_t changes;  // given at the last reading (detail::changes_left counts them down)
  int rows, cols;        // the console's size
  viewport::View view;
  // A hint on the bottom row, over the model's cells there: in the status
  // bar's colours, right-aligned in its 79 columns.
  textscreen::Cell hint_row[kCols - 1];
  bool hint_on;
  bool hint_changed;
  surface::Frame frame;
  // Output into the window not yet written into the model: a program that
  // writes line after line puts far more into the window between two
  // frames than stays in it.
  textscreen::Held held;
};

// All zero until Start, which sets what starts otherwise: zeroed memory,
// so that a run that never draws touches none of it.
DisplayState state;

void WriteHeld() { textscreen::WriteHeld(state.model, state.held); }

// What the console is to show at column x, row y of the model.
const textscreen::Cell& Visible(int x, int y) {
  if (y == kRows && x < kCols && state.hint_on) return state.hint_row[x - 1];
  return textscreen::At(state.model, x, y);
}

void ChooseViewport(int rows, int cols) {
  if (rows >= kRows && cols >= kCols) {
    state.view = {0, 0};
    return;
  }
  bool text[kRows][kCols];
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) text[y][x] = !surface::Blank(Visible(x + 1, y + 1).ch);
  viewport::View view = viewport::Choose(text, rows, cols, state.model.y - 1, state.model.x - 1, state.view);
  if (view != state.view) state.repaint_all = true;
  state.view = view;
}

// Brings the console up to date; now is the clock's time, read by the
// caller.
void PresentAt(std::int64_t now) {
  WriteHeld();
  if (!state.active) return;
  state.frame_ns = now;
  bool reenter = false;
  if (terminal::TakeRedraw(&reenter)) {
    surface::Redraw(reenter, &state.rows, &state.cols);
    state.repaint_all = true;
  }
  if (state.model.version == state.shown_version && !state.repaint_all && !state.hint_changed) return;
  state.hint_changed = false;
  int rows = state.rows < kRows ? state.rows : kRows;
  int cols = state.cols < kCols ? state.cols : kCols;
  ChooseViewport(rows, cols);
  surface::Frame& f = state.frame;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) f.cells[y][x] = Visible(state.view.left + x + 1, state.view.top + y + 1);
  f.rows = rows;
  f.cols = cols;
  f.whole = state.repaint_all;
  f.cursor_row = state.model.y - 1 - state.view.top;
  f.cursor_col = state.model.x - 1 - state.view.left;
  f.cursor_visible = f.cursor_row >= 0 && f.cursor_row < rows && f.cursor_col >= 0 && f.cursor_col < cols;
  surface::Show(f);
  state.repaint_all = false;
  state.shown_version = state.model.version;
}

}  // namespace

bool Start() {
  textscreen::Reset(state.model);
  state.repaint_all = true;
  state.shown_version = ~0ull;
  state.rows = kRows;
  state.cols = kCols;
  state.changes = detail::changes_left = 1;
  state.active = surface::Start(&state.rows, &state.cols);
  return state.active;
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

void Present() { PresentAt(state.active ? ticks::CoarseNs() : 0); }

namespace detail {

std::int64_t changes_left = 1;

// The clock is read once the changes given since its last reading are
// made: as many as came, at the pace of the last stretch, in the time to
// just past the next frame's (an eighth of a frame period), so that the
// reading finds the frame due and one reading a frame is the rule; at
// most four times those of the last stretch, so that the count soon grows
// to a fast program's pace from a wait's, and a program that slows down
// is soon read again; and never more than kMostUnread. A frame goes out at
// the first reading at which one is due.
void ReadClock() {
  if (!state.active) {
    changes_left = kMostUnread;
    return;
  }
  std::int64_t now = ticks::CoarseNs();
  std::int64_t since_read = now - state.read_ns;
  state.read_ns = now;
  if (now - state.frame_ns >= kFrameNs) PresentAt(now);
  std::int64_t to_read = state.frame_ns + kFrameNs + kFrameNs / 8 - now;
  std::int64_t most = 4 * state.changes < kMostUnread ? 4 * state.changes : kMostUnread;
  std::int64_t next = since_read > 0 ? state.changes * to_read / since_read : most;
  next = next < 1 ? 1 : next > most ? most : next;
  state.changes = changes_left = next;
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
  bool at_line_start = surface::End(state.model);
  state.active = false;
  return at_line_start;
}

}  // namespace display

namespace surface {

int TextRows(const textscreen::Screen& model, int ends[textscreen::kRows]) {
  using textscreen::kCols;
  int last = 0;
  for (int y = 1; y <= textscreen::kRows; ++y) {
    int end = kCols;
    while (end > 0 && Blank(textscreen::At(model, end, y).ch)) --end;
    ends[y - 1] = end;
    if (end > 0) last = y;
  }
  return last;
}

}  // namespace surface
