// The answers to "--help", "-h" and "--version" as the first argument:
// usage (the command line, one line on what the program does, one on what
// its input file holds, its result file, its manual page) or "PROGRAM
// (dosclassics) VERSION" on standard output, before anything else is shown
// or waited for. A program whose argument is a file name
// (Settings::TakesFile) answers only when no file by that name exists, so
// such a file still opens. A first argument "--" ends the options: nothing
// after it is answered, and EndOfOptions drops it.
#pragma once

// True when the arguments asked and the answer has been written; the
// program then ends with status 0.
bool Answered(int argc, char** argv);

// True when the first argument is "--", which argc and argv then skip: the
// argument after it is a file name, whatever it reads ("--help", "-x",
// "/?"). A program that takes no file takes "--" and ignores it too.
bool EndOfOptions(int& argc, char**& argv);
