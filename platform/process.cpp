#include "process.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "streams.h"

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

void Exit(int status) {
  if (state.hosted_end != nullptr) state.hosted_end(status);
  std::exit(status);
}

void HandExitTo(void (*end)(int status)) { state.hosted_end = end; }

}  // namespace process
