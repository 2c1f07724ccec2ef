// The terminal's description, by the terminfo routines' own names: the
// display asks it for the sequences it sends. One implementation per
// system (platform/<system>/terminfo.cpp). On POSIX these are the curses
// library's terminfo part (libtinfo), loaded with dlopen on the first
// setupterm: only a run that draws on a terminal loads the library, so a
// run into a pipe or a file maps and relocates nothing of it. The library
// is the one the build found (its soname is TERMINFO_LIBRARY); a system
// without it is a terminal whose description cannot be read. A system
// whose console is always of one kind builds its description in.
#pragma once

namespace terminfo {

struct TERMINAL;  // the library's description of a terminal, held by it

constexpr int OK = 0;
constexpr int ERR = -1;

// The terminal's type as the system names it (TERM), or null or "" where
// it names none.
const char* TerminalName();

// The description in use, as the library's cur_term; null before setupterm.
extern TERMINAL* cur_term;

// As in the library: ERR with *err -1 when the library cannot be loaded.
int setupterm(const char* term, int fd, int* err);
int del_curterm(TERMINAL* t);
char* tigetstr(const char* cap);
int tigetnum(const char* cap);
int tigetflag(const char* cap);
int tputs(const char* s, int affcnt, int (*putc)(int));

using Tiparm = char* (*)(const char*, ...);
Tiparm TiparmRoutine();
// A capability with its parameters filled in.
template <class... Params>
char* tiparm(const char* cap, Params... params) {
  return TiparmRoutine()(cap, params...);
}

}  // namespace terminfo
