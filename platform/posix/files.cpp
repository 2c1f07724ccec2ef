// Result files on POSIX: each writer's replacement (replace.h) from its
// open to its rename. The reading is reading.cpp's.
#include "files.h"

#include <cerrno>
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

}  // namespace files
