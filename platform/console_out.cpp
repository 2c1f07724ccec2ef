#include "console_out.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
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

// At a terminal: the cursor stands in a line that holds text, and a
// carriage return of the direct console was the last byte on such a line
// (a line feed that follows ends the line; anything else starts a new one).
bool mid_line = false;
bool open_return = false;

bool closed = false;  // the reader went away, or the output is quiet: the rest is dropped
bool quiet = false;
const char* result_of = nullptr;  // the program whose result this output is
bool exiting = false;             // the exit path is flushing

// The result is lost: say why (unless its reader left) and end the run.
[[noreturn]] void Lost(int err) {
  if (err != EPIPE) {
    char line[256];
    int n = std::snprintf(line, sizeof line, "%s: standard output: %s\n", result_of, std::strerror(err));
    if (n > static_cast<int>(sizeof line) - 1) n = sizeof line - 1;
    while (n > 0 && ::write(2, line, static_cast<std::size_t>(n)) < 0 && errno == EINTR) {
    }
  }
  if (exiting) ::_exit(kOutputLost);  // the other exit steps have run
  process::Exit(kOutputLost);
}

void WriteOut(const char* s, std::size_t size) {
  std::size_t done = 0;
  while (done < size && !closed) {
    ssize_t n = ::write(1, s + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a closed pipe or a full disk: nothing more to show
      int err = n < 0 ? errno : EIO;
      closed = true;
      used = 0;
      if (result_of != nullptr) Lost(err);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
}

void Drain() {
  WriteOut(buf, used);
  used = 0;
}

void FlushAtExit() {
  exiting = true;
  FinishLine();
  Drain();
}

void Append(const char* s, std::size_t n) {
  if (closed) return;
  if (n > kPendingBytes - used) Drain();
  if (n >= kPendingBytes) {  // as large as the whole buffer: written as it stands
    WriteOut(s, n);
    return;
  }
  std::memcpy(buf + used, s, n);
  used += n;
}

}  // namespace

void OutputIsResult(const char* program) { result_of = program; }

void Quiet() {
  quiet = true;
  closed = true;
  at_terminal = 0;
  used = 0;
}

bool IsQuiet() { return quiet; }

bool IsTerminal() {
  if (at_terminal < 0) at_terminal = ::isatty(1) ? 1 : 0;
  return at_terminal == 1;
}

namespace {

bool started = false;  // the flush at exit is in place

void Start() {
  if (started) return;
  started = true;
  process::AtExit(process::Stage::kOutput, FlushAtExit);
  // A reader that stops early (| head) must not kill the run by a signal:
  // a transcript is only shown, the result file is still to be written;
  // where the output is the result, Drain ends the run with its status.
  // So does a write into a file past the file size limit (EFBIG).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// At a terminal: each byte as its glyph in the locale's charset, except the
// control bytes that keep their meaning. The direct console's text is
// there only where the terminal cannot be driven, and there a carriage
// return that no line feed follows starts a new line, so that no line is
// written over another.
void Show(const char* s, std::size_t n, bool direct_console) {
  char glyph[terminal::kMaxGlyphBytes];
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (open_return) {
      open_return = false;
      if (c != '\n') {
        if (used == kPendingBytes) Drain();
        buf[used++] = '\n';
        mid_line = false;
      }
    }
    if (c == '\n') {
      mid_line = false;
    } else if (c == '\r') {
      open_return = direct_console && mid_line;
    } else if (c != '\b') {
      mid_line = true;
    }
    bool kept = c == '\n' || c == '\r' || (!direct_console && (c == '\t' || c == '\b'));
    if (kept || (c >= 0x20 && c < 0x7F)) {
      if (used == kPendingBytes) Drain();
      buf[used++] = static_cast<char>(c);
    } else {
      Append(glyph, terminal::Glyph(c, glyph));
    }
  }
  Drain();
}

void Put(const char* s, std::size_t n, bool direct_console) {
  Start();
  if (IsTerminal()) {
    Show(s, n, direct_console);
  } else {
    Append(s, n);
  }
}

}  // namespace

void FinishLine() {
  if (!closed && IsTerminal() && (mid_line || open_return)) Show("\n", 1, false);
}

void Write(const char* s, std::size_t n) { Put(s, n, false); }

void WriteGlyphs(const char* s, std::size_t n) {
  // A transcript's text that fits the buffer, the usual case, goes straight in.
  if (started && at_terminal == 0 && !closed && n <= kPendingBytes - used) {
    char* to = buf + used;
    used += n;
    // A line or a board, most often: two copies of a fixed size that
    // overlap cover it without a call into the library.
    if (n >= 16 && n <= 32) {
      std::memcpy(to, s, 16);
      std::memcpy(to + n - 16, s + n - 16, 16);
    } else {
      std::memcpy(to, s, n);
    }
    return;
  }
  Put(s, n, true);
}

void AtLineStart() {
  mid_line = false;
  open_return = false;
}

void Flush() { Drain(); }

}  // namespace console_out
