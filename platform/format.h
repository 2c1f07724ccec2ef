// printf formatting with a fast path for what the programs print most:
// "%d", "%s", "%c", "%u", "%ld", "%lu" and "%%", each with an optional "-"
// and width, formed here without a call into the C library, whose
// vsnprintf does far more work than a short number needs. Anything else
// goes to vsnprintf.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdlib>

namespace format {

// Formats into out (cap bytes, NUL-terminated when cap > 0) as vsnprintf
// does, and returns the length the whole text has (which may exceed cap).
int Format(char* out, std::size_t cap, const char* fmt, va_list ap);

// Formats the whole text and hands it to sink(const char*, int) in one
// piece: from a buffer on the stack, or for a long text from the heap.
// Returns the text's length, or -1.
template <class Sink>
int FormatTo(Sink&& sink, const char* fmt, va_list ap) {
  char small[1024];
  va_list copy;
  va_copy(copy, ap);
  int n = Format(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return -1;
  if (n < static_cast<int>(sizeof small)) return sink(small, n);
  char* big = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (big == nullptr) return -1;
  Format(big, static_cast<std::size_t>(n) + 1, fmt, ap);
  int result = sink(big, n);
  std::free(big);
  return result;
}

}  // namespace format
