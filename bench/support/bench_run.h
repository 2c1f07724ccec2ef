// Running a built program for a benchmark: into /dev/null or a pipe, or on
// an 80 x 25 pseudo-terminal, timed by the caller.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace bench {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start);
[[noreturn]] void Fail(const std::string& what);

// Runs bin/<program> <arg> in dir with standard input at its end (so key
// waits return at once), standard output into /dev/null or, when sink is
// given, through a pipe whose bytes go to sink. Returns the seconds the
// run took; fails unless the program exits with want.
double Piped(const std::string& dir, const std::string& program, const std::string& arg, int want,
             const std::function<void(const char*, std::size_t)>& sink = nullptr);

// Starts bin/<program> <arg> in dir on an 80 x 25 pseudo-terminal
// (TERM=xterm-256color, a UTF-8 locale); the terminal's side is *master.
pid_t OnTerminal(const std::string& dir, const std::string& program, const std::string& arg,
                 int* master);

// The exit status of pid, or -1 when a signal ended it.
int Wait(pid_t pid);

}  // namespace bench
