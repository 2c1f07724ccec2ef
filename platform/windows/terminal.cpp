// The terminal on Windows: the console's input, read as key events
// (ReadConsoleInputW) and decoded by keymap.h into the keys a Unix
// terminal gives. Holding the console switches its input to single keys
// without echo, with window events for the resizes; Ctrl-C and Ctrl-Break
// stay the console's control events (process.cpp's fatal events). Every
// way out puts back the input mode found at start and the user's screen
// buffer, if the display's was active. The console's code pages are never
// changed: text reaches it as UTF-16.
#include "terminal.h"

#include "console.h"
#include "keymap.h"
#include "keys.h"
#include "process.h"

namespace console {

namespace {

struct ConsoleState {
  bool asked;
  HANDLE input, output;
  bool input_console, output_console;
  DWORD saved_mode;  // the input mode found at start
  // The user's screen buffer while the display's is active, else null.
  HANDLE volatile user;
  // The display's buffer and the window it was fitted to.
  HANDLE screen;
  SMALL_RECT window;
};

ConsoleState state;

void Ask() {
  if (state.asked) return;
  state.asked = true;
  state.input = GetStdHandle(STD_INPUT_HANDLE);
  state.output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  state.input_console = state.input != nullptr && state.input != INVALID_HANDLE_VALUE &&
                        GetConsoleMode(state.input, &state.saved_mode) != 0;
  state.output_console = state.output != nullptr && state.output != INVALID_HANDLE_VALUE &&
                         GetConsoleMode(state.output, &mode) != 0;
}

// A fatal event's step (process.h): the console as it was found.
void Restore() {
  if (state.input_console) SetConsoleMode(state.input, state.saved_mode);
  HANDLE user = state.user;
  if (user != nullptr) SetConsoleActiveScreenBuffer(user);
}

}  // namespace

HANDLE Input() {
  Ask();
  return state.input;
}
HANDLE Output() {
  Ask();
  return state.output;
}
bool InputIsConsole() {
  Ask();
  return state.input_console;
}
bool OutputIsConsole() {
  Ask();
  return state.output_console;
}

void Took(HANDLE user) {
  process::AtSignal(Restore);  // registered once, however often it is asked
  state.user = user;
}

void Gave() {
  state.user = nullptr;
  state.screen = nullptr;
}

void Fitted(HANDLE screen, const SMALL_RECT& window) {
  state.screen = screen;
  state.window = window;
}

bool WindowChanged() {
  if (state.screen == nullptr) return false;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(state.screen, &info) == 0) return false;
  const SMALL_RECT& a = info.srWindow;
  const SMALL_RECT& b = state.window;
  return a.Left != b.Left || a.Top != b.Top || a.Right != b.Right || a.Bottom != b.Bottom;
}

// The input mode for single keys: no line editing, no echo, window events;
// Ctrl-C stays a control event, and keys come as key events, not as
// virtual-terminal sequences.
DWORD KeysMode() {
  DWORD mode = state.saved_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
  mode &= ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT);
  return mode | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
}

void KeysOn() {
  process::AtSignal(Restore);
  SetConsoleMode(state.input, KeysMode());
}

void KeysOff() { SetConsoleMode(state.input, state.saved_mode); }

}  // namespace console

