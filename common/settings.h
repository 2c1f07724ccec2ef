// What each program tells the shared routines about itself. A program keeps
// its own Settings as a constant in its own directory and hands it over
// with UseSettings first thing in main, before any shared routine runs;
// the shared routines read it back through ProgramSettings.
#pragma once

#include <cstdint>

// The two forms of Error (error.h).
enum class ErrorForm {
  kStandardOutput,  // the matrix programs'
  kWindow,          // in the active window, the framed programs'
};

struct Settings {
  // The program's name, as its lines on standard error and its usage give it.
  const char* Name = "";
  // Its usage (usage.h): the command line, one line on what it does, and
  // its result file with what it holds (null: it writes none).
  const char* Synopsis = "";
  const char* Does = "";
  // What its input file holds, for the usage (null: it reads no file).
  const char* Input = nullptr;
  const char* Result = nullptr;
  // Whether its argument is an input file's name, which "--help" and the
  // like may be too.
  bool TakesFile = false;
  // The message table, indexed by status code; entry 0 is the success text.
  const char* const* Msg = nullptr;
  std::int16_t MsgCount = 0;
  // A short English description of each failure message, as the line on
  // standard error gives it where the system names no reason (cause.h);
  // indexed and counted as Msg, an entry of null meaning the message itself.
  const char* const* Why = nullptr;
  // The text of the status bar Logo draws, at most 79 characters.
  const char* StatusText = "";
  // The form of Error, and whether the windowed one leaves the screen
  // light grey on black.
  ErrorForm ErrorIn = ErrorForm::kStandardOutput;
  bool ResetColours = true;
};

void UseSettings(const Settings& s);

// The settings handed over; before that, the defaults above (no messages).
const Settings& ProgramSettings();
