// The process's system side on the web page: the one fatal event is Stop
// (or Ctrl-C) at the page, which the terminal module sees at a wait and
// ends the run with (page::Interrupted); the page has no other signals.
#include "../process.h"

#include <csignal>
#include <cstdlib>

#include "page.h"

namespace process {

namespace {

void (*run_steps)() = nullptr;

}  // namespace

namespace detail {

void WatchFatalEvents(void (*run)()) { run_steps = run; }

}  // namespace detail

bool IgnoredAtStart(int) { return false; }

void KeepRunningAtFailedWrites(bool) {}

void ExitNow(int status) { std::_Exit(status); }

}  // namespace process

namespace page {

void Interrupted() {
  if (process::run_steps != nullptr) process::run_steps();
  std::_Exit(128 + SIGINT);
}

}  // namespace page
