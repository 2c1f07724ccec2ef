// Error: the one way a program reports a failure and, in four programs,
// also its normal end. It shows the message for Code, waits for the user
// and ends the program with Code as its exit status, leaving the line on
// standard error that cause.h describes. Its form is the one the program's
// settings name (Settings::ErrorIn):
//   standard output: "\n <message>!\n Press a key...", then a wait for one
//     character of standard input (only where standard output is a
//     terminal);
//   window: "\r\n Returned: <code>:\r\n <message>!\r\n Press ENTER..." in
//     the active window, a wait for a key, every open file closed, the
//     whole screen cleared (in light grey on black unless the settings say
//     not to reset the colours).
#pragma once

#include <cstdint>

#include "cause.h"

[[noreturn]] void Error(std::int16_t Code);
// Error(Code) for a failed file operation: errno Err says why.
[[noreturn]] inline void Error(std::int16_t Code, int Err) {
  Because(Err);
  Error(Code);
}

// The usage error (status 1) of a program that takes a file, for a
// DOSCLASSICS_TEXT of no known value (Settings::UnknownTextError).
[[noreturn]] void UnknownTextUsage();
