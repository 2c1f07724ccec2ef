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
  int fd;
  replace::Replacement replacement;  // what it replaces, and how
};

// Zeroed memory: only the writers a run begins are ever touched.
struct FilesState {
  Writer writers[kMaxWriters];
};

FilesState state;

}  // namespace

// The descriptor closed and the replacement finished.
bool End(int slot, bool ok) {
  Writer* w = &state.writers[slot];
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
  if (!ok && err != 0) errno = err;
  return ok;
}

int Open(int slot, const char* name) {
  // A write past the file size limit fails (EFBIG) instead of ending the run.
  process::KeepRunningAtFailedWrites(false);
  Writer* w = &state.writers[slot];
  w->fd = replace::Open(&w->replacement, name);
  return w->fd < 0 ? -1 : slot;
}

bool Write(int writer, const void* p, std::size_t n) {
  return replace::WriteAll(state.writers[writer].fd, static_cast<const unsigned char*>(p), n);
}

}  // namespace files
