#include "stdout_writer.h"

#include <cerrno>
#include <cstring>

#include "charset.h"
#include "files.h"
#include "process.h"
#include "streams.h"

namespace stdout_writer {

namespace {

// Output waiting for one write: a transcript goes out in blocks of this size.
constexpr std::size_t kPendingBytes = 1 << 16;

struct TranscriptState {
  char buf[kPendingBytes];
  std::size_t used;
  // At a terminal: the cursor stands in a line that holds text, and a
  // carriage return of the direct console was the last byte on such a
  // line (a line feed that follows ends the line; anything else starts a
  // new one).
  bool mid_line;
  bool open_return;
  bool closed;             // the reader went away: the rest is dropped
  const char* result_of;   // the program whose result this output is
  bool exiting;            // the exit path is flushing
  bool started;            // the flush at exit is in place
  bool straight;           // started, and Write's bytes go in as they stand (dos text)
  // Unix text: the line written holds text, and carriage returns ended it.
  bool text_in_line;
  bool lone_return;
};

TranscriptState state;

// The result is lost: say why (unless its reader left) and end the run.
[[noreturn]] void Lost(int err) {
  if (err != EPIPE) {
    char line[256];
    std::size_t n = process::ErrorLine(line, sizeof line - 1, state.result_of, "standard output", files::Words(err));
    line[n++] = '\n';
    streams::Write(streams::kError, line, n);
  }
  if (state.exiting) process::ExitNow(kOutputLost);  // the other exit steps have run
  process::Exit(kOutputLost);
}

void WriteOut(const char* s, std::size_t size) {
  std::size_t done = 0;
  while (done < size && !state.closed) {
    long n = streams::Write(streams::kOutput, s + done, size - done);
    if (n <= 0) {  // a closed pipe or a full disk: nothing more to show
      int err = n < 0 ? errno : EIO;
      state.closed = true;
      state.used = 0;
      if (state.result_of != nullptr) Lost(err);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
}

void Drain() {
  WriteOut(state.buf, state.used);
  state.used = 0;
}

void Append(const char* s, std::size_t n) {
  if (state.closed) return;
  if (n > kPendingBytes - state.used) Drain();
  if (n >= kPendingBytes) {  // as large as the whole buffer: written as it stands
    WriteOut(s, n);
    return;
  }
  std::memcpy(state.buf + state.used, s, n);
  state.used += n;
}

void Glyphs(const char* s, std::size_t n, bool direct_console);

// At a terminal whose cursor stands inside a line of the run's text: one
// line end, so that what comes next (the shell's prompt, a line on
// standard error) starts a line of its own.
void FlushAtExit() {
  state.exiting = true;
  if (!state.closed && (state.mid_line || state.open_return)) Glyphs("\n", 1, false);
  if (state.lone_return) Append("\n", 1);
  Drain();
}

void Start() {
  if (state.started) return;
  state.started = true;
  state.straight = !charset::UnixText();
  process::AtExit(process::Stage::kOutput, FlushAtExit);
  // A reader that stops early (| head) must not kill the run by a signal:
  // a transcript is only shown, the result file is still to be written;
  // where the output is the result, Drain ends the run with its status.
  // So does a write into a file past the file size limit (EFBIG).
  process::KeepRunningAtFailedWrites(true);
}

// Each byte as its glyph in the locale's charset, except the control bytes
// that keep their meaning. The direct console's text is here only where
// the terminal cannot be driven, and there a carriage return that no line
// feed follows starts a new line, so that no line is written over another.
void Glyphs(const char* s, std::size_t n, bool direct_console) {
  char glyph[charset::kMaxGlyphBytes];
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (state.open_return) {
      state.open_return = false;
      if (c != '\n') {
        if (state.used == kPendingBytes) Drain();
        state.buf[state.used++] = '\n';
        state.mid_line = false;
      }
    }
    if (c == '\n') {
      state.mid_line = false;
    } else if (c == '\r') {
      state.open_return = direct_console && state.mid_line;
    } else if (c != '\b') {
      state.mid_line = true;
    }
    bool kept = c == '\n' || c == '\r' || (!direct_console && (c == '\t' || c == '\b'));
    if (kept || (c >= 0x20 && c < 0x7F)) {
      if (state.used == kPendingBytes) Drain();
      state.buf[state.used++] = static_cast<char>(c);
    } else {
      Append(glyph, charset::Glyph(c, glyph));
    }
  }
  Drain();
}

// Unix text into a file or a pipe, its lines as a dumb terminal shows
// them: carriage returns after text, then a line feed or more text, make
// one line feed; one at the start of a line does nothing. The bytes unix
// text does not keep as they stand (charset::KeptAsItStands: a control
// byte but a tab and a line feed, those from 128 up) go as their glyphs in
// the locale's charset.
void UnixLines(const char* s, std::size_t n) {
  char glyph[charset::kMaxGlyphBytes];
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\r') {
      state.lone_return = state.lone_return || state.text_in_line;
      continue;
    }
    if (state.lone_return) {
      state.lone_return = state.text_in_line = false;
      Append("\n", 1);
      if (c == '\n') continue;
    }
    state.text_in_line = c != '\n';
    if (charset::KeptAsItStands(c)) Append(reinterpret_cast<const char*>(&c), 1);
    else Append(glyph, charset::Glyph(c, glyph));
  }
}

}  // namespace

void OutputIsResult(const char* program) { state.result_of = program; }

void Write(const char* s, std::size_t n) {
  // Text that fits the buffer, the usual case, goes straight in.
  if (state.straight && !state.closed && n <= kPendingBytes - state.used) {
    std::memcpy(state.buf + state.used, s, n);
    state.used += n;
    return;
  }
  Start();
  if (state.straight) Append(s, n);
  else UnixLines(s, n);
}

void Show(const char* s, std::size_t n) {
  Start();
  Glyphs(s, n, false);
}

void ShowConsole(const char* s, std::size_t n) {
  Start();
  Glyphs(s, n, true);
}

void AtLineStart() {
  state.mid_line = false;
  state.open_return = false;
}

void Flush() { Drain(); }

}  // namespace stdout_writer
