#include "terminal.h"

#include <cerrno>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "keys.h"
#include "process.h"

namespace terminal {

namespace {

// How long the terminal is given to read what was written before the
// caller's modes come back (Settle): a pseudo-terminal passes bytes on at
// once nearly always, and this leaves room for a busy machine's worst
// (bench/README.md has the figures); every run that took the screen pays
// it at its end.
constexpr long kSettleMs = 20;

struct TerminalState {
  // What is known of the terminals, asked once: -1 until then.
  int input_tty = -1;  // standard input is a terminal
  int ready = -1;      // a terminal's modes can be changed, handlers installed
  // The modes, and what the signal handlers share with the rest.
  int mode_fd = -1;  // the terminal whose modes are changed
  termios saved{};
  termios keys{};
  volatile sig_atomic_t key_mode = 0;  // the modes are changed now
  volatile sig_atomic_t guard = 0;     // they hold the NOFLSH that the caller's lack (Hold)
  volatile sig_atomic_t held = 0;      // the takeover screen holds the terminal
  volatile sig_atomic_t shown = 0;     // its screen is on the terminal
  volatile sig_atomic_t redraw = 0;    // 1 repaint, 2 enter the screen again and repaint
  volatile sig_atomic_t sending = 0;   // a Send is under way: a sequence may be cut short
  // What gives the terminal back: two buffers, so that SetLeave forms one
  // while a signal handler may send the other (leave_at).
  char leave[2][512] = {};
  std::size_t leave_len[2] = {};
  volatile sig_atomic_t leave_at = 0;
  // Key reading.
  int wake[2] = {-1, -1};     // a signal wakes a key read through this pipe
  bool drop_at_read = false;  // keys typed while Pause watched are not input
};

TerminalState state;

// --- Modes and signals ---

void Wake() {
  if (state.wake[1] < 0) return;
  char c = 0;
  ssize_t ignored = ::write(state.wake[1], &c, 1);
  (void)ignored;
}

// Async-signal-safe. Until the terminal has read them, the bytes written
// last wait in the terminal's output queue, which the line discipline
// empties at a Ctrl-C (or Ctrl-\ or Ctrl-Z) unless the modes say NOFLSH.
// The takeover screen's modes say so, and the caller's modes come back only
// once the terminal has had the time to read the sequence that leaves the
// screen: after them a Ctrl-C would discard it. tcdrain waits for a serial
// line; a pseudo-terminal cannot be asked (tcdrain returns at once), so
// there the wait is a time.
void Settle() {
  ::tcdrain(1);
  timespec t{0, kSettleMs * 1'000'000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// Async-signal-safe: the screen left, the modes as they were.
void GiveBack() {
  if (state.shown) {
    state.shown = 0;
    if (state.sending) {
      const char cancel = 0x18;  // CAN: ends an escape sequence cut short
      ssize_t ignored = ::write(1, &cancel, 1);
      (void)ignored;
    }
    int at = state.leave_at;
    ssize_t ignored = ::write(1, state.leave[at], state.leave_len[at]);
    (void)ignored;
  }
  if (state.key_mode) {
    if (state.guard) {
      // What the line discipline would have done at a Ctrl-C: keys typed
      // for the program are not for the shell.
      ::tcflush(state.mode_fd, TCIFLUSH);
      Settle();
    }
    ::tcsetattr(state.mode_fd, TCSANOW, &state.saved);
    state.key_mode = 0;
  }
}

void TakeAgain(bool keys_were_on) {
  if (keys_were_on && !state.key_mode) {
    state.key_mode = 1;
    ::tcsetattr(state.mode_fd, TCSANOW, &state.keys);
  }
  if (state.held) {
    if (!state.shown) state.redraw = 2;
    if (state.redraw == 0) state.redraw = 1;
    Wake();
  }
}

void InstallSuspend();

void OnStop(int) {
  int e = errno;
  bool keys_were_on = state.key_mode != 0;
  GiveBack();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  sigprocmask(SIG_BLOCK, &set, nullptr);
  InstallSuspend();
  TakeAgain(keys_were_on);
  errno = e;
}

// Continued after a stop this module did not see (SIGSTOP): the shell may
// have set its own modes meanwhile.
void OnContinue(int) {
  int e = errno;
  if (state.key_mode) ::tcsetattr(state.mode_fd, TCSANOW, &state.keys);
  TakeAgain(false);
  errno = e;
}

void OnResize(int) {
  int e = errno;
  if (state.held && state.redraw == 0) state.redraw = 1;
  Wake();
  errno = e;
}

void Install(int sig, void (*handler)(int)) {
  if (process::IgnoredAtStart(sig)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGTSTP);
  sigaddset(&sa.sa_mask, SIGCONT);
  sigaddset(&sa.sa_mask, SIGWINCH);
  sigaction(sig, &sa, nullptr);
}

void InstallSuspend() { Install(SIGTSTP, OnStop); }

// Once, before the modes are first changed.
bool Prepare() {
  if (state.ready >= 0) return state.ready == 1;
  state.mode_fd = InputIsTerminal() ? 0 : ::isatty(1) ? 1 : -1;
  state.ready = state.mode_fd >= 0 ? 1 : 0;
  if (state.ready == 0) return false;
  process::AtSignal(GiveBack);
  InstallSuspend();
  Install(SIGCONT, OnContinue);
  return true;
}

// takeover: for the takeover screen, whose last bytes no Ctrl-C may discard.
void KeysOn(bool takeover) {
  if (::tcgetattr(state.mode_fd, &state.saved) != 0) return;
  state.keys = state.saved;
  state.keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  state.guard = takeover && (state.saved.c_lflag & NOFLSH) == 0 ? 1 : 0;
  if (state.guard) state.keys.c_lflag |= NOFLSH;
  state.keys.c_cc[VMIN] = 1;
  state.keys.c_cc[VTIME] = 0;
  state.key_mode = 1;  // before the change, so that a signal meanwhile restores
  ::tcsetattr(state.mode_fd, TCSANOW, &state.keys);
}

void KeysOff() {
  if (!state.key_mode) return;
  if (state.guard) Settle();
  ::tcsetattr(state.mode_fd, TCSANOW, &state.saved);
  state.key_mode = 0;
}

// --- Reading ---
// One byte of standard input: within timeout_ms (-1: no limit), kTimeout,
// kEnd, or kRedraw when a signal asked the display to redraw.
int ReadByte(int timeout_ms) {
  for (;;) {
    pollfd p[2] = {{0, POLLIN, 0}, {state.wake[0], POLLIN, 0}};
    int r = ::poll(p, state.wake[0] >= 0 ? 2 : 1, timeout_ms);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return kEnd;
    if (r == 0) return kTimeout;
    if (state.wake[0] >= 0 && (p[1].revents & POLLIN)) {
      char drain[16];
      while (::read(state.wake[0], drain, sizeof drain) > 0) {
      }
      if (state.held && state.redraw != 0) return kRedraw;
      continue;
    }
    unsigned char c;
    ssize_t n = ::read(0, &c, 1);
    if (n == 1) return c;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return kEnd;
  }
}

}  // namespace

bool InputIsTerminal() {
  if (state.input_tty < 0) state.input_tty = ::isatty(0) ? 1 : 0;
  return state.input_tty == 1;
}

bool Hold(const char* seq, std::size_t len) {
  if (state.held || !Prepare()) return state.held != 0;
  SetLeave(seq, len);
  if (state.wake[0] < 0 && ::pipe2(state.wake, O_CLOEXEC | O_NONBLOCK) != 0) state.wake[0] = state.wake[1] = -1;
  Install(SIGWINCH, OnResize);
  KeysOn(true);
  state.held = 1;
  state.shown = 1;
  return true;
}

void SetLeave(const char* seq, std::size_t len) {
  int next = 1 - state.leave_at;
  if (len > sizeof state.leave[next]) len = sizeof state.leave[next];
  std::memcpy(state.leave[next], seq, len);
  state.leave_len[next] = len;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // whole before a handler may take it
  state.leave_at = next;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void Release() {
  if (!state.held) return;
  state.held = 0;
  state.shown = 0;
  state.redraw = 0;
  KeysOff();
}

void Send(const char* s, std::size_t n) {
  sigset_t stop, before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, &before);
  // A frame formed before a suspend belongs to the screen given back: the
  // redraw that the continue asked for replaces it.
  if (state.held && !state.shown) n = 0;
  state.sending = 1;
  while (n > 0) {
    ssize_t w = ::write(1, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
  state.sending = 0;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool TakeRedraw(bool* reenter) {
  if (!state.held || state.redraw == 0) return false;
  *reenter = state.redraw == 2;
  state.redraw = 0;
  if (*reenter) state.shown = 1;
  return true;
}

void Size(int* rows, int* cols) {
  winsize ws{};
  int fd = ::isatty(1) ? 1 : 0;
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    *rows = ws.ws_row;
    *cols = ws.ws_col;
  } else {
    *rows = 25;
    *cols = 80;
  }
}

int ReadKey(int timeout_ms) {
  if (state.drop_at_read) {
    state.drop_at_read = false;
    DiscardKeys();
  }
  if (state.held || !InputIsTerminal() || !Prepare()) return keys::Decode(ReadByte, timeout_ms);
  KeysOn(false);
  int key = keys::Decode(ReadByte, timeout_ms);
  KeysOff();
  return key;
}

void DiscardKeys() {
  keys::Forget();
  if (InputIsTerminal()) ::tcflush(0, TCIFLUSH);
}

bool Pause(int ms) {
  timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
  if (!state.held || !InputIsTerminal()) return false;
  // A look, not a wait: the pause is the same with or without a key.
  state.drop_at_read = true;
  pollfd p{0, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  DiscardKeys();
  return true;
}

}  // namespace terminal
