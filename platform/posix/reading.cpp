// Files on POSIX, read: an input file opened as a regular file only, and
// the names looked up. The web build reads through these too, over its
// toolchain's POSIX calls.
#include "files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

// O_NONBLOCK keeps a FIFO from blocking the open; it is dropped again for
// the reads.
Handle OpenForReading(const char* name) {
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return kNoHandle;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  else if (!S_ISREG(st.st_mode)) err = kNotRegularFile;  // a FIFO, a device, a socket
  if (err != 0) {
    ::close(fd);
    errno = err;
    return kNoHandle;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

long Read(Handle h, void* buf, std::size_t n) {
  ssize_t got;
  do got = ::read(static_cast<int>(h), buf, n);
  while (got < 0 && errno == EINTR);
  return got;
}

bool Close(Handle h) { return ::close(static_cast<int>(h)) == 0; }

bool Exists(const char* name, bool follow) {
  struct stat st {};
  return (follow ? ::stat(name, &st) : ::lstat(name, &st)) == 0;
}

const char* Words(int err) { return std::strerror(err); }

}  // namespace files
