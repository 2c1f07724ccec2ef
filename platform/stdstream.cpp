#include "stdstream.h"

#include <cerrno>
#include <cstdarg>
#include <unistd.h>

#include "console_out.h"
#include "decimal.h"
#include "display.h"
#include "format.h"
#include "screen.h"
#include "terminal.h"

namespace dos {

namespace {

// Standard input, read through our own buffer so that what is buffered can
// be discarded and a number's first characters given back.
unsigned char inbuf[4096];
int inpos = 0, inlen = 0;
int unread[2];
int nunread = 0;
bool ended = false;
// Set by a discard at a terminal: a key wait that follows also drops the
// keys typed ahead, a line read does not.
bool drop_typed_ahead = false;

bool StdinIsTerminal() { return terminal::InputIsTerminal(); }

bool Fill() {
  if (ended) return false;
  drop_typed_ahead = false;
  console_out::Flush();  // the prompt is on the screen before the wait
  display::Present();
  ssize_t n;
  if (display::Active() && StdinIsTerminal()) {
    n = display::ReadLine(reinterpret_cast<char*>(inbuf), sizeof inbuf);
  } else {
    do n = ::read(0, inbuf, sizeof inbuf);
    while (n < 0 && errno == EINTR);
    // A line typed at the terminal is echoed there, its Enter too.
    if (n > 0 && inbuf[n - 1] == '\n' && StdinIsTerminal()) console_out::AtLineStart();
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

}  // namespace

void fwrite_stdout(const char* s, std::size_t n) {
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
        fwrite_stdout(text, static_cast<std::size_t>(len));
        return len;
      },
      fmt, ap);
  va_end(ap);
  return n;
}

int scanint(std::int32_t* value) {
  StdinSource in;
  return decimal::Scan(in, value);
}

int getchar() { return Get(); }

void fflush_stdin() {
  if (!StdinIsTerminal()) return;
  inpos = inlen = 0;
  nunread = 0;
  drop_typed_ahead = true;
}

int waitchar() { return console_out::IsTerminal() ? Get() : EOF; }

int getkey() {
  console_out::Flush();
  if (!console_out::IsTerminal()) return -1;
  if (nunread > 0 || inpos < inlen) return Get();
  if (ended) return -1;
  if (drop_typed_ahead) {
    drop_typed_ahead = false;
    terminal::DiscardKeys();
  }
  if (display::Active() || StdinIsTerminal()) {
    int key = display::Active() ? display::ReadKey() : terminal::ReadKey();
    if (key < 0) {
      ended = true;
      return -1;
    }
    return key;
  }
  int c = Get();
  return c == EOF ? -1 : c;
}

}  // namespace dos
