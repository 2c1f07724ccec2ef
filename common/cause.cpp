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

// Name as the line gives it, into state.name (process::Escape): a name can
// hold any byte, and the line may land on a terminal, so no control or
// hidden character goes out raw. A name too long for the room is cut.
void Escape(const char* Name) {
  process::Escape(reinterpret_cast<const unsigned char*>(Name), std::strlen(Name), state.name, sizeof state.name);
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
