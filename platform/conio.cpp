#include "conio.h"

#include <cstdarg>

#include "display.h"
#include "format.h"
#include "output.h"
#include "screen.h"
#include "stdout_writer.h"
#include "stdstream.h"
#include "terminal.h"

namespace {

struct ConioState {
  bool hurried;  // a key dropped the pauses
};

ConioState state;

// The console is the screen drawn on the terminal. The first call of the
// run makes the console's choice (output::Console), which takes the
// terminal over there and then.
bool OnDrawnScreen() { return output::Console() == output::Target::kDrawn; }

textscreen::Screen& S() { return display::Model(); }

}  // namespace

void window(int left, int top, int right, int bottom) {
  if (!OnDrawnScreen()) return;
  textscreen::Window(S(), left, top, right, bottom);
  display::Changed();
}

void clrscr() {
  if (!OnDrawnScreen()) return;
  display::Clear();
  display::Changed();
}

void gotoxy(int x, int y) {
  if (!OnDrawnScreen()) return;
  textscreen::GotoXY(S(), x, y);
  display::Changed();
}

void textcolor(int colour) {
  if (OnDrawnScreen()) textscreen::TextColor(S(), colour);
}

void textbackground(int colour) {
  if (OnDrawnScreen()) textscreen::TextBackground(S(), colour);
}

void cputn(const char* s, int n) {
  if (n > 0) output::Send(output::From::kConsole, s, static_cast<std::size_t>(n));
}

int cprintf(const char* fmt, ...) {
  if (output::IsQuiet()) return 0;
  va_list ap;
  va_start(ap, fmt);
  int n = format::FormatTo([](const char* text, int len) { cputn(text, len); return len; }, fmt, ap);
  va_end(ap);
  return n;
}

int getch(dos::Prompt prompt) {
  // Where the console goes is chosen at its first call, and a key wait is
  // one: a run that waits before it writes takes its key on the drawn
  // screen. The wait is dos::getkey's either way.
  output::Console();
  return dos::getkey(prompt);
}

void delay(unsigned ms) {
  if (!OnDrawnScreen()) return;
  // Without its pause a display lasts no time at all: the terminal gets a
  // frame when one is due, and the next wait shows the model as it is then.
  if (state.hurried) {
    display::Changed();
    return;
  }
  display::Present();
  if (terminal::Pause(static_cast<int>(ms))) {
    state.hurried = true;
    display::Hint(nullptr);
  }
}

void keyhint(const char* text) {
  if (OnDrawnScreen()) display::Hint(text);
}