namespace terminal {

namespace {

struct TerminalState {
  bool held;
  bool redraw;
  bool drop_at_read;  // keys typed while Pause watched are not input
  keymap::Decoder decoder;
  int repeats;  // a key held down: the same key this many times more
  int repeated_key;
};

TerminalState state;

// While the screen is held, a wait looks at the window this often: a
// console reports a resize of its buffer, not one of its window alone.
constexpr DWORD kWindowLookMs = 100;

DWORD WaitMs(ULONGLONG deadline, int timeout_ms) {
  DWORD ms = INFINITE;
  if (timeout_ms >= 0) {
    ULONGLONG now = GetTickCount64();
    ms = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
  }
  return state.held && ms > kWindowLookMs ? kWindowLookMs : ms;
}

// One key from the console within timeout_ms (-1: no limit): a key,
// kTimeout, kRedraw (held, after a resize) or kEnd.
int ConsoleKey(int timeout_ms) {
  if (state.repeats > 0) {
    --state.repeats;
    return state.repeated_key;
  }
  HANDLE in = console::Input();
  ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    DWORD w = WaitForSingleObject(in, WaitMs(deadline, timeout_ms));
    if (state.held && console::WindowChanged()) {
      state.redraw = true;
      return kRedraw;
    }
    if (w == WAIT_TIMEOUT && (timeout_ms < 0 || GetTickCount64() < deadline)) continue;
    if (w == WAIT_TIMEOUT) return kTimeout;
    if (w != WAIT_OBJECT_0) return kEnd;
    INPUT_RECORD rec;
    DWORD got = 0;
    if (ReadConsoleInputW(in, &rec, 1, &got) == 0) return kEnd;
    if (got == 0) continue;
    if (rec.EventType == WINDOW_BUFFER_SIZE_EVENT && state.held) {
      state.redraw = true;
      return kRedraw;
    }
    if (rec.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& k = rec.Event.KeyEvent;
    keymap::KeyEvent e{k.bKeyDown != 0, k.wRepeatCount, k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar),
                       k.dwControlKeyState};
    int count = 1;
    int key = state.decoder.Take(e, &count);
    if (key == keymap::kNoKey) continue;
    state.repeats = count - 1;
    state.repeated_key = key;
    return key;
  }
}

// The next byte of standard input that is no console (a pipe, a file)
// within timeout_ms, for keys::Decode.
int ReadByte(int timeout_ms) {
  HANDLE in = console::Input();
  if (timeout_ms >= 0 && GetFileType(in) == FILE_TYPE_PIPE) {
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
    for (;;) {
      DWORD avail = 0;
      if (PeekNamedPipe(in, nullptr, 0, nullptr, &avail, nullptr) == 0) break;  // at its end: the read says so
      if (avail > 0) break;
      if (GetTickCount64() >= deadline) return kTimeout;
      Sleep(5);
    }
  }
  unsigned char c;
  DWORD got = 0;
  if (ReadFile(in, &c, 1, &got, nullptr) == 0 || got == 0) return kEnd;
  return c;
}

}  // namespace

bool InputIsTerminal() { return console::InputIsConsole(); }

bool Hold(const char*, std::size_t) {
  state.held = true;
  if (console::InputIsConsole()) console::KeysOn();
  return true;
}

// The console is given back by the display's own calls at every way out,
// with no bytes to send.
void SetLeave(const char*, std::size_t) {}

void Release() {
  if (!state.held) return;
  state.held = false;
  if (console::InputIsConsole()) console::KeysOff();
}

void Send(const char* s, std::size_t n) {
  DWORD put = 0;
  while (n > 0 && WriteFile(console::Output(), s, static_cast<DWORD>(n), &put, nullptr) != 0 && put > 0) {
    s += put;
    n -= put;
  }
}

bool TakeRedraw(bool* reenter) {
  *reenter = false;
  bool redraw = state.redraw || console::WindowChanged();
  state.redraw = false;
  return redraw;
}

void Size(int* rows, int* cols) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(console::Output(), &info) == 0) {
    *rows = 25;
    *cols = 80;
    return;
  }
  *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  *cols = info.srWindow.Right - info.srWindow.Left + 1;
}

int ReadKey(int timeout_ms) {
  if (state.drop_at_read) {
    state.drop_at_read = false;
    DiscardKeys();
  }
  if (!console::InputIsConsole()) return keys::Decode(ReadByte, timeout_ms);
  if (state.held) return ConsoleKey(timeout_ms);
  console::KeysOn();
  int key = ConsoleKey(timeout_ms);
  console::KeysOff();
  return key;
}

void DiscardKeys() {
  keys::Forget();
  state.decoder.Forget();
  state.repeats = 0;
  if (console::InputIsConsole()) FlushConsoleInputBuffer(console::Input());
}

bool Pause(int ms) {
  Sleep(static_cast<DWORD>(ms));
  if (!state.held || !console::InputIsConsole()) return false;
  // A look, not a wait: the pause is the same with or without a key.
  state.drop_at_read = true;
  INPUT_RECORD recs[16];
  DWORD got = 0;
  bool key = false;
  while (!key && PeekConsoleInputW(console::Input(), recs, 16, &got) != 0 && got > 0) {
    for (DWORD i = 0; i < got; ++i) {
      const KEY_EVENT_RECORD& k = recs[i].Event.KeyEvent;
      if (recs[i].EventType == KEY_EVENT && k.bKeyDown) {
        keymap::KeyEvent e{true, 1, k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState};
        keymap::Decoder probe;
        int count;
        if (probe.Take(e, &count) != keymap::kNoKey) key = true;
      }
    }
    if (key) break;
    // Only events that are no key (a modifier, a key let go, focus): read
    // them away, a resize kept as a redraw.
    DWORD read = 0;
    if (ReadConsoleInputW(console::Input(), recs, got, &read) == 0) break;
    for (DWORD i = 0; i < read; ++i)
      if (recs[i].EventType == WINDOW_BUFFER_SIZE_EVENT) state.redraw = true;
  }
  if (!key) return false;
  DiscardKeys();
  return true;
}

}  // namespace terminal
