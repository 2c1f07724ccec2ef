// The terminal module on the web page (terminal.h): the page's terminal,
// an xterm.js screen of 80 x 25 that shows UTF-8, stands where the Unix
// terminal stands. What a terminal's driver did is done by the page
// (platform/web/page.js.in, web/tty.js): the bytes of keys arrive from it,
// decoded here as at a Unix terminal (keys.h), Ctrl-C and
// the Stop button end the run as SIGINT does, and a wait hands control
// back to the page (Asyncify) until its key or its time comes.
//
// A run that computes for long without waiting hands control back to the
// page at its frames too, so that the page goes on drawing and Stop is
// seen: at most every kYieldMs.
#include "../terminal.h"

#include <cstring>

#include <emscripten.h>

#include "../keys.h"
#include "../process.h"
#include "page.h"
#include "page_codes.h"

extern "C" {
// platform/web/page.js.in
int page_key(int timeout_ms);
int page_keys_waiting();
void page_discard_keys();
int page_sleep(int ms);
int page_yield();
int page_line(void* buf, int n);
void page_write(int fd, const void* s, int n);
}

namespace terminal {

namespace {

using page::kNoKey;
using page::kStopped;
constexpr double kYieldMs = 10;   // the longest stretch without handing control back

struct TerminalState {
  bool prepared = false;
  bool held = false;
  bool shown = false;
  bool stopping = false;  // the run is ending by Stop or Ctrl-C
  bool exiting = false;   // the normal way out has begun
  char leave[512] = {};
  std::size_t leave_len = 0;
  bool drop_at_read = false;  // keys typed while Pause watched are not input
  double last_yield = 0;
};

TerminalState state;

// The screen left, as a terminal's fatal signal leaves it.
void GiveBack() {
  if (!state.shown) return;
  state.shown = false;
  page_write(1, state.leave, static_cast<int>(state.leave_len));
}

// The toolchain's exit runs the normal way out's steps from its JavaScript
// side, through which a turn of the page cannot be taken (Asyncify unwinds
// only WebAssembly): from the first step on, frames go out without one.
void Exiting() { state.exiting = true; }

void Prepare() {
  if (state.prepared) return;
  state.prepared = true;
  process::AtSignal(GiveBack);
  process::AtExit(process::Stage::kFiles, Exiting);
}

[[noreturn]] void Stopped() {
  state.stopping = true;
  page::Interrupted();
}

int Checked(int answer) {
  if (answer == kStopped) Stopped();
  return answer;
}

}  // namespace

bool InputIsTerminal() { return true; }

bool Hold(const char* seq, std::size_t len) {
  if (state.held) return true;
  Prepare();
  SetLeave(seq, len);
  state.held = state.shown = true;
  return true;
}

void SetLeave(const char* seq, std::size_t len) {
  if (len > sizeof state.leave) len = sizeof state.leave;
  std::memcpy(state.leave, seq, len);
  state.leave_len = len;
}

void Release() {
  state.held = false;
  state.shown = false;
}

void Send(const char* s, std::size_t n) {
  if (state.held && !state.shown) return;
  page_write(1, s, static_cast<int>(n));
  if (state.stopping || state.exiting) return;
  double now = emscripten_get_now();
  if (now - state.last_yield >= kYieldMs) {
    Checked(page_yield());
    state.last_yield = emscripten_get_now();
  }
}

bool TakeRedraw(bool*) { return false; }

void Size(int* rows, int* cols) {
  *rows = 25;
  *cols = 80;
}

// A byte of a key as the page hands it over (the bytes the terminal sent);
// each call is a wait of its own, the page's pauses and turns taken as
// they come.
namespace {
int PageByte(int timeout_ms) {
  int b = Checked(page_key(timeout_ms));
  state.last_yield = emscripten_get_now();
  return b == kNoKey ? kTimeout : b < 0 ? kEnd : b;
}
}  // namespace

// A whole key, decoded as at a Unix terminal (keys.h); Enter as a line
// feed, as a terminal's input mapping gives it.
int ReadKey(int timeout_ms) {
  Prepare();
  if (state.drop_at_read) {
    state.drop_at_read = false;
    DiscardKeys();
  }
  int k = keys::Decode(PageByte, timeout_ms);
  return k == '\r' ? '\n' : k;
}

void DiscardKeys() {
  page_discard_keys();
  keys::Forget();
}

bool Pause(int ms) {
  Checked(page_sleep(ms));
  state.last_yield = emscripten_get_now();
  if (!state.held) return false;
  // A look, not a wait: the pause is the same with or without a key.
  state.drop_at_read = true;
  if (page_keys_waiting() == 0) return false;
  DiscardKeys();
  return true;
}

}  // namespace terminal

namespace page {

long ReadLine(void* buf, std::size_t n) {
  int got = terminal::Checked(page_line(buf, static_cast<int>(n)));
  terminal::state.last_yield = emscripten_get_now();
  return got < 0 ? 0 : got;
}

}  // namespace page
