#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>

namespace process {

namespace {

constexpr int kMaxSteps = 8;
constexpr int kStages = 3;
constexpr int kFatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Not fatal, but handled by the terminal's owner, which must know them too.
constexpr int kJobControl[] = {SIGTSTP, SIGCONT, SIGWINCH};

void (*exit_steps[kStages][kMaxSteps])();
int exit_count[kStages];
void (*signal_steps[kMaxSteps])();
volatile sig_atomic_t signal_count = 0;
bool ignored[NSIG];
bool dispositions_read = false;

void ReadDispositions() {
  if (dispositions_read) return;
  dispositions_read = true;
  auto read = [](int sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0) ignored[sig] = old.sa_handler == SIG_IGN;
  };
  for (int sig : kFatal) read(sig);
  for (int sig : kJobControl) read(sig);
}

// Read before main, before any module can have changed them.
const bool read_at_start = (ReadDispositions(), true);

const char* last_word = nullptr;  // the line SayAtExit left

// One write, so that the line stays whole among other writers.
void Say(const char* line) {
  char end = '\n';
  iovec parts[2] = {{const_cast<char*>(line), std::strlen(line)}, {&end, 1}};
  while (::writev(2, parts, 2) < 0 && errno == EINTR) {
  }
}

void RunExitSteps() {
  for (int stage = 0; stage < kStages; ++stage)
    for (int i = 0; i < exit_count[stage]; ++i) exit_steps[stage][i]();
  if (last_word != nullptr) Say(last_word);
}

void RegisterExitSteps() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(RunExitSteps);
  }
}

// The AtSignal steps, the last registered first.
void RunSignalSteps() {
  for (int i = signal_count - 1; i >= 0; --i) signal_steps[i]();
}

void OnFatalSignal(int sig) {
  RunSignalSteps();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns, the signal being blocked meanwhile
}

void InstallHandlers() {
  ReadDispositions();
  for (int sig : kFatal) {
    if (ignored[sig]) continue;
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigfillset(&sa.sa_mask);  // one handler at a time
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

void AtExit(Stage stage, void (*step)()) {
  RegisterExitSteps();
  int s = static_cast<int>(stage);
  for (int i = 0; i < exit_count[s]; ++i)
    if (exit_steps[s][i] == step) return;
  if (exit_count[s] < kMaxSteps) exit_steps[s][exit_count[s]++] = step;
}

void AtSignal(void (*step)()) {
  for (int i = 0; i < signal_count; ++i)
    if (signal_steps[i] == step) return;
  if (signal_count == 0) InstallHandlers();
  if (signal_count < kMaxSteps) {
    signal_steps[signal_count] = step;
    signal_count = signal_count + 1;
  }
}

bool IgnoredAtStart(int sig) {
  ReadDispositions();
  return sig > 0 && sig < NSIG && ignored[sig];
}

void SayAtExit(const char* line) {
  RegisterExitSteps();
  last_word = line;
}

void Exit(int status) { std::exit(status); }

}  // namespace process
