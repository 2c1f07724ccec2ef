#include "cause.h"

#include <cstdio>
#include <cstring>

#include "messages.h"
#include "process.h"
#include "textfile.h"

namespace {

constexpr std::size_t kNameRoom = 4 * 4096;  // the longest path, every byte escaped

const char* concerned = nullptr;
int reason = 0;
std::int16_t explained = 0;
const char* explanation = nullptr;
char name[kNameRoom + 1];
char line[kNameRoom + 512];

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

// Name as the line gives it, into name: a name can hold any byte, and the
// line may land on a terminal, so no control character goes out raw. The
// control characters (below 32, and 127) and a backslash take the forms
// ls -b shows ("\n", "\\", "\033"); so do both bytes of the UTF-8 form of a
// C1 control (C2 80 to C2 9F, "\302\233"), which a UTF-8 terminal obeys as
// it obeys ESC [. Every other byte stays as it is, so a UTF-8 or code page
// 866 name reads as before. A name too long for the room is cut.
void Escape(const char* Name) {
  std::size_t n = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(Name); *p != 0 && n + 8 <= kNameRoom; ++p) {
    if (p[0] == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F) {
      n += Escaped(p[0], name + n);
      n += Escaped(p[1], name + n);
      ++p;
    } else if (*p < 32 || *p == 127 || *p == '\\') {
      n += Escaped(*p, name + n);
    } else {
      name[n++] = static_cast<char>(*p);
    }
  }
  name[n] = '\0';
}

}  // namespace

void Concerning(const char* Name) { concerned = Name; }

void Because(int Err) { reason = Err; }

void Explain(std::int16_t Code, const char* Why) {
  explained = Code;
  explanation = Why;
}

void Complain(std::int16_t Code) {
  if (Code == 0) return;
  const char* why = reason != 0 ? dos::strerror(reason) : WhyText(Code);
  if (reason == 0 && Code == explained && explanation != nullptr) why = explanation;
  if (concerned != nullptr) Escape(concerned);
  process::ErrorLine(line, sizeof line, ProgramSettings().Name, concerned != nullptr ? name : nullptr, why);
  process::SayAtExit(line);
}
