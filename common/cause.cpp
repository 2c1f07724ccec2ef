#include "cause.h"

#include <cstdio>
#include <cstring>

#include "messages.h"
#include "process.h"
#include "textfile.h"

namespace {

const char* concerned = nullptr;
int reason = 0;
char line[4400];  // room for the longest path

}  // namespace

void Concerning(const char* Name) { concerned = Name; }

void Because(int Err) { reason = Err; }

void Complain(std::int16_t Code) {
  if (Code == 0) return;
  const char* why = reason != 0 ? dos::strerror(reason) : WhyText(Code);
  const char* name = ProgramSettings().Name;
  if (concerned != nullptr) std::snprintf(line, sizeof line, "%s: %s: %s", name, concerned, why);
  else std::snprintf(line, sizeof line, "%s: %s", name, why);
  process::SayAtExit(line);
}
