#include "stdstream.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>

#include "decimal.h"
#include "display.h"
#include "format.h"
#include "output.h"
#include "screen.h"
#include "stdout_writer.h"
#include "streams.h"
#include "terminal.h"
#include "ticks.h"

namespace dos {

namespace {

// Standard input, read through our own buffer so that what is buffered can
// be discarded and a number's first characters given back.
struct InputState {
  unsigned char buf[4096];
  int pos, len;
  int unread[2];
  int nunread;
  bool ended;
  int failure;  // the errno of the read that ended the input, or 0 at its end
  // Set by a discard at a terminal: a key wait that follows also drops the
  // keys typed ahead, a line read does not.
  bool drop_typed_ahead;
  // The line being read is a key wait that Enter ends (waitchar).
  bool waiting_for_enter;
};

const char kAnyKeyHint[] = "Any key goes on";
const char kEnterHint[] = "Enter goes on";

InputState in;

bool StdinIsTerminal() { return terminal::InputIsTerminal(); }

long MsSince(std::int64_t start) { return static_cast<long>(ticks::Ms() - start); }

// One key press at the terminal while the screen is drawn: the screen is
// brought up to date first, and drawn again whole after a resize or a
// continue. The hint on the bottom row goes at the wait; when no key comes
// for kHintAfterMs, hint (if any) takes its place until the key.
int ScreenKey(const char* hint) {
  display::Hint(nullptr);
  if (!StdinIsTerminal()) hint = nullptr;
  std::int64_t start = ticks::Ms();
  bool hinted = false;
  for (;;) {
    display::Present();
    int timeout = -1;
    if (hint != nullptr && !hinted) {
      long left = kHintAfterMs - MsSince(start);
      timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    int key = terminal::ReadKey(timeout);
    if (key == terminal::kRedraw) continue;
    if (key == terminal::kTimeout) {
      display::Hint(hint);
      hinted = true;
      continue;
    }
    if (hinted) {
      display::Hint(nullptr);
      display::Present();
    }
    return key < 0 ? -1 : key;
  }
}

// A line typed at the terminal while the screen is drawn, echoed into the
// model at the cursor; Enter ends it and is stored as "\n". Returns the
// bytes stored, 0 at the end of input.
int ScreenLine(char* buf, int cap) {
  if (cap < 2) return 0;
  int n = 0;
  const char* hint = nullptr;  // a key wait's Enter hint, once another key was typed
  for (;;) {
    int key = ScreenKey(hint);
    if (key < 0) return n;
    textscreen::Screen& model = display::Model();
    if (key == '\n' || key == '\r') {
      buf[n++] = '\n';
      textscreen::PutStream(model, "\n", 1);
      return n;
    }
    if (in.waiting_for_enter) hint = kEnterHint;
    if (key == 127 || key == 8) {
      if (n > 0) {
        --n;
        textscreen::PutStream(model, "\b \b", 3);
      }
    } else if ((key >= 0x20 || key == 0) && n < cap - 1) {
      char c = static_cast<char>(key == 0 ? '?' : key);  // 0: a character code page 866 lacks
      buf[n++] = c;
      textscreen::PutStream(model, &c, 1);
    }
  }
}

bool Fill() {
  if (in.ended) return false;
  in.drop_typed_ahead = false;
  stdout_writer::Flush();  // the prompt is on the screen before the wait
  long n;
  if (output::Drawn()) display::Present();
  if (output::Drawn() && StdinIsTerminal()) {
    n = ScreenLine(reinterpret_cast<char*>(in.buf), sizeof in.buf);
  } else {
    n = streams::Read(in.buf, sizeof in.buf);
    // A line typed at the terminal is echoed there, its Enter too.
    if (n > 0 && in.buf[n - 1] == '\n' && StdinIsTerminal()) stdout_writer::AtLineStart();
  }
  if (n <= 0) {
    in.ended = true;
    if (n < 0) in.failure = errno;
    return false;
  }
  in.pos = 0;
  in.len = static_cast<int>(n);
  return true;
}

int Get() {
  if (in.nunread > 0) return in.unread[--in.nunread];
  if (in.pos == in.len && !Fill()) return EOF;
  return in.buf[in.pos++];
}

struct StdinSource {
  int Get() { return dos::Get(); }
  void Unget(int c) {
    if (c != EOF && in.nunread < 2) in.unread[in.nunread++] = c;
  }
};

}  // namespace

void fwrite_stdout(const char* s, std::size_t n) { output::Send(output::From::kStandardOutput, s, n); }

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
  StdinSource source;
  return decimal::Scan(source, value);
}

int getchar() { return Get(); }

int stdin_failure() { return in.failure; }

void fflush_stdin() {
  if (!StdinIsTerminal()) return;
  in.pos = in.len = 0;
  in.nunread = 0;
  in.drop_typed_ahead = true;
}

int waitchar() {
  if (!output::AtTerminal()) return EOF;
  in.waiting_for_enter = true;
  int c = Get();
  in.waiting_for_enter = false;
  return c;
}

int getkey(Prompt prompt) {
  stdout_writer::Flush();
  if (!output::AtTerminal()) return -1;
  if (in.nunread > 0 || in.pos < in.len) return Get();
  if (in.ended) return -1;
  if (in.drop_typed_ahead) {
    in.drop_typed_ahead = false;
    terminal::DiscardKeys();
  }
  if (output::Drawn() || StdinIsTerminal()) {
    int key = output::Drawn() ? ScreenKey(prompt == Prompt::kNone ? kAnyKeyHint : nullptr) : terminal::ReadKey();
    if (key < 0) {
      in.ended = true;
      return -1;
    }
    return key;
  }
  int c = Get();
  return c == EOF ? -1 : c;
}

}  // namespace dos
