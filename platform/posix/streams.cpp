// The standard streams on POSIX: file descriptors 0, 1 and 2.
#include "streams.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace streams {

namespace {

// Whether a call that failed with the current errno is to be made again:
// after a signal at once; after a "try again" of a descriptor left
// non-blocking by another program (a terminal, a pipe), once poll says the
// descriptor is ready (or hung up, which the call then reports).
bool Again(int fd, short events) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd p{fd, events, 0};
  int r;
  do r = ::poll(&p, 1, -1);
  while (r < 0 && errno == EINTR);
  if (r < 0) errno = EAGAIN;
  return r > 0;
}

}  // namespace

bool IsTerminal(int stream) { return ::isatty(stream) == 1; }

long Read(void* buf, std::size_t n) {
  ssize_t got;
  do got = ::read(kInput, buf, n);
  while (got < 0 && Again(kInput, POLLIN));
  return got;
}

long Write(int stream, const void* s, std::size_t n) {
  ssize_t put;
  do put = ::write(stream, s, n);
  while (put < 0 && Again(stream, POLLOUT));
  return put;
}

}  // namespace streams
