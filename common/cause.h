// The line every error end leaves on standard error, written once the
// terminal has been given back: "PROGRAM: NAME: cause". NAME is the file
// the failure concerns, as named with Concerning (left out before any is
// named); cause is the system's reason where a file operation failed (its
// errno, in dos::strerror's words), else the program's English description of
// the status code (settings.h). Error(0) leaves no line.
#pragma once

#include <cstdint>

// The file later failures concern: the input file, then the result file.
void Concerning(const char* Name);
// The system's reason (an errno value) for the failure the next Error reports.
void Because(int Err);
// Leaves the line for Code with process::SayAtExit; Error (error.h) calls
// it first.
void Complain(std::int16_t Code);
