#include "process.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "streams.h"
#include "utf8.h"

namespace process {

namespace {

constexpr int kMaxSteps = 8;
constexpr int kStages = 3;
constexpr std::size_t kLineRoom = 4096;  // a line said at exit goes out in one write up to this size

struct ProcessState {
  void (*exit_steps[kStages][kMaxSteps])();
  int exit_count[kStages];
  bool exit_registered;  // RunExitSteps is in atexit's list
  void (*signal_steps[kMaxSteps])();
  volatile sig_atomic_t signal_count;
  const char* last_word;    // the line SayAtExit left
  void (*hosted_end)(int);  // the host's end, which Exit hands the status to
  char said[kLineRoom];     // the line and its line end, for one write
};

ProcessState state;

void WriteAll(const char* s, std::size_t n) {
  while (n > 0) {
    long w = streams::Write(streams::kError, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

// One write where it fits, so that the line stays whole among other writers.
void Say(const char* line) {
  std::size_t n = std::strlen(line);
  if (n + 1 > sizeof state.said) {
    WriteAll(line, n);
    WriteAll("\n", 1);
    return;
  }
  std::memcpy(state.said, line, n);
  state.said[n] = '\n';
  WriteAll(state.said, n + 1);
}

void RunExitSteps() {
  for (int stage = 0; stage < kStages; ++stage)
    for (int i = 0; i < state.exit_count[stage]; ++i) state.exit_steps[stage][i]();
  if (state.last_word != nullptr) Say(state.last_word);
}

void RegisterExitSteps() {
  if (!state.exit_registered) {
    state.exit_registered = true;
    std::atexit(RunExitSteps);
  }
}

// The AtSignal steps, the last registered first.
void RunSignalSteps() {
  for (int i = state.signal_count - 1; i >= 0; --i) state.signal_steps[i]();
}

}  // namespace

void AtExit(Stage stage, void (*step)()) {
  if (state.hosted_end != nullptr) return;
  RegisterExitSteps();
  int s = static_cast<int>(stage);
  for (int i = 0; i < state.exit_count[s]; ++i)
    if (state.exit_steps[s][i] == step) return;
  if (state.exit_count[s] < kMaxSteps) state.exit_steps[s][state.exit_count[s]++] = step;
}

void AtSignal(void (*step)()) {
  if (state.hosted_end != nullptr) return;
  for (int i = 0; i < state.signal_count; ++i)
    if (state.signal_steps[i] == step) return;
  if (state.signal_count == 0) detail::WatchFatalEvents(RunSignalSteps);
  if (state.signal_count < kMaxSteps) {
    state.signal_steps[state.signal_count] = step;
    state.signal_count = state.signal_count + 1;
  }
}

void SayAtExit(const char* line) {
  if (state.hosted_end != nullptr) return;
  RegisterExitSteps();
  state.last_word = line;
}

std::size_t ErrorLine(char* line, std::size_t room, const char* program, const char* name, const char* cause) {
  if (room == 0) return 0;
  int n = name != nullptr ? std::snprintf(line, room, "%s: %s: %s", program, name, cause)
                          : std::snprintf(line, room, "%s: %s", program, cause);
  if (n < 0) n = 0;
  return std::min(static_cast<std::size_t>(n), room - 1);
}

bool Hidden(char32_t u) {
  // The ranges of the C1 controls and of the format and invisible
  // characters (Unicode's Cf, Zl and Zp, the fillers and the selectors).
  static constexpr char32_t kRanges[][2] = {
      {0x0080, 0x009F}, {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},
      {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x206F},
      {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB},
      {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
  for (const auto& r : kRanges)
    if (u >= r[0] && u <= r[1]) return true;
  return false;
}

namespace {

// The letter ls -b escapes a control character or the backslash with, or
// 0 where it gives three octal digits.
char EscapeLetter(unsigned char c) {
  switch (c) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\v': return 'v';
    case '\f': return 'f';
    case '\r': return 'r';
    case '\\': return '\\';
    default: return 0;
  }
}

// One byte in its escaped form, at out (room for 5); the room it took.
std::size_t Escaped(unsigned char c, char* out) {
  if (char letter = EscapeLetter(c); letter != 0) {
    out[0] = '\\';
    out[1] = letter;
    return 2;
  }
  std::snprintf(out, 5, "\\%03o", c);
  return 4;
}

}  // namespace

std::size_t Escape(const unsigned char* p, std::size_t n, char* out, std::size_t room) {
  std::size_t t = 0;
  for (std::size_t i = 0; i < n;) {
    char32_t u = 0;
    int len = p[i] < 0x80 ? 1 : utf8::Decode(p + i, n - i, &u);
    bool hidden = len > 1 && Hidden(u);
    std::size_t k = len > 1 ? static_cast<std::size_t>(len) : 1;
    if (t + 4 * k + 1 > room) break;
    for (std::size_t j = 0; j < k; ++j, ++i) {
      unsigned char c = p[i];
      if (hidden || c < 32 || c == 127 || c == '\\') t += Escaped(c, out + t);
      else out[t++] = static_cast<char>(c);
    }
  }
  if (room > 0) out[std::min(t, room - 1)] = '\0';
  return t;
}

void Exit(int status) {
  if (state.hosted_end != nullptr) state.hosted_end(status);
  std::exit(status);
}

void HandExitTo(void (*end)(int status)) { state.hosted_end = end; }

}  // namespace process
