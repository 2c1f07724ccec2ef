// What the page's own modules give each other, for the web build only:
// standard input's lines, edited at the page as a terminal's line
// discipline edits them, and the end at Stop.
#pragma once

#include <cstddef>

namespace page {

// The next bytes of standard input, as read(0) gives them at a terminal in
// its normal mode: a line typed at the page with its line end, echoed as
// typed (Backspace takes a character back, Ctrl-D at a line's start is the
// end of input). Returns their count, 0 at the end of input. Ctrl-C or the
// page's Stop ends the run here as SIGINT would.
long ReadLine(void* buf, std::size_t n);

// Stop or Ctrl-C at the page: the run ends as SIGINT ends it on a
// terminal, by the fatal event's steps (process.h: temporary files
// removed, the screen given back) and status 128 + SIGINT, without the
// normal way out (platform/web/process.cpp).
[[noreturn]] void Interrupted();

}  // namespace page
