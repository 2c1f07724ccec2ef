// What each program tells the shared routines about itself. A program keeps
// its own Settings as a constant in its own directory and hands it over
// with UseSettings first thing in main, before any shared routine runs;
// the shared routines read it back through ProgramSettings.
#pragma once

#include <cstdint>
#include <span>

// The two forms of Error (error.h).
enum class ErrorForm {
  kStandardOutput,  // the matrix programs'
  kWindow,          // in the active window, the framed programs'
};

// One entry of a program's message table: the text its status code selects,
// and a short English description of it, as the line on standard error
// gives it where the system names no reason (cause.h); null there means
// the text itself.
struct Message {
  const char* Text;
  const char* Why = nullptr;
};

struct Settings {
  // The program's name, as its lines on standard error and its usage give it.
  const char* Name = "";
  // Its usage (usage.h): the command line, one line on what it does, and
  // the lines "Input:" and "Result:" (each left out where null).
  const char* Synopsis = "";
  const char* Does = "";
  const char* Input = nullptr;
  const char* Result = nullptr;
  // Whether its argument is an input file's name, which "--help" and the
  // like may be too.
  bool TakesFile = false;
  // Whether its standard output is its whole result (it writes no result
  // file): from the handing over on, a write there that fails ends the run
  // (stdout_writer.h).
  bool ResultOnStandardOutput = false;
  // The message table, indexed by status code; entry 0 is the success text.
  std::span<const Message> Msg = {};
  // The text of the status bar Logo draws, at most 79 characters.
  const char* StatusText = "";
  // The form of Error, and whether the windowed one leaves the screen
  // light grey on black.
  ErrorForm ErrorIn = ErrorForm::kStandardOutput;
  bool ResetColours = true;
  // Its usage error, for a DOSCLASSICS_TEXT of no known value (charset.h);
  // none: the line on standard error and status kUnknownText.
  void (*UnknownTextError)() = nullptr;
};

// The status of a run whose DOSCLASSICS_TEXT has no known value, in a
// program with no usage error of its own.
constexpr int kUnknownText = 3;

// Hands the settings over and takes the form of text from DOSCLASSICS_TEXT
// (empty is as unset). A value neither "dos" nor "unix" ends the run as a
// usage error at RefuseUnknownText, which Answered calls once the
// arguments ask for no --help or --version, so that these work whatever
// the value.
void UseSettings(const Settings& s);
void RefuseUnknownText();
// Why such a run ends, for its line on standard error: the value given
// and the values known.
const char* UnknownText();

// The settings handed over; before that, the defaults above (no messages).
const Settings& ProgramSettings();
