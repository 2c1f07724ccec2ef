// The terminfo routines (terminfo.h) for the web build: the page's terminal
// is always xterm.js, so its description is built in, the xterm-256color
// entry's capabilities that the display asks for, and tiparm fills in the
// three that take parameters (cursor addressing and the two colours) as
// that entry's strings would.
#include "../terminfo.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace terminfo {

struct TERMINAL {
  int unused;
};

TERMINAL* cur_term = nullptr;

namespace {

TERMINAL page_terminal{};

// A capability that takes parameters is known by its string's address.
char cup[] = "\x1b[%i%p1%d;%p2%dH";
char setaf[] = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
char setab[] = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";

struct Capability {
  const char* name;
  char* value;
};

char smcup[] = "\x1b[?1049h\x1b[22;0;0t";
char rmcup[] = "\x1b[?1049l\x1b[23;0;0t";
char clear[] = "\x1b[H\x1b[2J";
char sgr0[] = "\x1b(B\x1b[m";
char bold[] = "\x1b[1m";
char rev[] = "\x1b[7m";
char civis[] = "\x1b[?25l";
char cnorm[] = "\x1b[?12l\x1b[?25h";
char op[] = "\x1b[39;49m";

const Capability kStrings[] = {
    {"cup", cup},     {"setaf", setaf}, {"setab", setab}, {"smcup", smcup}, {"rmcup", rmcup},
    {"clear", clear}, {"sgr0", sgr0},   {"bold", bold},   {"rev", rev},     {"smso", rev},
    {"civis", civis}, {"cnorm", cnorm}, {"op", op},
};

char filled[32];

// setaf and setab: 0..7 as 30 + n, 8..15 as 90 + n - 8, beyond as 38;5;n.
char* Colour(int base, int bright, int extended, int n) {
  if (n < 8) std::snprintf(filled, sizeof filled, "\x1b[%dm", base + n);
  else if (n < 16) std::snprintf(filled, sizeof filled, "\x1b[%dm", bright + n - 8);
  else std::snprintf(filled, sizeof filled, "\x1b[%d;5;%dm", extended, n);
  return filled;
}

char* Fill(const char* cap, ...) {
  va_list ap;
  va_start(ap, cap);
  int p1 = va_arg(ap, int);
  char* out = nullptr;
  if (cap == cup) {
    int p2 = va_arg(ap, int);
    std::snprintf(filled, sizeof filled, "\x1b[%d;%dH", p1 + 1, p2 + 1);
    out = filled;
  } else if (cap == setaf) {
    out = Colour(30, 90, 38, p1);
  } else if (cap == setab) {
    out = Colour(40, 100, 48, p1);
  }
  va_end(ap);
  return out;
}

}  // namespace

const char* TerminalName() { return "xterm-256color"; }

int setupterm(const char*, int, int* err) {
  cur_term = &page_terminal;
  if (err != nullptr) *err = 1;
  return OK;
}

int del_curterm(TERMINAL*) {
  cur_term = nullptr;
  return OK;
}

char* tigetstr(const char* name) {
  for (const Capability& c : kStrings)
    if (std::strcmp(c.name, name) == 0) return c.value;
  return nullptr;
}

int tigetnum(const char* name) { return std::strcmp(name, "colors") == 0 ? 256 : -1; }

int tigetflag(const char* name) { return std::strcmp(name, "am") == 0 || std::strcmp(name, "xenl") == 0 ? 1 : 0; }

// The page's capabilities carry no padding, so the display never calls
// this; it writes the string as it stands.
int tputs(const char* s, int, int (*putc)(int)) {
  for (; *s != '\0'; ++s) putc(static_cast<unsigned char>(*s));
  return OK;
}

Tiparm TiparmRoutine() { return Fill; }

}  // namespace terminfo
