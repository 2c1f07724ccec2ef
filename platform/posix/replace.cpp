// How a file written takes the older one's place (replace.h), step by
// step: the links followed, the temporary name, the owner, mode, ACL and
// attributes kept, the lock, the writing in place, and the step a fatal
// signal runs to remove what the run would leave.
#include "replace.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "process.h"

namespace replace {

namespace {

constexpr int kCopySize = 8192;        // bytes moved by one read or write call of the copy in place
constexpr int kMaxLinks = 40;          // symbolic links followed, as the kernel does
constexpr int kTempTries = 100;        // temporary names tried before giving up
constexpr int kAttributeRoom = 65536;  // the names of every extended attribute of a file, or the largest value

// The module's state, in zeroed memory.
struct ReplaceState {
  // Set while pending_file[i]->temp names a temporary file of ours: the one
  // thing a fatal signal must undo. Read in a signal handler, so plain flags.
  volatile sig_atomic_t pending[kMaxPending];
  const Replacement* pending_file[kMaxPending];  // whose temporary file each flag stands for
  std::uint64_t stir;  // RandomPart's own randomness, where the system has none yet
  char attribute_names[kAttributeRoom];
  char attribute_value[kAttributeRoom];
  unsigned char copy[kCopySize];  // the temporary file's bytes on their way into the file in place
};

ReplaceState state;

// The fatal-signal step: every temporary file goes, the older files stay.
void RemoveTemporaries() {
  for (int i = 0; i < kMaxPending; ++i)
    if (state.pending[i]) ::unlink(state.pending_file[i]->temp);
}

// Marks r's temporary file as one a fatal signal removes (with every
// signal blocked), or as one no more.
void SetPending(const Replacement* r, bool on) {
  int i = 0;
  if (on)
    while (i < kMaxPending && state.pending[i]) ++i;
  else
    while (i < kMaxPending && !(state.pending[i] && state.pending_file[i] == r)) ++i;
  if (i == kMaxPending) return;
  state.pending_file[i] = r;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // temp and its owner are whole before the flag says so
  state.pending[i] = on ? 1 : 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool Copy(char* to, const char* from) {
  std::size_t n = std::strlen(from);
  if (n >= kPathSize) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(to, from, n + 1);
  return true;
}

// A FIFO or a device is written where it is, and so is a regular file
// that cannot be replaced (emptied first, as a shell's ">" does). O_NONBLOCK
// makes the open of a FIFO that nobody reads fail at once (ENXIO) instead of
// waiting for a reader; the writes then block as usual.
int OpenInPlace(const char* name) {
  int fd = ::open(name, O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) Block(fd);
  return fd;
}

// The file that writing to name replaces: name with its symbolic links
// followed to the end, each relative link read from its link's directory.
// The last one need not exist.
bool FollowLinks(const char* name, char* target) {
  if (!Copy(target, name)) return false;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    char link[kPathSize];
    ssize_t n = ::readlink(target, link, sizeof link - 1);
    if (n < 0) return errno == EINVAL || errno == ENOENT;  // not a link, or nothing there
    link[n] = '\0';
    const char* slash = std::strrchr(target, '/');
    std::size_t dir = link[0] == '/' || slash == nullptr ? 0 : static_cast<std::size_t>(slash - target) + 1;
    if (dir + static_cast<std::size_t>(n) >= kPathSize) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::memcpy(target + dir, link, static_cast<std::size_t>(n) + 1);
  }
  errno = ELOOP;
  return false;
}

// Six letters and digits nobody can foresee, as mkostemp makes them.
void RandomPart(char out[7]) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No randomness to be had yet: the clock, the pid and the tries so far.
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    state.stir = state.stir * 6364136223846793005u + static_cast<std::uint64_t>(t.tv_nsec) +
           (static_cast<std::uint64_t>(t.tv_sec) << 30) + (static_cast<std::uint64_t>(::getpid()) << 45);
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(state.stir >> (8 * i + 8));
  }
  for (std::size_t i = 0; i < sizeof bytes; ++i) out[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
  out[6] = '\0';
}

// The extended attributes of the file at from, its ACL among them
// (system.posix_acl_access), onto the file open as to. An ACL that to was
// made with (from its directory's default ACL) goes where from has none.
// What cannot be read or set is left out.
void CopyAttributes(const char* from, int to) {
  constexpr const char* kAcl = "system.posix_acl_access";
  bool acl = false;
  ssize_t n = ::listxattr(from, state.attribute_names, sizeof state.attribute_names);
  for (ssize_t i = 0; i < n; i += static_cast<ssize_t>(std::strlen(state.attribute_names + i)) + 1) {
    const char* name = state.attribute_names + i;
    ssize_t len = ::getxattr(from, name, state.attribute_value, sizeof state.attribute_value);
    if (len >= 0 && ::fsetxattr(to, name, state.attribute_value, static_cast<std::size_t>(len), 0) == 0)
      acl = acl || std::strcmp(name, kAcl) == 0;
  }
  if (!acl) ::fremovexattr(to, kAcl);
}

// The directory of path, as a path: the part up to its last slash, or "."
// for a bare name.
void DirectoryOf(const char* path, char dir[kPathSize]) {
  const char* slash = std::strrchr(path, '/');
  std::size_t n = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
  std::memcpy(dir, n == 0 ? "." : path, n == 0 ? 1 : n);
  dir[n == 0 ? 1 : n] = '\0';
}

// The mode a file made in dir with 0666 gets: 0666 less the umask or,
// where dir has a default ACL, 0666 less what that ACL withholds from the
// owner, the group class (its mask, else the owning group) and the others.
mode_t NewFileMode(const char* dir) {
  // system.posix_acl_default: a version (4 bytes), then 8 bytes an entry:
  // its tag and its permissions (16 bits each) and an id, little-endian.
  constexpr unsigned kOwner = 0x01, kGroup = 0x04, kMask = 0x10, kOthers = 0x20;
  ssize_t n = ::getxattr(dir, "system.posix_acl_default", state.attribute_value, sizeof state.attribute_value);
  if (n < 4) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  unsigned owner = 0, group = 0, others = 0, mask = 0;
  bool masked = false;
  for (ssize_t i = 4; i + 8 <= n; i += 8) {
    const auto* e = reinterpret_cast<const unsigned char*>(state.attribute_value + i);
    unsigned tag = e[0] | e[1] << 8, perm = e[2] & 7u;
    if (tag == kOwner) owner = perm;
    else if (tag == kGroup) group = perm;
    else if (tag == kOthers) others = perm;
    else if (tag == kMask) {
      masked = true;
      mask = perm;
    }
  }
  return 0666 & (owner << 6 | (masked ? mask : group) << 3 | others);
}

// True where dir keeps every name made in it (append-only, chattr +a): a
// temporary file there could be neither renamed over the file nor removed.
bool KeepsEveryName(const char* dir) {
  struct statx sx {};
  return ::statx(AT_FDCWD, dir, AT_STATX_SYNC_AS_STAT, 0, &sx) == 0 &&
         (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// Gives the temporary file fd the older file's owner and group (as root
// both; otherwise the group, where the user belongs to it). Where the
// rename could not keep the file what it was (an owner or a group this
// run may not give back, a file with more names than one), r->in_place is
// set instead, and the temporary file stays the run's own.
void KeepOwner(Replacement* r, int fd, const struct stat& old) {
  struct stat made {};
  bool same = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
  r->in_place = old.st_nlink > 1 || (!same && ::fchown(fd, old.st_uid, old.st_gid) != 0);
}

// Makes the finished temporary file fd what the file it replaces is, just
// before the rename: its ACL and extended attributes, then its mode; one
// for a new name gets the mode a file made there anew gets. False when
// the mode cannot be set.
bool GiveMode(const Replacement* r, int fd) {
  if (r->existed) CopyAttributes(r->target, fd);
  return ::fchmod(fd, r->mode) == 0;
}

// Creates r->temp beside r->target (".NAME." and a random part) with mode
// 0600, so that nobody else may read it whatever it comes to hold, gives
// it the older file old's owner (KeepOwner), and marks it for removal on a
// signal.
int OpenTemporary(Replacement* r, const struct stat* old) {
  const char* slash = std::strrchr(r->target, '/');
  int dir = slash == nullptr ? 0 : static_cast<int>(slash - r->target) + 1;
  process::AtSignal(RemoveTemporaries);
  sigset_t all, before;
  sigfillset(&all);
  for (int tries = 0; tries < kTempTries; ++tries) {
    char random[7];
    RandomPart(random);
    int n = std::snprintf(r->temp, sizeof r->temp, "%.*s.%.200s.%s", dir, r->target, r->target + dir, random);
    if (n < 0 || n >= kPathSize) {
      errno = ENAMETOOLONG;
      return -1;
    }
    // Signals wait while the file is made and marked, so that one neither
    // leaves it behind nor removes a file of that name made by another.
    sigprocmask(SIG_BLOCK, &all, &before);
    int fd = ::open(r->temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    int err = errno;
    if (fd >= 0) SetPending(r, true);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd >= 0) {
      if (old != nullptr) KeepOwner(r, fd, *old);
      return fd;
    }
    errno = err;
    if (err != EEXIST) return -1;
  }
  return -1;
}

// Where the directory takes no temporary file, or would keep one, the
// bytes wait in memory, and Complete writes them into the file in place
// (making it, where there was none). Where no memory file can be had, an
// existing file is written in place from the open on.
int OpenInMemory(Replacement* r, const char* name) {
  int fd = ::memfd_create("result", MFD_CLOEXEC);
  if (fd < 0) return r->existed ? OpenInPlace(name) : -1;
  r->temp[0] = '\0';
  r->replacing = r->in_place = true;
  return fd;
}

}  // namespace

int Open(Replacement* r, const char* name) {
  r->replacing = r->in_place = r->existed = false;
  struct stat st;
  bool exists = ::stat(name, &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    // Through the name itself, so that links the kernel makes up
    // (/dev/stdout, /proc/self/fd/N) reach their pipe or terminal.
    if (!S_ISREG(st.st_mode)) return OpenInPlace(name);
    if (::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0) return -1;
  } else if (errno != ENOENT) {
    return -1;
  }
  if (!FollowLinks(name, r->target)) return -1;
  char dir[kPathSize];
  DirectoryOf(r->target, dir);
  r->existed = exists;
  r->mode = exists ? st.st_mode & 07777 : NewFileMode(dir);
  if (KeepsEveryName(dir)) {
    // A new name fails here, not at the close, where the directory takes none.
    if (!exists && ::faccessat(AT_FDCWD, dir, W_OK | X_OK, AT_EACCESS) != 0) return -1;
    return OpenInMemory(r, name);
  }
  int fd = OpenTemporary(r, exists ? &st : nullptr);
  // The directory takes no new name, while the file itself may be written.
  if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return OpenInMemory(r, name);
  r->replacing = fd >= 0;
  return fd;
}

namespace {

bool Past(const timespec& deadline) {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

void WakeUp(int /*sig*/) {}

// Waits in the blocking lock call cmd itself until the lock is held or
// the deadline is past. A timer signal ends the wait: SIGURG, which nothing
// else here uses and which is ignored by default, at the deadline and
// every 10 ms after it, in case the first came just before the call. Where
// no timer can be had, the lock is tried every 10 ms instead.
bool WaitForLock(int fd, int cmd, int try_cmd, struct flock* whole, const timespec& deadline) {
  struct sigaction wake {}, old {};
  wake.sa_handler = WakeUp;  // no SA_RESTART: the lock call ends with EINTR
  sigemptyset(&wake.sa_mask);
  ::sigaction(SIGURG, &wake, &old);
  sigset_t urgent, before;
  sigemptyset(&urgent);
  sigaddset(&urgent, SIGURG);
  sigprocmask(SIG_UNBLOCK, &urgent, &before);
  sigevent event {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGURG;
  timer_t timer {};
  bool timed = ::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
  if (timed) {
    itimerspec when {};
    when.it_value = deadline;
    when.it_interval.tv_nsec = 10'000'000;
    timed = ::timer_settime(timer, TIMER_ABSTIME, &when, nullptr) == 0;
    if (!timed) ::timer_delete(timer);
  }
  int err = kLockedTooLong;
  bool locked = false;
  while (!locked && !Past(deadline)) {
    locked = ::fcntl(fd, timed ? cmd : try_cmd, whole) == 0;
    if (locked || errno == EINTR) continue;
    if (timed || (errno != EAGAIN && errno != EACCES)) {
      err = errno;
      break;
    }
    timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
  if (timed) ::timer_delete(timer);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGURG, &old, nullptr);
  if (!locked) errno = err;
  return locked;
}

// Locks the whole file open as fd against every other writer, waiting
// until the deadline at most: a lock of the open file description (of the
// process, on a kernel without those), which NFS keeps across its clients
// too. False, errno set, when it cannot be taken (kLockedTooLong once the
// wait is over); true also where the file system keeps no locks.
bool Lock(int fd, const timespec& deadline) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start to the end, however far it grows
  int cmd = F_OFD_SETLKW, try_cmd = F_OFD_SETLK;
  int r = ::fcntl(fd, try_cmd, &whole);
  if (r != 0 && errno == EINVAL) {  // no such locks before Linux 3.15
    cmd = F_SETLKW;
    try_cmd = F_SETLK;
    r = ::fcntl(fd, try_cmd, &whole);
  }
  if (r == 0 || errno == ENOLCK || errno == EOPNOTSUPP) return true;
  if (errno != EAGAIN && errno != EACCES) return false;
  return WaitForLock(fd, cmd, try_cmd, &whole, deadline);
}

// The file at target, opened with flags (O_WRONLY, O_CREAT where it may be
// made) and locked whole, kLockWait seconds at most: the lock held is the
// one of the file that stands under the name once it is had, so a file
// renamed over the name meanwhile is locked in its turn.
int OpenLocked(const char* target, int flags) {
  timespec deadline {};
  ::clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += kLockWait;
  for (bool first = true;; first = false) {
    if (!first && Past(deadline)) {
      errno = kLockedTooLong;
      return -1;
    }
    // O_NONBLOCK: a FIFO put under the name meanwhile fails, never waits.
    int fd = ::open(target, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    Block(fd);
    if (!Lock(fd, deadline)) {
      int err = errno;
      ::close(fd);
      errno = err;
      return -1;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 ||
        (::stat(target, &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino))
      return fd;
    ::close(fd);
  }
}

// A file the rename would not keep what it was gets the temporary file
// from's bytes written over its own, as a shell's ">" writes them, under its lock,
// so that two runs never mix their bytes.
bool CopyInPlace(const Replacement* r, int from) {
  int to = OpenLocked(r->target, O_WRONLY | (r->existed ? 0 : O_CREAT));
  if (to < 0) return false;
  bool ok = ::ftruncate(to, 0) == 0;
  for (off_t at = 0; ok;) {
    ssize_t n = ::pread(from, state.copy, kCopySize, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(to, state.copy, static_cast<std::size_t>(n));
    at += n;
  }
  if (ok && ::fsync(to) != 0) ok = false;
  int err = errno;
  if (::close(to) != 0) ok = false;
  else errno = err;
  return ok;
}

}  // namespace

bool Complete(Replacement* r, int fd) { return r->in_place ? CopyInPlace(r, fd) : ::fsync(fd) == 0 && GiveMode(r, fd); }

// Only a lock held too long by another stops the rename: a file gone
// meanwhile, or one that cannot be opened, has no writer to wait for.
bool Finish(Replacement* r, bool ok) {
  if (ok && !r->in_place) {
    int lock = OpenLocked(r->target, O_WRONLY);
    if (lock < 0 && errno == kLockedTooLong) ok = false;
    if (ok && ::rename(r->temp, r->target) != 0) ok = false;
    int err = errno;
    if (lock >= 0) ::close(lock);
    errno = err;
  }
  if ((!ok || r->in_place) && r->temp[0] != '\0') ::unlink(r->temp);
  SetPending(r, false);
  r->replacing = false;
  r->in_place = false;
  return ok;
}

// The n bytes at p to fd whole; false when a write fails, errno telling
// why (ENOSPC for a write that took nothing).
bool WriteAll(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Back to blocking reads and writes, once an O_NONBLOCK open is through.
void Block(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

}  // namespace replace
