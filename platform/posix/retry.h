// A call on a descriptor made again where its failure is only for the
// moment, for the standard streams and the result files alike.
#pragma once

#include <cerrno>
#include <poll.h>

namespace retry {

// Whether a call on fd that failed with the current errno is to be made
// again: after a signal at once; after a "try again" of a descriptor left
// non-blocking by another program or holder of it (a terminal, a pipe),
// once poll says the descriptor is ready (or hung up, which the call then
// reports).
inline bool Again(int fd, short events) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd p{fd, events, 0};
  int r;
  do r = ::poll(&p, 1, -1);
  while (r < 0 && errno == EINTR);
  if (r < 0) errno = EAGAIN;
  return r > 0;
}

}  // namespace retry
