// The greedy edit-script processor shared by textfix2 and textfix. The
// points where the two differ are these constants, defined by each
// variant's own file (textfix2.cpp, textfix.cpp), and the measure strcomp
// it links (shift.cpp, position.cpp).
#pragma once

#include "settings.h"

extern const char ProgramName[];       // its name, for usage and errors
extern const char Synopsis[];          // its command line
extern const char Does[];              // what it does, in one line
extern const char Result[];            // its result file, for the usage
extern const char StatusText[];        // the status bar
extern const char* const ResultName;   // the edit script file
extern const char* const ClosingLine;  // the note that names it
extern const char* const DelFormat;    // the command of a chosen DEL
extern const bool PassLimit;           // end after more than l1 + l2 passes

// The message table and the status text, handed over first thing in main.
extern const Settings TextfixSettings;

// Turns the working source s1 towards the target s2, one edit a pass,
// showing the trials that improve and writing the edit script to
// ResultName. s1 needs room for STRSIZE characters; on return it holds
// the working source as the search left it, which differs from s2 when
// the search gave up. A result file that cannot be opened or written
// completely ends the program with status 2.
void Processor(char* s1, const char* s2);
