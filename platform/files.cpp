// The result files' writers, the same on every system: the table of those
// under way and the checks of a name before the system's Open.
#include "files.h"

#include <cerrno>

namespace files {

namespace {

// Zeroed memory: only the writers a run begins are ever touched.
struct WritersState {
  bool used[kMaxWriters];
};

WritersState state;

}  // namespace

int Begin(const char* name) {
  int slot = 0;
  while (slot < kMaxWriters && state.used[slot]) ++slot;
  if (slot == kMaxWriters) {
    errno = EMFILE;
    return -1;
  }
  if (name[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  if (Open(slot, name) < 0) return -1;
  state.used[slot] = true;
  return slot;
}

bool Commit(int writer) {
  state.used[writer] = false;
  return End(writer, true);
}

void Abandon(int writer) {
  int err = errno;
  state.used[writer] = false;
  End(writer, false);
  errno = err;
}

}  // namespace files
