#include "terminal.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "cp866.h"
#include "process.h"

namespace terminal {

namespace {

constexpr int kKeyGapMs = 25;  // the bytes of one key arrive together
// How long the terminal is given to read what was written before the
// caller's modes come back (Settle). A pseudo-terminal passes bytes on
// within a millisecond nearly always, and took 8 ms at the worst seen on a
// busy machine; every run that took the screen pays this at its end.
constexpr long kSettleMs = 20;

struct TerminalState {
  // The character set, read once.
  bool charset_read = false;
  bool utf8 = true;
  char glyph_bytes[256][kMaxGlyphBytes] = {};
  std::uint8_t glyph_len[256] = {};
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
  char leave[512] = {};
  std::size_t leave_len = 0;
  // Keys.
  int wake[2] = {-1, -1};     // a signal wakes a key read through this pipe
  int pending = -1;           // a byte read ahead that belongs to the next key
  bool drop_at_read = false;  // keys typed while Pause watched are not input
};

TerminalState state;

// --- Character set ---

bool IsCLocale() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

void ReadCharset() {
  if (state.charset_read) return;
  state.charset_read = true;
  // Only the character set is used, and the other categories cost as much
  // again to load.
  std::setlocale(LC_CTYPE, "");
  // A C or POSIX locale names no charset; such terminals are nearly always UTF-8.
  state.utf8 = IsCLocale() || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int b = 0; b < 256; ++b) {
    char* out = state.glyph_bytes[b];
    if (state.utf8) {
      state.glyph_len[b] = static_cast<std::uint8_t>(cp866::GlyphUtf8(static_cast<std::uint8_t>(b), out));
      continue;
    }
    char mb[MB_LEN_MAX];
    std::mbstate_t st{};
    std::size_t n = std::wcrtomb(mb, static_cast<wchar_t>(cp866::kGlyph[b]), &st);
    if (n == static_cast<std::size_t>(-1) || n == 0 || n > kMaxGlyphBytes) {
      out[0] = '?';
      state.glyph_len[b] = 1;
    } else {
      std::memcpy(out, mb, n);
      state.glyph_len[b] = static_cast<std::uint8_t>(n);
    }
  }
}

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
    ssize_t ignored = ::write(1, state.leave, state.leave_len);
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
  ReadCharset();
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
  if (state.pending >= 0) {
    int c = state.pending;
    state.pending = -1;
    return c;
  }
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

// A UTF-8 character from its first byte on, as its code page 866 byte (0
// when the page lacks it).
int Utf8Key(int first) {
  char s[4] = {static_cast<char>(first), 0, 0, 0};
  std::size_t len = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  std::size_t n = 1;
  while (n < len) {
    int c = ReadByte(kKeyGapMs);
    if (c < 0) break;
    if ((c & 0xC0) != 0x80) {
      state.pending = c;
      break;
    }
    s[n++] = static_cast<char>(c);
  }
  char32_t u = 0;
  cp866::DecodeUtf8(s, n, u);
  int b = cp866::FromUnicode(u);
  return b < 0 ? 0 : b;
}

// The rest of an escape sequence: CSI parameters up to the final byte, the
// one byte after SS3, or the character after Escape (Alt + key).
void TakeEscapeRest() {
  int c = ReadByte(kKeyGapMs);
  if (c < 0) return;
  if (c == '[') {
    for (int i = 0; i < 32; ++i) {
      c = ReadByte(kKeyGapMs);
      if (c < 0 || (c >= 0x40 && c <= 0x7E)) return;
    }
  } else if (c == 'O') {
    ReadByte(kKeyGapMs);
  } else if (c >= 0xC0 && state.utf8) {
    Utf8Key(c);
  }
}

int EightBitKey(int first) {
  char s = static_cast<char>(first);
  wchar_t wc = 0;
  std::mbstate_t st{};
  std::size_t n = std::mbrtowc(&wc, &s, 1, &st);
  if (n != 1) return 0;
  int b = cp866::FromUnicode(static_cast<char32_t>(wc));
  return b < 0 ? 0 : b;
}

int Key(int timeout_ms) {
  int c = ReadByte(timeout_ms);
  if (c < 0) return c;
  if (c == 0x1B) {
    TakeEscapeRest();
    return 0x1B;
  }
  if (c < 0x80) return c;
  return state.utf8 ? Utf8Key(c) : EightBitKey(c);
}

}  // namespace

bool InputIsTerminal() {
  if (state.input_tty < 0) state.input_tty = ::isatty(0) ? 1 : 0;
  return state.input_tty == 1;
}

std::size_t Glyph(std::uint8_t b, char out[kMaxGlyphBytes]) {
  ReadCharset();
  std::memcpy(out, state.glyph_bytes[b], kMaxGlyphBytes);
  return state.glyph_len[b];
}

bool Hold(const char* seq, std::size_t len) {
  if (state.held || !Prepare()) return state.held != 0;
  if (len > sizeof state.leave) len = sizeof state.leave;
  std::memcpy(state.leave, seq, len);
  state.leave_len = len;
  if (state.wake[0] < 0 && ::pipe2(state.wake, O_CLOEXEC | O_NONBLOCK) != 0) state.wake[0] = state.wake[1] = -1;
  Install(SIGWINCH, OnResize);
  KeysOn(true);
  state.held = 1;
  state.shown = 1;
  return true;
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
  ReadCharset();
  if (state.drop_at_read) {
    state.drop_at_read = false;
    DiscardKeys();
  }
  if (state.held || !InputIsTerminal() || !Prepare()) return Key(timeout_ms);
  KeysOn(false);
  int key = Key(timeout_ms);
  KeysOff();
  return key;
}

void DiscardKeys() {
  state.pending = -1;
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
