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

void (*exit_steps[kStages][kMaxSteps])();
int exit_count[kStages];
void (*signal_steps[kMaxSteps])();
volatile sig_atomic_t signal_count = 0;
bool ignored[NSIG];
bool dispositions_read = false;

void ReadDispositions() {
  if (dispositions_read) return;
  dispositions_read = true;
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0) ignored[sig] = old.sa_handler == SIG_IGN;
  }
}

// Read before main, before any module can have changed them.
const bool read_at_start = (ReadDispositions(), true);

const char* last_word = nullptr;  // the line SayAtExit left

void (*hosted_end)(int) = nullptr;  // the host's end, which Exit hands the status to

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
  if (ignored[sig] || sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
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
  if (hosted_end != nullptr) return;
  RegisterExitSteps();
  int s = static_cast<int>(stage);
  for (int i = 0; i < exit_count[s]; ++i)
    if (exit_steps[s][i] == step) return;
  if (exit_count[s] < kMaxSteps) exit_steps[s][exit_count[s]++] = step;
}

void AtSignal(void (*step)()) {
  if (hosted_end != nullptr) return;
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
  if (hosted_end != nullptr) return;
  RegisterExitSteps();
  last_word = line;
}

void Exit(int status) {
  if (hosted_end != nullptr) hosted_end(status);
  std::exit(status);
}

void HandExitTo(void (*end)(int status)) { hosted_end = end; }

}  // namespace process
