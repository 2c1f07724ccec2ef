// The standard streams on the web page: its terminal, which is standard
// input, output and error alike. Standard input's lines are edited at the
// page as a terminal's line discipline edits them (page.h); what is
// written goes to the page whole.
#include "../streams.h"

#include "page.h"

extern "C" {
// platform/web/page.js
void page_write(int fd, const void* s, int n);
}

namespace streams {

bool IsTerminal(int) { return true; }

long Read(void* buf, std::size_t n) { return page::ReadLine(buf, n); }

long Write(int stream, const void* s, std::size_t n) {
  page_write(stream, s, static_cast<int>(n));
  return static_cast<long>(n);
}

}  // namespace streams
