#include "settings.h"

#include <cstdio>
#include <cstdlib>

#include "charset.h"
#include "process.h"
#include "stdout_writer.h"

namespace {

Settings Own;

// DOSCLASSICS_TEXT has no known value: the run ends at RefuseUnknownText.
bool Unknown;

// The cause, and the line of a program with no usage error of its own.
char Why[128];
char Line[256];

// The value as the line shows it: at most 40 bytes, a control character as "?".
void FormWhy() {
  char value[41];
  std::snprintf(value, sizeof value, "%s", std::getenv("DOSCLASSICS_TEXT"));
  for (char* p = value; *p != '\0'; ++p)
    if (static_cast<unsigned char>(*p) < 32 || *p == 127) *p = '?';
  std::snprintf(Why, sizeof Why, "DOSCLASSICS_TEXT is \"%s\", not dos or unix", value);
}

}  // namespace

void UseSettings(const Settings& s) {
  Own = s;
  if (Own.ResultOnStandardOutput) stdout_writer::OutputIsResult(Own.Name);
  Unknown = !charset::DecideText();
}

void RefuseUnknownText() {
  if (!Unknown) return;
  FormWhy();
  if (Own.UnknownTextError != nullptr) Own.UnknownTextError();
  process::ErrorLine(Line, sizeof Line, Own.Name, nullptr, Why);
  process::SayAtExit(Line);
  process::Exit(kUnknownText);
}

const char* UnknownText() { return Why; }

const Settings& ProgramSettings() { return Own; }
