#include "settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charset.h"
#include "process.h"
#include "stdout_writer.h"

namespace {

Settings Own;

// DOSCLASSICS_TEXT has no known value: the run ends at RefuseUnknownText.
bool Unknown;

// The cause, and the line of a program with no usage error of its own.
char Why[256];
char Line[320];

// The value as the line shows it: its first 40 bytes at most, escaped as a
// file name is (process::Escape), so that no control code reaches the
// terminal.
void FormWhy() {
  const char* v = std::getenv("DOSCLASSICS_TEXT");
  if (v == nullptr) v = "";
  char value[4 * 40 + 1];
  process::Escape(reinterpret_cast<const unsigned char*>(v), std::min<std::size_t>(std::strlen(v), 40), value,
                  sizeof value);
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
