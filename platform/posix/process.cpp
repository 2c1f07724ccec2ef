#include "process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>

namespace process {

namespace {

constexpr int kMaxSteps = 8;
constexpr int kStages = 3;
// Every signal whose default action ends the process, real-time signals
// aside (their numbers are known only at run time).
constexpr int kFatal[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

struct ProcessState {
  void (*exit_steps[kStages][kMaxSteps])();
  int exit_count[kStages];
  bool exit_registered;  // RunExitSteps is in atexit's list
  void (*signal_steps[kMaxSteps])();
  volatile sig_atomic_t signal_count;
  bool ignored[NSIG];  // the signals ignored at start
  bool dispositions_read;
  const char* last_word;  // the line SayAtExit left
  void (*hosted_end)(int);  // the host's end, which Exit hands the status to
};

ProcessState state;

void ReadDispositions() {
  if (state.dispositions_read) return;
  state.dispositions_read = true;
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0) state.ignored[sig] = old.sa_handler == SIG_IGN;
  }
}

// Read before main, before any module can have changed them.
const bool read_at_start = (ReadDispositions(), true);

// One write, so that the line stays whole among other writers.
void Say(const char* line) {
  char end = '\n';
  iovec parts[2] = {{const_cast<char*>(line), std::strlen(line)}, {&end, 1}};
  while (::writev(2, parts, 2) < 0 && errno == EINTR) {
  }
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

// Every other catchable signal is blocked while the steps run, and this
// one stays handled (and blocked): a second copy of any of them waits
// behind the steps instead of ending the process halfway through them.
// Only then does the default come back, and the signal ends the process.
void OnFatalSignal(int sig) {
  RunSignalSteps();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // delivered here
}

void Install(int sig) {
  struct sigaction old {};
  // Ignored at start, or since by a module (SIGPIPE, SIGXFSZ): it stays so.
  if (state.ignored[sig] || sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigfillset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void InstallHandlers() {
  ReadDispositions();
  for (int sig : kFatal) Install(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig);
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
  if (state.signal_count == 0) InstallHandlers();
  if (state.signal_count < kMaxSteps) {
    state.signal_steps[state.signal_count] = step;
    state.signal_count = state.signal_count + 1;
  }
}

bool IgnoredAtStart(int sig) {
  ReadDispositions();
  return sig > 0 && sig < NSIG && state.ignored[sig];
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
