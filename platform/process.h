// How a program ends. Every way out runs the same short path, and the
// modules that hold state hand it their part of that path; this module
// calls nothing above it.
//
//   normal end (Exit, return from main): the steps registered with AtExit,
//     by stage: files written out and closed, then the display given back,
//     then standard output flushed; then the line left with SayAtExit goes
//     to standard error; then the process exits with its status.
//   a fatal signal (every signal whose default action ends the process:
//     SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the crash
//     signals, the real-time signals, ...): the steps registered with
//     AtSignal, newest first, each run once however many signals come
//     meanwhile (they wait behind the steps), then the process dies of the
//     signal. A signal that was ignored when the program started, or that a
//     module has set to be ignored since, stays ignored: no handler is
//     installed for it.
#pragma once

#include <cstddef>

namespace process {

enum class Stage { kFiles, kDisplay, kOutput };

// Adds a step of the normal way out; the steps of one stage run in the
// order they were added. Registering the same step twice runs it once.
void AtExit(Stage stage, void (*step)());

// Leaves one line for standard error (a line end is added), written by the
// normal way out after every step, so that it follows what the program
// showed and lands on the terminal the display has given back. The caller
// keeps line alive; a later call replaces the line.
void SayAtExit(const char* line);

// Forms the line a failure leaves on standard error, "PROGRAM: NAME:
// cause", or "PROGRAM: cause" where name is null (the failure concerns no
// file), into line, cut to fit room with its NUL; the line's length. Every
// such line of every program is formed here.
std::size_t ErrorLine(char* line, std::size_t room, const char* program, const char* name, const char* cause);

// Adds a step that a fatal signal runs. It must be async-signal-safe and
// must not return early on a second call. Installs the signal handlers on
// the first call.
void AtSignal(void (*step)());

// True when sig was ignored (SIG_IGN) when the program started: such a
// signal is left alone.
bool IgnoredAtStart(int sig);

// Ends the program with the status, through the normal path.
[[noreturn]] void Exit(int status);

// For a host that runs the programs' routines inside a process of its own
// and goes on after they end (the fuzz targets): from now on Exit hands
// the status to end, which must not return (it throws), and the host's
// own way out stays the process's: AtExit, AtSignal and SayAtExit record
// nothing and no signal handler is installed. Set before anything else
// runs.
void HandExitTo(void (*end)(int status));

}  // namespace process
