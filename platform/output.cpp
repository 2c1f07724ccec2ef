#include "output.h"

#include "display.h"
#include "process.h"
#include "screen.h"
#include "stdout_writer.h"
#include "streams.h"

namespace output {

namespace detail {

OutputState state{Target::kUndecided, false, -1, false};

namespace {

// The screen given back at the end; the writer of standard output learns
// where the terminal's cursor was left.
void EndScreen() {
  state.drawn = false;
  if (display::End()) stdout_writer::AtLineStart();
}

}  // namespace

// Out of line: it runs once, and the check inlined in every console call
// stays small.
[[gnu::noinline]] Target ChooseConsole() {
  process::AtExit(process::Stage::kDisplay, EndScreen);
  stdout_writer::Flush();  // what standard output holds comes before the screen
  if (state.quiet) state.console = Target::kQuiet;
  else if (!AtTerminal()) state.console = Target::kPlain;
  else state.console = display::Start() ? Target::kDrawn : Target::kGlyphs;
  state.drawn = state.console == Target::kDrawn;
  return state.console;
}

}  // namespace detail

using detail::state;

void Quiet() {
  state.quiet = true;
  if (!state.drawn) state.console = Target::kQuiet;
}

bool AtTerminal() {
  if (state.at_terminal < 0) state.at_terminal = streams::IsTerminal(streams::kOutput) ? 1 : 0;
  return state.at_terminal == 1 && !state.quiet;
}

Target Stream() {
  if (Drawn()) return Target::kDrawn;
  if (state.quiet) return Target::kQuiet;
  return AtTerminal() ? Target::kGlyphs : Target::kPlain;
}

void Send(From from, const char* s, std::size_t n) {
  bool console = from == From::kConsole;
  switch (console ? Console() : Stream()) {
    case Target::kDrawn:
      if (console) display::Put(s, n);
      else textscreen::PutStream(display::Model(), s, n);
      display::Changed();
      break;
    case Target::kGlyphs:
      if (console) stdout_writer::ShowConsole(s, n);
      else stdout_writer::Show(s, n);
      break;
    case Target::kPlain:
      stdout_writer::Write(s, n);
      break;
    default:
      break;
  }
}

}  // namespace output
