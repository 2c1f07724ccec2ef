// The process's system side on Windows: the console's control events as
// the fatal events, and the exit without the exit path.
//
// Ctrl-C, Ctrl-Break, the console window closed, logoff and shutdown
// (SetConsoleCtrlHandler) each run the AtSignal steps once and end the
// process with STATUS_CONTROL_C_EXIT (0xC000013A, which cmd shows as
// -1073741510), the status Windows gives a console program that a Ctrl-C
// ends. So does a crash (an exception nothing handles), with its own code,
// and abort (an assertion), with the 3 Windows gives it.
// The handler runs on a thread of its own while the program's thread goes
// on: each step stops its module's work itself (it takes a lock that
// module's work takes, and keeps it), and the process ends with
// TerminateProcess, which stops every thread at once and runs no exit
// step: no result is put in place, nothing buffered is written.
// A second event meanwhile waits behind the first one's steps.
#include "process.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>

namespace process {

namespace {

struct EventState {
  void (*run)();         // the AtSignal steps
  CRITICAL_SECTION once;  // the first event's thread runs the steps; the others wait here
};

EventState state;

[[noreturn]] void EndWith(UINT status) {
  EnterCriticalSection(&state.once);  // never left: the process ends in here
  state.run();
  TerminateProcess(GetCurrentProcess(), status);
  for (;;) Sleep(INFINITE);
}

BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      EndWith(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    default:
      return FALSE;
  }
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* what) { EndWith(what->ExceptionRecord->ExceptionCode); }

void OnAbort(int) { EndWith(3); }

}  // namespace

namespace detail {

void WatchFatalEvents(void (*run)()) {
  state.run = run;
  InitializeCriticalSection(&state.once);
  SetConsoleCtrlHandler(OnControl, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  std::signal(SIGABRT, OnAbort);
}

}  // namespace detail

// Windows has no signals to have been ignored at the start.
bool IgnoredAtStart(int) { return false; }

// A write that fails on Windows only fails: no signal ends the process.
void KeepRunningAtFailedWrites(bool) {}

void ExitNow(int status) { std::_Exit(status); }

}  // namespace process
