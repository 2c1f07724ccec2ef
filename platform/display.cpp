// The terminal side of the direct console, through ncursesw.
//
// What it relies on of the terminal, all through terminfo: the alternate
// screen (smcup/rmcup), cursor addressing and visibility, colours (16 where
// the terminal has them; else 8, with bold for the bright foregrounds),
// the terminal's default colours (use_default_colors), and the keypad
// sequences that curses decodes into single keys. Every cell is drawn as
// the Unicode glyph of its code page 866 byte, so no data byte ever reaches
// the terminal as a control code.
#include "display.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include "console_out.h"
#include "cp866.h"
#include "process.h"

namespace display {

namespace {

enum class Mode { kUndecided, kTerminal, kTranscript };

Mode mode = Mode::kUndecided;
bool active = false;
textscreen::Screen model;
textscreen::Cell shown[textscreen::kRows][textscreen::kCols];  // what the terminal shows
bool repaint_all = true;
int shown_lines = 0, shown_cols = 0;
std::uint64_t shown_version = ~0ull;
timespec last_frame{};
SCREEN* term_screen = nullptr;
bool sixteen_colours = false;
bool cursor_shown = true;
short pairs[17][9];  // colour pair for (fg + 1, bg + 1); 0 = not made yet

// What the signal handlers send to give the terminal back, prepared while
// it is still safe to prepare it.
char restore[512];
std::size_t restore_len = 0;
termios saved_modes;
bool have_saved_modes = false;

constexpr int kFrameNs = 16'000'000;  // about 60 frames a second

int Collect(int c) {
  if (restore_len < sizeof restore) restore[restore_len++] = static_cast<char>(c);
  return c;
}

void AddCap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  // tigetstr answers (char*)-1 for a name that is no string capability.
  if (s != nullptr && s != reinterpret_cast<char*>(-1)) tputs(s, 1, Collect);  // NOLINT(performance-no-int-to-ptr)
}

// A fatal signal's step: only async-signal-safe calls.
void RestoreOnSignal() {
  if (!active) return;
  ssize_t ignored = ::write(1, restore, restore_len);
  (void)ignored;
  if (have_saved_modes) ::tcsetattr(1, TCSANOW, &saved_modes);
}

bool Utf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  // The terminal shows UTF-8 glyphs; take a UTF-8 character type if the
  // user's locale names none.
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}

bool TerminalUsable() {
  if (!console_out::IsTerminal()) return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
  int err = 0;
  if (setupterm(nullptr, 1, &err) != OK) return false;
  del_curterm(cur_term);
  return Utf8Locale();
}

