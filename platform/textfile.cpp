// fscanint reads a number straight from the buffer where it can
// (ScanBuffered); its plain twin, ScanCharacters, reads through the text
// translation a character at a time and takes every other case:
// TextFile.ScanIntAgreesWithThePlainReadingOfItsText
// (tests/platform/textfile_test.cpp) holds fscanint to decimal::Scan over
// the text the reader delivers.
#include "textfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "decimal.h"
#include "format.h"
#include "process.h"

namespace dos {

namespace {

constexpr int kTransferSize = 8192;  // bytes moved by one read or write call
constexpr int kPathSize = 4096;      // the longest path, NUL included
constexpr int kMaxLinks = 40;        // symbolic links followed, as the kernel does
constexpr int kTempTries = 100;      // temporary names tried before giving up
constexpr int kLockWait = 5;         // seconds a close waits for another writer's lock
constexpr unsigned char kCtrlZ = 0x1A;

}  // namespace

// Every member starts as zero: a slot is set up as a file is opened in it.
struct FILE {
  int fd;
  int pos;                 // next byte to read / bytes waiting to be written
  int len;                 // bytes in buf (reading)
  int nunread;
  int err;                 // errno of the first failure, which fclose reports
  int unread[2];           // characters given back by fscanint
  bool open;               // the slot holds an open file
  bool writing;
  bool binary;             // "b" in the mode: bytes as stored, no translation
  bool eof;                // a read found no more data
  bool error;              // a read or write failed
  bool ended;              // Ctrl-Z seen, or the file's end reached
  bool replacing;          // fd is a temporary file that fclose renames over target
  bool in_place;           // ... or copies into target, for a file the rename would not keep
  bool existed;            // target was there at the open (else the copy makes it)
  mode_t mode;             // what the temporary file is given just before the rename
  char target[kPathSize];  // the file a replacing write puts in place
  char temp[kPathSize];    // its temporary file; "" for one in memory
  unsigned char buf[kTransferSize];
};

namespace {

// The open files. Zeroed memory: only the slots a run opens are ever used.
struct TextfileState {
  FILE files[kMaxOpenFiles];
  // How many slots are open: fcloseall stops after the last one and leaves
  // the slots never opened alone.
  int open_count;
  // Set while files[i].temp names a temporary file of ours: the one thing
  // a fatal signal must undo. Read in a signal handler, so plain flags.
  volatile sig_atomic_t pending[kMaxOpenFiles];
  std::uint64_t stir;  // RandomPart's own randomness, where the system has none yet
};

TextfileState state;

void CloseAllAtExit() { fcloseall(); }

// The fatal-signal step: every temporary file goes, the older files stay.
void RemoveTemporaries() {
  for (int i = 0; i < kMaxOpenFiles; ++i)
    if (state.pending[i]) ::unlink(state.files[i].temp);
}

void SetPending(const FILE* f, bool on) {
  std::atomic_signal_fence(std::memory_order_seq_cst);  // temp is whole before the flag says so
  state.pending[f - state.files] = on ? 1 : 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Marks f failed; the first failure's errno is the one fclose reports.
void Failed(FILE* f, int err) {
  if (!f->error) f->err = err;
  f->error = true;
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

bool Flush(FILE* f) {
  bool ok = WriteAll(f->fd, f->buf, static_cast<std::size_t>(f->pos));
  if (!ok) Failed(f, errno);
  f->pos = 0;
  return ok;
}

// Next byte of the file as stored, or EOF.
int RawGet(FILE* f) {
  if (f->pos == f->len) {
    if (f->ended) return EOF;
    ssize_t n;
    do n = ::read(f->fd, f->buf, kTransferSize);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      Failed(f, errno);
      return EOF;
    }
    if (n == 0) {
      f->ended = true;
      return EOF;
    }
    f->pos = 0;
    f->len = static_cast<int>(n);
  }
  return f->buf[f->pos++];
}

// Next character of the text: CR dropped, Ctrl-Z ends the data.
int TextGet(FILE* f) {
  if (f->nunread > 0) return f->unread[--f->nunread];
  for (;;) {
    int c = RawGet(f);
    if (c == '\r' && !f->binary) continue;
    if (c == kCtrlZ && !f->binary) {
      f->ended = true;
      f->pos = f->len;
      c = EOF;
    }
    if (c == EOF) f->eof = true;
    return c;
  }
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

// Back to blocking reads and writes, once an O_NONBLOCK open is through.
void Block(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

// Opens name for reading only if it is a regular file. O_NONBLOCK keeps a
// FIFO from blocking the open; it is dropped again for the reads.
int OpenForReading(const char* name) {
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  else if (!S_ISREG(st.st_mode)) err = kNotRegularFile;  // a FIFO, a device, a socket
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  Block(fd);
  return fd;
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

// Room for every extended attribute of a file and for the largest one.
char attribute_names[65536];
char attribute_value[65536];

// The extended attributes of the file at from, its ACL among them
// (system.posix_acl_access), onto the file open as to. An ACL that to was
// made with (from its directory's default ACL) goes where from has none.
// What cannot be read or set is left out.
void CopyAttributes(const char* from, int to) {
  constexpr const char* kAcl = "system.posix_acl_access";
  bool acl = false;
  ssize_t n = ::listxattr(from, attribute_names, sizeof attribute_names);
  for (ssize_t i = 0; i < n; i += static_cast<ssize_t>(std::strlen(attribute_names + i)) + 1) {
    const char* name = attribute_names + i;
    ssize_t len = ::getxattr(from, name, attribute_value, sizeof attribute_value);
    if (len >= 0 && ::fsetxattr(to, name, attribute_value, static_cast<std::size_t>(len), 0) == 0)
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
  ssize_t n = ::getxattr(dir, "system.posix_acl_default", attribute_value, sizeof attribute_value);
  if (n < 4) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  unsigned owner = 0, group = 0, others = 0, mask = 0;
  bool masked = false;
  for (ssize_t i = 4; i + 8 <= n; i += 8) {
    const auto* e = reinterpret_cast<const unsigned char*>(attribute_value + i);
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
// run may not give back, a file with more names than one), f->in_place is
// set instead, and the temporary file stays the run's own.
void KeepOwner(FILE* f, int fd, const struct stat& old) {
  struct stat made {};
  bool same = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
  f->in_place = old.st_nlink > 1 || (!same && ::fchown(fd, old.st_uid, old.st_gid) != 0);
}

// Makes the finished temporary file what the file it replaces is, just
// before the rename: its ACL and extended attributes, then its mode; one
// for a new name gets the mode a file made there anew gets. False when
// the mode cannot be set.
bool GiveMode(FILE* f) {
  if (f->existed) CopyAttributes(f->target, f->fd);
  return ::fchmod(f->fd, f->mode) == 0;
}

// Creates f->temp beside f->target (".NAME." and a random part) with mode
// 0600, so that nobody else may read it whatever it comes to hold, gives
// it the older file old's owner (KeepOwner), and marks it for removal on a
// signal.
int OpenTemporary(FILE* f, const struct stat* old) {
  const char* slash = std::strrchr(f->target, '/');
  int dir = slash == nullptr ? 0 : static_cast<int>(slash - f->target) + 1;
  process::AtSignal(RemoveTemporaries);
  sigset_t all, before;
  sigfillset(&all);
  for (int tries = 0; tries < kTempTries; ++tries) {
    char random[7];
    RandomPart(random);
    int n = std::snprintf(f->temp, sizeof f->temp, "%.*s.%.200s.%s", dir, f->target, f->target + dir, random);
    if (n < 0 || n >= kPathSize) {
      errno = ENAMETOOLONG;
      return -1;
    }
    // Signals wait while the file is made and marked, so that one neither
    // leaves it behind nor removes a file of that name made by another.
    sigprocmask(SIG_BLOCK, &all, &before);
    int fd = ::open(f->temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    int err = errno;
    if (fd >= 0) SetPending(f, true);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd >= 0) {
      if (old != nullptr) KeepOwner(f, fd, *old);
      return fd;
    }
    errno = err;
    if (err != EEXIST) return -1;
  }
  return -1;
}

// Where the directory takes no temporary file, or would keep one, the
// bytes wait in memory, and fclose writes them into the file in place
// (making it, where there was none). Where no memory file can be had, an
// existing file is written in place from the open on.
int OpenInMemory(FILE* f, const char* name) {
  int fd = ::memfd_create("result", MFD_CLOEXEC);
  if (fd < 0) return f->existed ? OpenInPlace(name) : -1;
  f->temp[0] = '\0';
  f->replacing = f->in_place = true;
  return fd;
}

int OpenForWriting(FILE* f, const char* name) {
  if (name[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  // A write past the file size limit fails (EFBIG) instead of ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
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
  if (!FollowLinks(name, f->target)) return -1;
  char dir[kPathSize];
  DirectoryOf(f->target, dir);
  f->existed = exists;
  f->mode = exists ? st.st_mode & 07777 : NewFileMode(dir);
  if (KeepsEveryName(dir)) {
    // A new name fails here, not at the close, where the directory takes none.
    if (!exists && ::faccessat(AT_FDCWD, dir, W_OK | X_OK, AT_EACCESS) != 0) return -1;
    return OpenInMemory(f, name);
  }
  int fd = OpenTemporary(f, exists ? &st : nullptr);
  // The directory takes no new name, while the file itself may be written.
  if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return OpenInMemory(f, name);
  f->replacing = fd >= 0;
  return fd;
}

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

// A file the rename would not keep what it was gets the temporary file's
// bytes written over its own, as a shell's ">" writes them, under its lock,
// so that two runs never mix their bytes.
bool CopyInPlace(FILE* f) {
  int to = OpenLocked(f->target, O_WRONLY | (f->existed ? 0 : O_CREAT));
  if (to < 0) return false;
  bool ok = ::ftruncate(to, 0) == 0;
  for (off_t at = 0; ok;) {
    ssize_t n = ::pread(f->fd, f->buf, kTransferSize, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(to, f->buf, static_cast<std::size_t>(n));
    at += n;
  }
  if (ok && ::fsync(to) != 0) ok = false;
  int err = errno;
  if (::close(to) != 0) ok = false;
  else errno = err;
  return ok;
}

// Puts a replacing file's temporary file in place when ok (renamed over the
// name while the file there is locked, or already copied into it), then
// removes what is left of it. Only a lock held too long by another stops
// the rename: a file gone meanwhile, or one that cannot be opened, has
// no writer to wait for.
bool Replace(FILE* f, bool ok) {
  if (ok && !f->in_place) {
    int lock = OpenLocked(f->target, O_WRONLY);
    if (lock < 0 && errno == kLockedTooLong) ok = false;
    if (ok && ::rename(f->temp, f->target) != 0) ok = false;
    int err = errno;
    if (lock >= 0) ::close(lock);
    errno = err;
  }
  if ((!ok || f->in_place) && f->temp[0] != '\0') ::unlink(f->temp);
  SetPending(f, false);
  f->replacing = false;
  f->in_place = false;
  return ok;
}

}  // namespace

FILE* fopen(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  bool writing;
  if (mode[0] == 'r') writing = false;
  else if (mode[0] == 'w') writing = true;
  else return nullptr;
  FILE* f = nullptr;
  for (FILE& slot : state.files)
    if (!slot.open) {
      f = &slot;
      break;
    }
  if (f == nullptr) {
    errno = EMFILE;
    return nullptr;
  }
  process::AtExit(process::Stage::kFiles, CloseAllAtExit);
  f->replacing = f->in_place = f->existed = false;
  int fd = writing ? OpenForWriting(f, name) : OpenForReading(name);
  if (fd < 0) return nullptr;
  f->open = true;
  ++state.open_count;
  f->fd = fd;
  f->writing = writing;
  f->binary = std::strchr(mode, 'b') != nullptr;
  f->eof = f->error = f->ended = false;
  f->err = 0;
  f->pos = f->len = f->nunread = 0;
  return f;
}

int fclose(FILE* f) {
  if (f == nullptr || !f->open) return EOF;
  if (f->writing) Flush(f);
  if (f->replacing && !f->error && !(f->in_place ? CopyInPlace(f) : ::fsync(f->fd) == 0 && GiveMode(f)))
    Failed(f, errno);
  if (::close(f->fd) != 0) Failed(f, errno);
  if (f->replacing && !Replace(f, !f->error)) Failed(f, errno);
  f->open = false;
  --state.open_count;
  if (!f->error) return 0;
  errno = f->err;
  return EOF;
}

int fcloseall() {
  int result = 0;
  for (FILE& f : state.files) {
    if (state.open_count == 0) break;
    if (f.open && fclose(&f) != 0) result = EOF;
  }
  return result;
}

static void Unget(FILE* f, int c) {
  if (c != EOF && f->nunread < 2) f->unread[f->nunread++] = c;
}

int fgetc(FILE* f) {
  if (f->writing) {
    Failed(f, EBADF);
    return EOF;
  }
  return TextGet(f);
}

char* fgets(char* s, int n, FILE* f) {
  if (n <= 0) return nullptr;
  int i = 0;
  while (i < n - 1) {
    int c = fgetc(f);
    if (c == EOF) break;
    s[i++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (i == 0 || f->error) {
    if (i > 0) s[i] = '\0';
    return nullptr;
  }
  s[i] = '\0';
  return s;
}

namespace {

// fscanint's common case without the character-at-a-time path: the
// number with the byte after it already in the buffer, no CR or Ctrl-Z next
// to it (the text translation's business). Reads nothing and returns false
// when the case is not that.
bool ScanBuffered(FILE* f, std::int32_t* value) {
  if (f->writing) return false;
  const unsigned char* b = f->buf;
  const int n = f->len;
  int i = f->pos;
  // The byte the last number gave back is most often the one just before
  // pos: reading it there again delivers the same text.
  if (f->nunread == 1 && i > 0 && b[i - 1] == f->unread[0] && b[i - 1] != '\r' && b[i - 1] != kCtrlZ) i--;
  else if (f->nunread != 0) return false;
  // The blanks: space, and \t \n \v \f \r, which stand together. A CR
  // among them goes either way: dropped, or a blank itself.
  while (i < n && (b[i] == ' ' || static_cast<unsigned>(b[i] - '\t') <= '\r' - '\t')) i++;
  bool negative = false;
  if (i < n && (b[i] == '-' || b[i] == '+')) negative = b[i++] == '-';
  // Nine digits at most, which no 32-bit value overflows; a longer number
  // goes the plain way, which clamps it.
  const int first = i;
  std::uint32_t v = 0;  // wraps harmlessly past nine digits
  for (unsigned d; i < n && (d = b[i] - static_cast<unsigned>('0')) <= 9; i++) v = v * 10 + d;
  if (i == first || i - first > 9 || i >= n || b[i] == '\r' || b[i] == kCtrlZ) return false;
  *value = negative ? -static_cast<std::int32_t>(v) : static_cast<std::int32_t>(v);
  f->pos = i;  // the byte after the number stays to be read, as if given back
  f->nunread = 0;
  return true;
}

// The plain way, a character at a time through the text translation. Kept
// out of line so that the buffered scan before it stays a short call.
[[gnu::noinline]] int ScanCharacters(FILE* f, std::int32_t* value) {
  struct Source {
    FILE* f;
    int Get() { return fgetc(f); }
    void Unget(int c) { dos::Unget(f, c); }
  } in{f};
  return decimal::Scan(in, value);
}

}  // namespace

int fscanint(FILE* f, std::int32_t* value) { return ScanBuffered(f, value) ? 1 : ScanCharacters(f, value); }

namespace {

// Text into the buffer, each LF as CR LF unless the file is binary, as
// fputc would put it one character at a time; false once the file fails.
// The text between line feeds is copied as it stands, a block at a time.
bool PutText(FILE* f, const char* s, std::size_t n) {
  if (!f->writing) Failed(f, EBADF);
  if (f->error) return false;
  while (n > 0) {
    std::size_t run = n;
    if (!f->binary) {
      const void* lf = std::memchr(s, '\n', n);
      if (lf != nullptr) run = static_cast<std::size_t>(static_cast<const char*>(lf) - s);
    }
    for (std::size_t k; run > 0; s += k, n -= k, run -= k) {
      if (f->pos == kTransferSize && !Flush(f)) return false;
      k = std::min(run, static_cast<std::size_t>(kTransferSize - f->pos));
      std::memcpy(f->buf + f->pos, s, k);
      f->pos += static_cast<int>(k);
    }
    if (n == 0) break;
    if (f->pos > kTransferSize - 2 && !Flush(f)) return false;  // room for CR LF
    f->buf[f->pos++] = '\r';
    f->buf[f->pos++] = '\n';
    ++s;
    --n;
  }
  return true;
}

}  // namespace

int fputc(int c, FILE* f) {
  char ch = static_cast<char>(c);
  return PutText(f, &ch, 1) ? static_cast<unsigned char>(c) : EOF;
}

int fputs(const char* s, FILE* f) { return PutText(f, s, std::strlen(s)) ? 0 : EOF; }

int fprintf(FILE* f, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format::FormatTo(
      [f](const char* text, int len) { return PutText(f, text, static_cast<std::size_t>(len)) ? len : -1; },
      fmt, ap);
  va_end(ap);
  return n;
}

int feof(FILE* f) { return f->eof ? 1 : 0; }
int ferror(FILE* f) { return f->error ? 1 : 0; }

const char* strerror(int err) {
  if (err == kNotRegularFile) return "not a regular file";
  static_assert(kLockWait == 5, "the words below give the wait");
  if (err == kLockedTooLong) return "locked by another process (waited 5 seconds)";
  return std::strerror(err);
}

}  // namespace dos
