// How a program ends. Every way out runs the same short path, and the
// modules that hold state hand it their part of that path; this module
// calls nothing above it. The steps and the line are kept here
// (process.cpp); the fatal events and the exit itself are the system's
// (platform/<system>/process.cpp).
//
//   normal end (Exit, return from main): the steps registered with AtExit,
//     by stage: files written out and closed, then the display given back,
//     then standard output flushed; then the line left with SayAtExit goes
//     to standard error; then the process exits with its status.
//   a fatal event (on POSIX every signal whose default action ends the
//     process: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the
//     crash signals, the real-time signals, ...; on Windows the console's
//     control events): the steps registered with AtSignal, newest first,
//     each run once however many events come meanwhile (they wait behind
//     the steps), then the process ends as the event ends it (dies of the
//     signal). A signal that was ignored when the program started, or that
//     a module has set to be ignored since, stays ignored: no handler is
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

// Whether u is a character a terminal obeys or shows as nothing: a C1
// control (U+0080 to U+009F) or an invisible or formatting one (a soft
// hyphen, the zero-width and direction marks, the direction embeddings,
// overrides and isolates, the word joiner, the variation selectors, the
// byte-order mark, the tags, ...).
bool Hidden(char32_t u);
// The bytes at p[0..n) as a line on standard error may give them, into out
// (room bytes, NUL ended): the control characters (below 32, and 127) and
// a backslash as ls -b shows them ("\n", "\\", "\033"), and each byte
// of the UTF-8 form of a Hidden character in octal ("\302\233",
// "\342\200\256"), so that no such text reaches a terminal raw. Every
// other byte stays as it is, so UTF-8 or code page 866 text reads as
// before. Text that does not fit is cut; the length is returned.
std::size_t Escape(const unsigned char* p, std::size_t n, char* out, std::size_t room);

// Adds a step that a fatal event runs. It must be async-signal-safe and
// must not return early on a second call. On Windows it runs on a thread
// of its own while the program's thread goes on: a step whose module the
// program's thread may be changing takes a lock that the module's work
// takes too, and keeps it. Watches for the fatal events from the first
// call on.
void AtSignal(void (*step)());

// Ends the program with the status, through the normal path.
[[noreturn]] void Exit(int status);

// For a host that runs the programs' routines inside a process of its own
// and goes on after they end (the fuzz targets): from now on Exit hands
// the status to end, which must not return (it throws), and the host's
// own way out stays the process's: AtExit, AtSignal and SayAtExit record
// nothing and no signal handler is installed. Set before anything else
// runs.
void HandExitTo(void (*end)(int status));

// --- The system's side (platform/<system>/process.cpp) ---

// True when signal sig (a POSIX signal number) was ignored (SIG_IGN) when
// the program started: such a signal is left alone. False where the
// system has no signals.
bool IgnoredAtStart(int sig);

// From now on a write past the file size limit fails (EFBIG) instead of
// ending the process; with closed_pipes, so does one into a pipe whose
// reader has gone (EPIPE).
void KeepRunningAtFailedWrites(bool closed_pipes);

// Ends the process with the status at once: no step runs, nothing is
// flushed. For the exit path itself, once its steps have run.
[[noreturn]] void ExitNow(int status);

namespace detail {
// From now on every fatal event calls run (which runs the AtSignal steps)
// and then ends the process as the event ends it. Called once, by the
// first AtSignal.
void WatchFatalEvents(void (*run)());
}  // namespace detail

}  // namespace process
