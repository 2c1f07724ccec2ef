#include "stdstream.h"

#include <cerrno>
#include <cstdarg>
#include <termios.h>
#include <unistd.h>

#include "console_out.h"
#include "display.h"
#include "format.h"
#include "scanint.h"
#include "screen.h"

namespace dos {

namespace {

// Standard input, read through our own buffer so that what is buffered can
// be discarded and a number's first characters given back.
unsigned char inbuf[4096];
int inpos = 0, inlen = 0;
int unread[2];
int nunread = 0;
bool ended = false;

bool StdinIsTerminal() {
  static int tty = -1;
  if (tty < 0) tty = ::isatty(0) ? 1 : 0;
  return tty == 1;
}

bool Fill() {
  if (ended) return false;
  console_out::Flush();  // the prompt is on the screen before the wait
  display::Present();
  ssize_t n;
  if (display::Active() && StdinIsTerminal()) {
    n = display::ReadLine(reinterpret_cast<char*>(inbuf), sizeof inbuf);
  } else {
    do n = ::read(0, inbuf, sizeof inbuf);
    while (n < 0 && errno == EINTR);
  }
  if (n <= 0) {
    ended = true;
    return false;
  }
  inpos = 0;
  inlen = static_cast<int>(n);
  return true;
}

int Get() {
  if (nunread > 0) return unread[--nunread];
  if (inpos == inlen && !Fill()) return EOF;
  return inbuf[inpos++];
}

struct StdinSource {
  int Get() { return dos::Get(); }
  void Unget(int c) {
    if (c != EOF && nunread < 2) unread[nunread++] = c;
  }
};

// One key press from a terminal that the direct console does not hold:
// the terminal is switched to single keys without echo for the read.
int ReadTerminalKey() {
  termios saved;
  if (::tcgetattr(0, &saved) != 0) return Get();
  termios raw = saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(0, TCSANOW, &raw);
  unsigned char key[16];
  ssize_t n;
  do n = ::read(0, key, 1);
  while (n < 0 && errno == EINTR);
  if (n == 1 && key[0] == 0x1B) {
    // An escape sequence (arrow, function key) is one press: take the rest.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    ::tcsetattr(0, TCSANOW, &raw);
    while (::read(0, key + 1, sizeof key - 1) > 0) {
    }
  }
  ::tcsetattr(0, TCSANOW, &saved);
  if (n <= 0) {
    ended = true;
    return -1;
  }
  return key[0];
}

}  // namespace

void write_stdout(const char* s, std::size_t n) {
  if (display::Active()) {
    textscreen::PutStream(display::Model(), s, n);
    display::Changed();
  } else {
    console_out::Write(s, n);
  }
}

int printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format::FormatTo(
      [](const char* text, int len) {
        write_stdout(text, static_cast<std::size_t>(len));
        return len;
      },
      fmt, ap);
  va_end(ap);
  return n;
}

int scanint(std::int32_t* value) {
  StdinSource in;
  return scanint::Scan(in, value);
}

int getchar() { return Get(); }

void fflush_stdin() {
  if (!StdinIsTerminal()) return;
  inpos = inlen = 0;
  nunread = 0;
  if (display::Active()) {
    display::DiscardInput();
  } else {
    ::tcflush(0, TCIFLUSH);
  }
}

int getkey() {
  console_out::Flush();
  if (nunread > 0 || inpos < inlen) return Get();
  if (ended) return -1;
  if (display::Active()) {
    int key = display::ReadKey();
    if (key < 0) ended = true;
    return key;
  }
  if (StdinIsTerminal()) return ReadTerminalKey();
  int c = Get();
  return c == EOF ? -1 : c;
}

}  // namespace dos
