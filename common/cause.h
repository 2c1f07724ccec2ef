// The line every error end leaves on standard error, written once the
// terminal has been given back: "PROGRAM: NAME: cause". NAME is the file
// the failure concerns, as named with Concerning (left out before any is
// named), its control characters escaped as ls -b shows them ("\033");
// cause is the system's reason where a file operation failed (its errno,
// in dos::strerror's words), else the program's English description of
// the status code (settings.h). Error(0) leaves no line.
#pragma once

#include <cstdint>

// The file later failures concern: the input file, then the result file.
void Concerning(const char* Name);
// The system's reason (an errno value) for the failure the next Error reports.
void Because(int Err);
// A description of Code, for this run, in place of the program's own: what
// the run has found out about why it will end so.
void Explain(std::int16_t Code, const char* Why);
// Leaves the line for Code with process::SayAtExit; Error (error.h) calls
// it first.
void Complain(std::int16_t Code);
