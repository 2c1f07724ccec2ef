// The standard streams on POSIX: file descriptors 0, 1 and 2.
#include "streams.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "retry.h"

namespace streams {

bool IsTerminal(int stream) { return ::isatty(stream) == 1; }

long Read(void* buf, std::size_t n) {
  ssize_t got;
  do got = ::read(kInput, buf, n);
  while (got < 0 && retry::Again(kInput, POLLIN));
  return got;
}

long Write(int stream, const void* s, std::size_t n) {
  ssize_t put;
  do put = ::write(stream, s, n);
  while (put < 0 && retry::Again(stream, POLLOUT));
  return put;
}

}  // namespace streams
