#include "terminfo.h"

#include <cstdlib>
#include <dlfcn.h>

namespace terminfo {

TERMINAL* cur_term = nullptr;

namespace {

struct Routines {
  int (*setupterm)(const char*, int, int*);
  int (*del_curterm)(TERMINAL*);
  char* (*tigetstr)(const char*);
  int (*tigetnum)(const char*);
  int (*tigetflag)(const char*);
  int (*tputs)(const char*, int, int (*)(int));
  Tiparm tiparm;
  TERMINAL** cur_term;
};

struct TerminfoState {
  Routines lib{};   // the library's routines, once it is loaded
  int loaded = -1;  // -1 until the first load is tried, then whether it worked
};

TerminfoState state;

template <class T>
bool Find(void* handle, const char* name, T* routine) {
  *routine = reinterpret_cast<T>(dlsym(handle, name));  // NOLINT(bugprone-casting-through-void)
  return *routine != nullptr;
}

// The library, opened once; false when it or one of its routines is missing.
bool Load() {
  if (state.loaded >= 0) return state.loaded == 1;
  void* h = dlopen(TERMINFO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  Routines r{};
  bool found = h != nullptr && Find(h, "setupterm", &r.setupterm) && Find(h, "del_curterm", &r.del_curterm) &&
               Find(h, "tigetstr", &r.tigetstr) && Find(h, "tigetnum", &r.tigetnum) &&
               Find(h, "tigetflag", &r.tigetflag) && Find(h, "tputs", &r.tputs) && Find(h, "tiparm", &r.tiparm) &&
               Find(h, "cur_term", &r.cur_term);
  if (found) state.lib = r;
  state.loaded = found ? 1 : 0;
  return found;
}

}  // namespace

const char* TerminalName() { return std::getenv("TERM"); }

int setupterm(const char* term, int fd, int* err) {
  if (!Load()) {
    if (err != nullptr) *err = -1;
    return ERR;
  }
  int result = state.lib.setupterm(term, fd, err);
  cur_term = *state.lib.cur_term;
  return result;
}

int del_curterm(TERMINAL* t) {
  int result = state.lib.del_curterm(t);
  cur_term = *state.lib.cur_term;
  return result;
}

char* tigetstr(const char* cap) { return state.lib.tigetstr(cap); }
int tigetnum(const char* cap) { return state.lib.tigetnum(cap); }
int tigetflag(const char* cap) { return state.lib.tigetflag(cap); }
int tputs(const char* s, int affcnt, int (*putc)(int)) { return state.lib.tputs(s, affcnt, putc); }
Tiparm TiparmRoutine() { return state.lib.tiparm; }

}  // namespace terminfo
