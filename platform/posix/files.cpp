// Files on POSIX: the input opened as a regular file only, and each
// writer's replacement (replace.h) from its open to its rename.
#include "files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "process.h"
#include "replace.h"

namespace files {

namespace {

struct Writer {
  bool used;
  int fd;
  replace::Replacement replacement;  // what it replaces, and how
};

// Zeroed memory: only the writers a run begins are ever touched.
struct FilesState {
  Writer writers[kMaxWriters];
};

FilesState state;

// A writer's descriptor closed and its replacement finished, ok or not;
// false, errno set, with the first failure.
bool End(Writer* w, bool ok) {
  replace::Replacement* r = &w->replacement;
  int err = 0;
  if (ok && r->replacing && !replace::Complete(r, w->fd)) {
    ok = false;
    err = errno;
  }
  if (::close(w->fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (r->replacing && !replace::Finish(r, ok) && ok) {
    ok = false;
    err = errno;
  }
  w->used = false;
  if (!ok && err != 0) errno = err;
  return ok;
}

}  // namespace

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
  replace::Block(fd);
  return fd;
}

long Read(Handle h, void* buf, std::size_t n) {
  ssize_t got;
  do got = ::read(static_cast<int>(h), buf, n);
  while (got < 0 && errno == EINTR);
  return got;
}

bool Close(Handle h) { return ::close(static_cast<int>(h)) == 0; }

int Begin(const char* name) {
  int i = 0;
  while (i < kMaxWriters && state.writers[i].used) ++i;
  if (i == kMaxWriters) {
    errno = EMFILE;
    return -1;
  }
  if (name[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  // A write past the file size limit fails (EFBIG) instead of ending the run.
  process::KeepRunningAtFailedWrites(false);
  Writer* w = &state.writers[i];
  w->fd = replace::Open(&w->replacement, name);
  if (w->fd < 0) return -1;
  w->used = true;
  return i;
}

bool Write(int writer, const void* p, std::size_t n) {
  return replace::WriteAll(state.writers[writer].fd, static_cast<const unsigned char*>(p), n);
}

bool Commit(int writer) { return End(&state.writers[writer], true); }

void Abandon(int writer) {
  int err = errno;
  End(&state.writers[writer], false);
  errno = err;
}

bool Exists(const char* name, bool follow) {
  struct stat st {};
  return (follow ? ::stat(name, &st) : ::lstat(name, &st)) == 0;
}

const char* Words(int err) { return std::strerror(err); }

}  // namespace files
