// printf formatting with a fast path for what the programs print most:
// "%d", "%s", "%c", "%u", "%ld", "%lu" and "%%", each with an optional "-"
// and width. glibc's vsnprintf costs far more than the few bytes of a
// "%d " are worth when a program prints a board cell by cell.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace format {

// Formats into out (cap bytes, NUL-terminated when cap > 0) as vsnprintf
// does, and returns the length the whole text has (which may exceed cap).
int Format(char* out, std::size_t cap, const char* fmt, va_list ap);

}  // namespace format
