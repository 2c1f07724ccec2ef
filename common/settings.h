// What each program tells the shared routines about itself. A program keeps
// its own Settings as a constant in its own directory and hands it over
// with UseSettings first thing in main, before any shared routine runs;
// the shared routines read it back through ProgramSettings.
#pragma once

#include <cstdint>

struct Settings {
  // The message table, indexed by status code; entry 0 is the success text.
  const char* const* Msg = nullptr;
  std::int16_t MsgCount = 0;
  // The text of the status bar Logo draws, at most 79 characters.
  const char* StatusText = "";
  // Whether the windowed Error leaves the screen light grey on black.
  bool ResetColours = true;
};

void UseSettings(const Settings& s);

// The settings handed over; before that, the defaults above (no messages).
const Settings& ProgramSettings();
