/*
 * Routes every direct-console call by one decision, made at the first call that needs it and then
 * kept in shown. At a terminal, calls change the screen model that display owns; otherwise text
 * goes to console_out, while positioning, colours and pauses do nothing.
 */
#include "conio.h"

#include <cstdarg>

#include "console_out.h"
#include "display.h"
#include "format.h"
#include "screen.h"
#include "stdstream.h"
#include "terminal.h"

namespace {

// Who shows the direct console, taken from display once it has decided:
// every later call (millions in a long search) tests a flag of its own.
enum class Shown { kUndecided, kTerminal, kTranscript };
Shown shown = Shown::kUndecided;

bool Terminal() {
  if (shown == Shown::kUndecided) shown = display::UseTerminal() ? Shown::kTerminal : Shown::kTranscript;
  return shown == Shown::kTerminal;
}

textscreen::Screen& S() { return display::Model(); }

}  // namespace

void window(int left, int top, int right, int bottom) {
  if (!Terminal()) return;
  textscreen::Window(S(), left, top, right, bottom);
  display::Changed();
}

void clrscr() {
  if (!Terminal()) return;
  textscreen::Clear(S());
  display::Changed();
}

void gotoxy(int x, int y) {
  if (!Terminal()) return;
  textscreen::GotoXY(S(), x, y);
  display::Changed();
}

void textcolor(int colour) {
  if (Terminal()) textscreen::TextColor(S(), colour);
}

void textbackground(int colour) {
  if (Terminal()) textscreen::TextBackground(S(), colour);
}

void cputn(const char* s, int n) {
  // Tested before Terminal(), so text dropped as quiet does not force the decision.
  if (n <= 0 || console_out::IsQuiet()) return;
  if (Terminal()) {
    display::Put(s, static_cast<std::size_t>(n));
    display::Changed();
  } else {
    console_out::WriteGlyphs(s, static_cast<std::size_t>(n));
  }
}

int cprintf(const char* fmt, ...) {
  if (console_out::IsQuiet()) return 0;
  va_list ap;
  va_start(ap, fmt);
  // Formatted pieces pass through cputn and so take the same route as its direct callers.
  int n = format::FormatTo([](const char* text, int len) { cputn(text, len); return len; }, fmt, ap);
  va_end(ap);
  return n;
}

int getch() {
  // Called only for its effect: the decision is settled before the key wait begins.
  Terminal();
  return dos::getkey();
}

void delay(unsigned ms) {
  static bool hurried = false;  // a key dropped the pauses
  if (!Terminal()) return;
  // Comes before the hurried test, so the screen is still drawn once a key has dropped the pauses.
  display::Present();
  if (hurried) return;
  if (terminal::Pause(static_cast<int>(ms))) {
    hurried = true;
    display::Hint(nullptr);
  }
}

void keyhint(const char* text) {
  if (Terminal()) display::Hint(text);
}
