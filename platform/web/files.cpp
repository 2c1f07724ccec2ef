// Result files on the web page: the run's own file system in the page's
// memory, through the toolchain's POSIX calls (read as on POSIX,
// posix/reading.cpp). Nobody else can see it while the
// run goes on, so a result needs no lock, no owner kept and no unforeseen
// temporary name: it is written to ".NAME.N" beside it and renamed over
// the name at the commit; Abandon and Stop (process.h) remove it, so a
// run that fails or is stopped leaves the older file as it was.
#include "../files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../process.h"

namespace files {

namespace {

constexpr int kPathSize = 4096;

struct Writer {
  int fd;
  bool replacing;         // fd is the temporary file, renamed over target at the commit
  mode_t mode;            // what the result is given
  char target[kPathSize];
  char temp[kPathSize];
};

struct FilesState {
  Writer writers[kMaxWriters];
  volatile sig_atomic_t pending[kMaxWriters];  // writers[i].temp is to be removed at Stop
  int made;                                    // temporary names made so far
};

FilesState state;

void RemoveTemporaries() {
  for (int i = 0; i < kMaxWriters; ++i)
    if (state.pending[i]) ::unlink(state.writers[i].temp);
}

}  // namespace

bool End(int i, bool ok) {
  Writer* w = &state.writers[i];
  int err = 0;
  if (ok && w->replacing && ::fchmod(w->fd, w->mode) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(w->fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (w->replacing) {
    if (ok && ::rename(w->temp, w->target) != 0) {
      ok = false;
      err = errno;
    }
    if (!ok) ::unlink(w->temp);
    state.pending[i] = 0;
  }
  if (!ok && err != 0) errno = err;
  return ok;
}

int Open(int i, const char* name) {
  if (std::strlen(name) + 16 > kPathSize) {
    errno = ENAMETOOLONG;
    return -1;
  }
  Writer* w = &state.writers[i];
  struct stat st {};
  bool exists = ::stat(name, &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  if (exists && !S_ISREG(st.st_mode)) {  // a device: written where it is
    w->fd = ::open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (w->fd < 0) return -1;
    w->replacing = false;
    return i;
  }
  if (!exists && errno != ENOENT) return -1;
  if (exists && ::access(name, W_OK) != 0) return -1;  // kept as it is
  mode_t mask = ::umask(0);
  ::umask(mask);
  w->mode = exists ? st.st_mode & 07777 : 0666 & ~mask;
  std::snprintf(w->target, sizeof w->target, "%s", name);
  const char* slash = std::strrchr(name, '/');
  int dir = slash == nullptr ? 0 : static_cast<int>(slash - name) + 1;
  process::AtSignal(RemoveTemporaries);
  for (;;) {
    std::snprintf(w->temp, sizeof w->temp, "%.*s.%s.%d", dir, name, name + dir, ++state.made);
    w->fd = ::open(w->temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (w->fd >= 0) break;
    if (errno != EEXIST) return -1;
  }
  state.pending[i] = 1;
  w->replacing = true;
  return i;
}

bool Write(int writer, const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  while (n > 0) {
    ssize_t w = ::write(state.writers[writer].fd, b, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    b += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace files
