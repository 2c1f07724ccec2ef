// Text-line files of the framed programs: open (or end through Error(2)),
// read one line without its line end, write one line with it, close.
#pragma once

#include <cstdint>

#include "textfile.h"

namespace textline {

constexpr int kLineSize = 128;  // 127 characters and the NUL

// The input file's name: the first argument, or the one after a first
// "--", which is taken as it stands (usage.h). None at all, one beginning
// with "?" (a switch under DOS), and one beginning with "/" that holds no
// other "/" and names nothing (such as "/?") end the program through
// Error(1); an absolute path that names a file, or that holds a second
// "/", is a file's name, which Open tries. Later failures concern it
// (cause.h).
const char* FileName(int argc, char** argv);
// Never returns NULL: a file that cannot be opened ends the program
// through Error(2), its line on standard error naming the file.
dos::FILE* Open(const char* Name, const char* Mode);
// 0 when the file was closed with everything written, EOF otherwise.
std::int16_t Close(dos::FILE* f);
// Reads at most 127 characters of one line into Str and strips every
// trailing CR and LF. Returns Str, or NULL when the data had ended (Str
// is then left as it was) or the stream's error indicator is set.
char* ReadStr(dos::FILE* f, char* Str);
// Writes Str and a line end; the result of writing Str (EOF on failure).
std::int16_t WriteStr(dos::FILE* f, const char* Str);

}  // namespace textline