bool StartTerminal() {
  if (::tcgetattr(1, &saved_modes) == 0) have_saved_modes = true;
  term_screen = newterm(nullptr, stdout, stdin);
  if (term_screen == nullptr) return false;
  set_term(term_screen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  typeahead(-1);
  if (has_colors()) {
    start_color();
    use_default_colors();
    sixteen_colours = COLORS >= 16;
  }
  restore_len = 0;
  AddCap("sgr0");
  AddCap("op");
  AddCap("cnorm");
  AddCap("rmkx");
  AddCap("rmcup");
  // Until it has once been suspended, curses treats the screen as not yet
  // set up and flushes its output at every cursor move, so that a frame
  // would reach the terminal in dozens of writes. Suspending and resuming
  // once before anything is drawn makes every frame a single write.
  endwin();
  wrefresh(stdscr);
  active = true;
  process::AtSignal(RestoreOnSignal);
  return true;
}

// PC colour numbers to curses colours (the PC has blue at 1, red at 4).
short CursesColour(int pc) {
  static const short base[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(base[pc & 7] + ((pc & 8) && sixteen_colours ? 8 : 0));
}

short Pair(int fg, int bg) {
  if (!has_colors()) return 0;
  short& p = pairs[fg + 1][bg + 1];
  if (p == 0) {
    int made = alloc_pair(fg < 0 ? -1 : CursesColour(fg), bg < 0 ? -1 : CursesColour(bg));
    p = made > 0 ? static_cast<short>(made) : 0;
  }
  return p;
}

void Draw(int y, int x, const textscreen::Cell& c) {
  wchar_t wc[2] = {static_cast<wchar_t>(cp866::kGlyph[c.ch]), 0};
  attr_t attr = A_NORMAL;
  if (c.fg >= 8 && !sixteen_colours) attr |= A_BOLD;
  cchar_t cc;
  setcchar(&cc, wc, attr, Pair(c.fg, c.bg), nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
}

long ElapsedNs(const timespec& since) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return (now.tv_sec - since.tv_sec) * 1'000'000'000L + (now.tv_nsec - since.tv_nsec);
}

}  // namespace

bool UseTerminal() {
  if (mode == Mode::kUndecided) {
    process::AtExit(process::Stage::kDisplay, End);
    textscreen::Reset(model);
    console_out::Flush();
    mode = TerminalUsable() && StartTerminal() ? Mode::kTerminal : Mode::kTranscript;
  }
  return mode == Mode::kTerminal;
}

bool Active() { return active; }

textscreen::Screen& Model() { return model; }

void Present() {
  if (!active) return;
  if (LINES != shown_lines || COLS != shown_cols) {
    shown_lines = LINES;
    shown_cols = COLS;
    repaint_all = true;
    clearok(curscr, TRUE);
  }
  if (model.version == shown_version && !repaint_all) return;
  int rows = LINES < textscreen::kRows ? LINES : textscreen::kRows;
  int cols = COLS < textscreen::kCols ? COLS : textscreen::kCols;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const textscreen::Cell& cell = textscreen::At(model, x + 1, y + 1);
      if (repaint_all || !(cell == shown[y][x])) {
        Draw(y, x, cell);
        shown[y][x] = cell;
      }
    }
  repaint_all = false;
  shown_version = model.version;
  int cy = model.y - 1, cx = model.x - 1;
  bool visible = cy < rows && cx < cols;  // the cursor may lie beyond a small terminal
  if (visible != cursor_shown) {
    curs_set(visible ? 1 : 0);  // sent at once, so only when it changes
    cursor_shown = visible;
  }
  if (visible) wmove(stdscr, cy, cx);
  wrefresh(stdscr);
  clock_gettime(CLOCK_MONOTONIC_COARSE, &last_frame);
}

void Changed() {
  if (active && ElapsedNs(last_frame) >= kFrameNs) Present();
}

int ReadKey() {
  if (!active) return -1;
  for (;;) {
    Present();
    wint_t wc;
    int r = wget_wch(stdscr, &wc);
    if (r == ERR) return -1;
    if (r == KEY_CODE_YES) {
      if (wc == KEY_RESIZE) {
        repaint_all = true;
        continue;
      }
      return 0;
    }
    int b = cp866::FromUnicode(static_cast<char32_t>(wc));
    return b < 0 ? 0 : b;
  }
}

int ReadLine(char* buf, int cap) {
  if (!active || cap < 2) return 0;
  int n = 0;
  for (;;) {
    Present();
    wint_t wc;
    int r = wget_wch(stdscr, &wc);
    if (r == ERR) return n;
    bool enter = (r == OK && (wc == '\n' || wc == '\r')) || (r == KEY_CODE_YES && wc == KEY_ENTER);
    bool erase = (r == OK && (wc == 127 || wc == 8)) || (r == KEY_CODE_YES && wc == KEY_BACKSPACE);
    if (r == KEY_CODE_YES && wc == KEY_RESIZE) {
      repaint_all = true;
    } else if (enter) {
      buf[n++] = '\n';
      textscreen::PutStream(model, "\n", 1);
      return n;
    } else if (erase) {
      if (n > 0) {
        --n;
        textscreen::PutStream(model, "\b \b", 3);
      }
    } else if (r == OK && wc >= 0x20 && n < cap - 1) {
      int b = cp866::FromUnicode(static_cast<char32_t>(wc));
      char c = static_cast<char>(b < 0 ? '?' : b);
      buf[n++] = c;
      textscreen::PutStream(model, &c, 1);
    }
  }
}

void DiscardInput() {
  if (active) flushinp();
}

void End() {
  if (!active) return;
  Present();
  endwin();
  active = false;
  delscreen(term_screen);
  term_screen = nullptr;
}

}  // namespace display
