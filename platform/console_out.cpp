#include "console_out.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "process.h"
#include "terminal.h"

namespace console_out {

namespace {

// Output waiting for one write: a transcript goes out in blocks of this size.
constexpr std::size_t kPendingBytes = 1 << 16;
char buf[kPendingBytes];
std::size_t used = 0;
int at_terminal = -1;  // unknown until first asked

bool closed = false;  // the reader went away: the rest is dropped

void Drain() {
  std::size_t done = 0;
  while (done < used && !closed) {
    ssize_t n = ::write(1, buf + done, used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a closed pipe or a full disk: nothing more to show
      closed = true;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  used = 0;
}

void Append(const char* s, std::size_t n) {
  if (closed) return;
  if (n > kPendingBytes - used) Drain();
  while (n >= kPendingBytes) {  // larger than the whole buffer: write it through
    std::memcpy(buf, s, kPendingBytes);
    used = kPendingBytes;
    Drain();
    s += kPendingBytes;
    n -= kPendingBytes;
  }
  std::memcpy(buf + used, s, n);
  used += n;
}

}  // namespace

bool IsTerminal() {
  if (at_terminal < 0) at_terminal = ::isatty(1) ? 1 : 0;
  return at_terminal == 1;
}

namespace {

void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  process::AtExit(process::Stage::kOutput, Flush);
  // A reader that stops early (| head) must not kill the run before its
  // result file is written: the transcript is only shown, never the result.
  std::signal(SIGPIPE, SIG_IGN);
}

// At a terminal: each byte as its glyph in the locale's charset, except the
// control bytes that keep their meaning.
void Show(const char* s, std::size_t n, bool keep_tab_and_backspace) {
  char glyph[terminal::kMaxGlyphBytes];
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool kept = c == '\n' || c == '\r' || (keep_tab_and_backspace && (c == '\t' || c == '\b'));
    if (kept || (c >= 0x20 && c < 0x7F)) {
      if (used == kPendingBytes) Drain();
      buf[used++] = static_cast<char>(c);
    } else {
      Append(glyph, terminal::Glyph(c, glyph));
    }
  }
  Drain();
}

}  // namespace

void Write(const char* s, std::size_t n) {
  Start();
  if (IsTerminal()) {
    Show(s, n, true);
  } else {
    Append(s, n);
  }
}

void WriteGlyphs(const char* s, std::size_t n) {
  Start();
  if (IsTerminal()) {
    Show(s, n, false);
  } else {
    Append(s, n);
  }
}

void Flush() { Drain(); }

}  // namespace console_out
