#include "console_out.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "cp866.h"
#include "process.h"

namespace console_out {

namespace {

constexpr std::size_t kBufSize = 1 << 16;
char buf[kBufSize];
std::size_t used = 0;
int terminal = -1;  // unknown until first asked

bool closed = false;  // the reader went away: the rest is dropped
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

void Drain() {
  std::size_t done = 0;
  while (done < used && !closed) {
    ssize_t n = ::write(1, buf + done, used - done);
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
  used = 0;
}

void FlushAtExit() {
  exiting = true;
  Drain();
}

void Append(const char* s, std::size_t n) {
  if (closed) return;
  if (n > kBufSize - used) Drain();
  while (n >= kBufSize) {  // larger than the whole buffer: write it through
    std::memcpy(buf, s, kBufSize);
    used = kBufSize;
    Drain();
    s += kBufSize;
    n -= kBufSize;
  }
  std::memcpy(buf + used, s, n);
  used += n;
}

}  // namespace

void OutputIsResult(const char* program) { result_of = program; }

bool IsTerminal() {
  if (terminal < 0) terminal = ::isatty(1) ? 1 : 0;
  return terminal == 1;
}

void Write(const char* s, std::size_t n) {
  static bool started = false;
  if (!started) {
    started = true;
    process::AtExit(process::Stage::kOutput, FlushAtExit);
    // A reader that stops early (| head) must not kill the run by a signal:
    // a transcript is only shown, the result file is still to be written;
    // where the output is the result, Drain ends the run with its status.
    std::signal(SIGPIPE, SIG_IGN);
  }
  if (!IsTerminal()) {
    Append(s, n);
    return;
  }
  char glyph[4];
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || c == '\r' || c == '\t' || c == '\b' || (c >= 0x20 && c < 0x7F)) {
      if (used == kBufSize) Drain();
      buf[used++] = static_cast<char>(c);
    } else {
      Append(glyph, cp866::GlyphUtf8(c, glyph));
    }
  }
  Drain();
}

void Flush() { Drain(); }

}  // namespace console_out
