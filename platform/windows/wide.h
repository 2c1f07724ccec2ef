// UTF-8 and the console's UTF-16 (Windows' 16-bit wchar_t), converted
// for the standard streams (streams.cpp). Pure: no console here, so the
// conversions are tested without one.
#pragma once

#include <cstddef>

static_assert(sizeof(wchar_t) == 2, "UTF-16 in wchar_t, as on Windows");

namespace wide {

// UTF-8 written in pieces to a console, as UTF-16: a character cut at the
// end of one piece waits for the rest in the next; a malformed sequence
// is U+FFFD, as the decoder everything else uses takes it (utf8.h).
class Writer {
 public:
  // Room for the UTF-16 of n bytes, with a character kept from before.
  static constexpr std::size_t Room(std::size_t n) { return n + 4; }
  // The UTF-16 units of s[0..n) into out (Room(n) of them); their count.
  std::size_t Convert(const char* s, std::size_t n, wchar_t* out);

 private:
  char partial_[4] = {};
  std::size_t partial_len_ = 0;
};

// A line read at a console, UTF-16, as the UTF-8 the programs read: its
// CR LF as LF, as a Unix terminal ends a line; a surrogate without its
// pair as U+FFFD. out has room for 3 bytes a unit; returns the bytes.
std::size_t LineToUtf8(const wchar_t* line, std::size_t n, char* out);

}  // namespace wide
