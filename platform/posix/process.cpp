// The process's system side on POSIX: the fatal signals, and the exit
// without the exit path.
#include "process.h"

#include <csignal>
#include <unistd.h>

namespace process {

namespace {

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

struct SignalState {
  bool ignored[NSIG];  // the signals ignored at start
  bool dispositions_read;
  void (*run)();  // the AtSignal steps
};

SignalState state;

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

// Every other catchable signal is blocked while the steps run, and this
// one stays handled (and blocked): a second copy of any of them waits
// behind the steps instead of ending the process halfway through them.
// Only then does the default come back, and the signal ends the process.
void OnFatalSignal(int sig) {
  state.run();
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

}  // namespace

namespace detail {

void WatchFatalEvents(void (*run)()) {
  state.run = run;
  ReadDispositions();
  for (int sig : kFatal) Install(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig);
}

}  // namespace detail

bool IgnoredAtStart(int sig) {
  ReadDispositions();
  return sig > 0 && sig < NSIG && state.ignored[sig];
}

void KeepRunningAtFailedWrites(bool closed_pipes) {
  if (closed_pipes) std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void ExitNow(int status) { ::_exit(status); }

}  // namespace process
