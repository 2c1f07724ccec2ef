#include "cause.h"

#include <cstdio>
#include <cstring>

#include "messages.h"
#include "process.h"
#include "textfile.h"

namespace {

constexpr std::size_t kNameRoom = 4 * 4096;  // the longest path, every byte escaped

// What the line of an error end is to say, and the room it is formed in.
struct CauseState {
  const char* concerned;       // the file named with Concerning, or none
  int reason;                  // the errno given with Because, or 0
  std::int16_t explained;      // the code Explain gave a description of
  const char* explanation;     // ... and that description, or none
  char name[kNameRoom + 1];    // concerned, escaped
  char line[kNameRoom + 512];  // the line left for standard error
};

CauseState state;

// The letter ls -b escapes a control character or the backslash with, or
// 0 where it gives three octal digits.
char EscapeLetter(unsigned char c) {
  switch (c) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\v': return 'v';
    case '\f': return 'f';
    case '\r': return 'r';
    case '\\': return '\\';
    default: return 0;
  }
}

// One byte of a name in its escaped form, at out; the room it took.
std::size_t Escaped(unsigned char c, char* out) {
  if (char letter = EscapeLetter(c); letter != 0) {
    out[0] = '\\';
    out[1] = letter;
    return 2;
  }
  std::snprintf(out, 5, "\\%03o", c);
  return 4;
}

// Name as the line gives it, into state.name: a name can hold any byte, and
// the line may land on a terminal, so no control character goes out raw.
// The control characters (below 32, and 127) and a backslash take the forms
// ls -b shows ("\n", "\\", "\033"); so do both bytes of the UTF-8 form of a
// C1 control (C2 80 to C2 9F, "\302\233"), which a UTF-8 terminal obeys as
// it obeys ESC [. Every other byte stays as it is, so a UTF-8 or code page
// 866 name reads as before. A name too long for the room is cut.
void Escape(const char* Name) {
  std::size_t n = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(Name); *p != 0 && n + 8 <= kNameRoom; ++p) {
    if (p[0] == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F) {
      n += Escaped(p[0], state.name + n);
      n += Escaped(p[1], state.name + n);
      ++p;
    } else if (*p < 32 || *p == 127 || *p == '\\') {
      n += Escaped(*p, state.name + n);
    } else {
      state.name[n++] = static_cast<char>(*p);
    }
  }
  state.name[n] = '\0';
}

}  // namespace

void Concerning(const char* Name) { state.concerned = Name; }

void Because(int Err) { state.reason = Err; }

void Explain(std::int16_t Code, const char* Why) {
  state.explained = Code;
  state.explanation = Why;
}

void Complain(std::int16_t Code) {
  if (Code == 0) return;
  const char* why = state.reason != 0 ? dos::strerror(state.reason) : WhyText(Code);
  if (state.reason == 0 && Code == state.explained && state.explanation != nullptr) why = state.explanation;
  if (state.concerned != nullptr) Escape(state.concerned);
  process::ErrorLine(state.line, sizeof state.line, ProgramSettings().Name,
                     state.concerned != nullptr ? state.name : nullptr, why);
  process::SayAtExit(state.line);
}
