// How a file written takes the older one's place (replace.h), step by
// step: the links followed, the temporary name, the owner, mode, ACL and
// attributes kept, the lock, the writing in place, and the step a fatal
// signal runs to remove what the run would leave.
//
// No name is looked up twice for one decision. The name is walked a part
// at a time from a directory held open, each symbolic link read and
// followed here (where it may be: a link in a shared directory must be
// the caller's or the directory's owner's, as the kernel's
// protected_symlinks has it), and the file found is opened without
// following a link: its owner, mode, links, ACL and attributes come from
// that descriptor, and the temporary file is made, renamed and removed in
// the directory held. Another user who swaps the name for a link between
// two steps therefore finds the result renamed over the link itself, in
// the directory where it stands, never into the file the link names.
#include "replace.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "process.h"
#include "retry.h"

namespace replace {

namespace {

constexpr int kCopySize = 8192;        // bytes moved by one read or write call of the copy in place
constexpr int kMaxLinks = 40;          // symbolic links followed, as the kernel does
constexpr int kTempTries = 100;        // temporary names tried before giving up
constexpr int kAttributeRoom = 65536;  // the names of every extended attribute of a file, or the largest value
constexpr long kProcFileSystem = 0x9fa0;  // f_type of /proc (PROC_SUPER_MAGIC)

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
    if (state.pending[i]) ::unlinkat(state.pending_file[i]->dir, state.pending_file[i]->temp, 0);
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

// Closes *fd, if open, and marks it closed; errno stays as it was.
void Close(int* fd) {
  int err = errno;
  if (*fd >= 0) ::close(*fd);
  *fd = -1;
  errno = err;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether a link that stat describes, in the directory dir, may be
// followed: anywhere but in a shared directory (sticky and writable by
// all, as /tmp), only where the link is the caller's or the directory's
// owner's, so that no other user's link leads a write astray there.
bool MayFollow(int dir, const struct stat& link) {
  struct stat d {};
  if (::fstat(dir, &d) != 0) return false;
  bool shared = (d.st_mode & S_ISVTX) != 0 && (d.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == d.st_uid;
}

// Whether a link with the text text in dir is one of /proc's links to an
// open file (/proc/self/fd/1 to "pipe:[...]" or a file deleted since),
// which only the kernel can follow.
bool OpenFileLink(int dir, const char* text) {
  struct statfs fs {};
  std::size_t n = std::strlen(text);
  constexpr const char kDeleted[] = " (deleted)";
  bool no_path = text[0] != '/' || (n >= sizeof kDeleted - 1 && std::strcmp(text + n - (sizeof kDeleted - 1), kDeleted) == 0);
  return no_path && ::fstatfs(dir, &fs) == 0 && fs.f_type == kProcFileSystem;
}

// Puts the text of a link, text[0..n), in place of the part of rest just
// read, whose remainder is after (within rest); the walk goes on from the
// root where the text is absolute, from dir otherwise.
bool Splice(char* rest, const char* after, const char* text, std::size_t n, int* dir) {
  std::size_t left = std::strlen(after);
  if (n + 1 + left >= static_cast<std::size_t>(kPathSize)) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memmove(rest + n + 1, after, left + 1);
  std::memcpy(rest, text, n);
  rest[n] = left > 0 ? '/' : '\0';
  if (text[0] != '/') return true;
  Close(dir);
  *dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  return *dir >= 0;
}

// Where a write to name leads, found without trusting any name twice: the
// directory held (r->dir, readable where it may be read), the file's name
// in it (r->name) and the file itself opened for writing without
// following a link (r->file), or -1 there where nothing stands under the
// name. Each symbolic link on the way is read from its own descriptor and
// followed here, a shared directory's link of another user refused
// (kForeignLink); a link of /proc to an open file is left to the kernel,
// and *open_file then set.
bool Resolve(Replacement* r, const char* name, bool* open_file) {
  char rest[kPathSize];
  if (!Copy(rest, name)) return false;
  r->dir = ::open(rest[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (r->dir < 0) return false;
  for (int looks = 0;; ++looks) {
    if (looks > kMaxLinks * 2) {  // links followed, and names that changed between two looks
      errno = ELOOP;
      return false;
    }
    const char* p = rest;
    while (*p == '/') ++p;
    std::size_t n = std::strcspn(p, "/");
    if (n == 0) {  // the name ends in a directory: "/", "dir/"
      errno = EISDIR;
      return false;
    }
    if (n > NAME_MAX) {
      errno = ENAMETOOLONG;
      return false;
    }
    char part[NAME_MAX + 1];
    std::memcpy(part, p, n);
    part[n] = '\0';
    const char* after = p + n;
    while (*after == '/') ++after;
    const bool last = *after == '\0';
    if (last) {
      r->file = ::openat(r->dir, part, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (r->file >= 0 || errno == ENOENT) {
        std::memcpy(r->name, part, n + 1);
        int readable = ::openat(r->dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (readable >= 0) {
          Close(&r->dir);
          r->dir = readable;
        }
        return true;
      }
      if (errno != ELOOP) return false;
    }
    int fd = ::openat(r->dir, part, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      Close(&fd);
      return false;
    }
    if (!last && S_ISDIR(st.st_mode)) {
      Close(&r->dir);
      r->dir = fd;
      std::memmove(rest, after, std::strlen(after) + 1);
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      Close(&fd);
      if (last) continue;  // a link a moment ago: look again
      errno = ENOTDIR;
      return false;
    }
    if (!MayFollow(r->dir, st)) {
      Close(&fd);
      errno = kForeignLink;
      return false;
    }
    char text[kPathSize];
    ssize_t len = ::readlinkat(fd, "", text, sizeof text - 1);
    Close(&fd);
    if (len <= 0) {
      if (len == 0) errno = ENOENT;
      return false;
    }
    text[len] = '\0';
    if (last && OpenFileLink(r->dir, text)) {
      r->file = ::openat(r->dir, part, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      *open_file = true;
      return r->file >= 0;
    }
    if (!Splice(rest, after, text, static_cast<std::size_t>(len), &r->dir)) return false;
  }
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

// The extended attributes of the file open as from, its ACL among them
// (system.posix_acl_access), onto the file open as to. An ACL that to was
// made with (from its directory's default ACL) goes where from has none.
// What cannot be read or set is left out.
void CopyAttributes(int from, int to) {
  constexpr const char* kAcl = "system.posix_acl_access";
  bool acl = false;
  ssize_t n = ::flistxattr(from, state.attribute_names, sizeof state.attribute_names);
  for (ssize_t i = 0; i < n; i += static_cast<ssize_t>(std::strlen(state.attribute_names + i)) + 1) {
    const char* name = state.attribute_names + i;
    ssize_t len = ::fgetxattr(from, name, state.attribute_value, sizeof state.attribute_value);
    if (len >= 0 && ::fsetxattr(to, name, state.attribute_value, static_cast<std::size_t>(len), 0) == 0)
      acl = acl || std::strcmp(name, kAcl) == 0;
  }
  if (!acl) ::fremovexattr(to, kAcl);
}

// The mode a file made in dir with 0666 gets: 0666 less the umask or,
// where dir has a default ACL, 0666 less what that ACL withholds from the
// owner, the group class (its mask, else the owning group) and the others.
mode_t NewFileMode(int dir) {
  // system.posix_acl_default: a version (4 bytes), then 8 bytes an entry:
  // its tag and its permissions (16 bits each) and an id, little-endian.
  constexpr unsigned kOwner = 0x01, kGroup = 0x04, kMask = 0x10, kOthers = 0x20;
  ssize_t n = ::fgetxattr(dir, "system.posix_acl_default", state.attribute_value, sizeof state.attribute_value);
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
bool KeepsEveryName(int dir) {
  struct statx sx {};
  return ::statx(dir, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, 0, &sx) == 0 &&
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

// Creates r->temp in r->dir (".NAME." and a random part) with mode 0600,
// so that nobody else may read it whatever it comes to hold, gives it the
// older file old's owner (KeepOwner), and marks it for removal on a
// signal.
int OpenTemporary(Replacement* r, const struct stat* old) {
  process::AtSignal(RemoveTemporaries);
  sigset_t all, before;
  sigfillset(&all);
  for (int tries = 0; tries < kTempTries; ++tries) {
    char random[7];
    RandomPart(random);
    std::snprintf(r->temp, sizeof r->temp, ".%.200s.%s", r->name, random);
    // Signals wait while the file is made and marked, so that one neither
    // leaves it behind nor removes a file of that name made by another.
    sigprocmask(SIG_BLOCK, &all, &before);
    int fd = ::openat(r->dir, r->temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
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

// Open's failure: what it held is closed, errno kept.
int Failed(Replacement* r) {
  Close(&r->file);
  Close(&r->dir);
  r->temp[0] = '\0';
  return -1;
}

// The file Open found, written where it is from the open on: a FIFO, a
// device, what a link of /proc leads to, or a regular file that no memory
// file can stand in for (emptied first, as a shell's ">" does).
int WrittenInPlace(Replacement* r, bool regular) {
  int fd = r->file;
  r->file = -1;
  Close(&r->dir);
  Block(fd);
  if (regular && ::ftruncate(fd, 0) != 0) Close(&fd);
  return fd;
}

// Where the directory takes no temporary file, or would keep one, the
// bytes wait in memory, and Complete writes them into the file in place
// (making it, where there was none). Where no memory file can be had, an
// existing file is written in place from the open on.
int OpenInMemory(Replacement* r) {
  int fd = ::memfd_create("result", MFD_CLOEXEC);
  if (fd < 0) return r->existed ? WrittenInPlace(r, true) : Failed(r);
  r->temp[0] = '\0';
  r->replacing = r->in_place = true;
  return fd;
}

}  // namespace

int Open(Replacement* r, const char* name) {
  r->replacing = r->in_place = r->existed = false;
  r->dir = r->file = -1;
  r->name[0] = r->temp[0] = '\0';
  bool open_file = false;
  if (!Resolve(r, name, &open_file)) return Failed(r);
  struct stat st {};
  if (r->file >= 0) {
    if (::fstat(r->file, &st) != 0) return Failed(r);
    if (open_file || !S_ISREG(st.st_mode)) return WrittenInPlace(r, S_ISREG(st.st_mode));
    Block(r->file);
    r->existed = true;
    r->dev = st.st_dev;
    r->ino = st.st_ino;
  }
  r->mode = r->existed ? st.st_mode & 07777 : NewFileMode(r->dir);
  if (KeepsEveryName(r->dir)) {
    // A new name fails here, not at the close, where the directory takes none.
    if (!r->existed && ::faccessat(r->dir, ".", W_OK | X_OK, AT_EACCESS) != 0) return Failed(r);
    return OpenInMemory(r);
  }
  int fd = OpenTemporary(r, r->existed ? &st : nullptr);
  // The directory takes no new name, while the file itself may be written.
  if (fd < 0 && r->existed && (errno == EACCES || errno == EPERM)) return OpenInMemory(r);
  if (fd < 0) return Failed(r);
  r->replacing = true;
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

// The file under r->name opened anew, for writing and without following
// a link (made, for a writing in place of a new name); false, errno set,
// where it cannot be. A link, a directory or no regular file there now
// is kNameChanged.
bool OpenNamed(Replacement* r) {
  bool make = r->in_place && !r->existed;
  r->file = ::openat(r->dir, r->name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (make ? O_CREAT : 0),
                     0666);
  if (r->file < 0) {
    if (errno == ELOOP || errno == EISDIR || errno == ENXIO) errno = kNameChanged;
    return false;
  }
  Block(r->file);
  struct stat st {};
  if (::fstat(r->file, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    Close(&r->file);
    errno = kNameChanged;
    return false;
  }
  return true;
}

// Where another file has taken the older one's place since the open
// (another run's result renamed over it), that one is what the temporary
// file temp replaces: its owner, mode and links are taken anew.
void TakeAnew(Replacement* r, int temp) {
  struct stat st {};
  if (::fstat(r->file, &st) != 0 || (r->existed && st.st_dev == r->dev && st.st_ino == r->ino)) return;
  r->existed = true;
  r->dev = st.st_dev;
  r->ino = st.st_ino;
  r->mode = st.st_mode & 07777;
  KeepOwner(r, temp, st);
}

// Locks the file that stands under r->name (kLockWait seconds at most)
// and makes it r->file, the one the temporary file temp replaces: the
// lock held is that of the file under the name once it is had, so a file
// renamed over the name meanwhile is locked in its turn. False, errno
// set, where the lock cannot be had or the name has become a link or no
// regular file (kNameChanged). Where nothing stands under the name, and
// nothing was to be written in place, there is no writer to wait for.
bool LockName(Replacement* r, int temp) {
  timespec deadline {};
  ::clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += kLockWait;
  for (bool first = true;; first = false) {
    if (!first && Past(deadline)) {
      errno = kLockedTooLong;
      return false;
    }
    if (r->file < 0 && !OpenNamed(r)) return errno == ENOENT && !r->in_place;
    if (!r->in_place) TakeAnew(r, temp);
    if (!Lock(r->file, deadline)) return false;
    struct stat held {}, named {};
    if (::fstat(r->file, &held) != 0) return false;
    if (::fstatat(r->dir, r->name, &named, AT_SYMLINK_NOFOLLOW) == 0) {
      if (SameFile(held, named)) return true;
      if (!S_ISREG(named.st_mode)) {
        errno = kNameChanged;
        return false;
      }
    } else if (errno != ENOENT) {
      return false;
    }
    Close(&r->file);  // gone, or another file there now: the next look takes it
  }
}

// A file the rename would not keep what it was gets the temporary file
// from's bytes written over its own, as a shell's ">" writes them, under
// its lock, so that two runs never mix their bytes.
bool CopyInPlace(Replacement* r, int from) {
  bool ok = ::ftruncate(r->file, 0) == 0;
  for (off_t at = 0; ok;) {
    ssize_t n = ::pread(from, state.copy, kCopySize, at);
    if (n < 0 && retry::Again(from, POLLIN)) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(r->file, state.copy, static_cast<std::size_t>(n));
    at += n;
  }
  if (ok && ::fsync(r->file) != 0) ok = false;
  int err = errno;
  if (::close(r->file) != 0) ok = false;
  else errno = err;
  r->file = -1;
  return ok;
}

// Whether the name still leads where the lock said, just before the
// rename: to the file locked, or, where there was none, to nothing or a
// regular file (another run's result, which the later rename replaces).
bool StillNamed(const Replacement* r) {
  struct stat named {}, held {};
  if (::fstatat(r->dir, r->name, &named, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (r->file < 0) return S_ISREG(named.st_mode);
  return ::fstat(r->file, &held) == 0 && SameFile(held, named);
}

}  // namespace

bool Complete(Replacement* r, int fd) {
  if (!LockName(r, fd)) return false;
  if (r->in_place) return CopyInPlace(r, fd);
  if (::fsync(fd) != 0) return false;
  if (r->existed && r->file >= 0) CopyAttributes(r->file, fd);
  return ::fchmod(fd, r->mode) == 0;
}

bool Finish(Replacement* r, bool ok) {
  if (ok && !r->in_place) {
    if (!StillNamed(r)) {
      ok = false;
      errno = kNameChanged;
    } else if (::renameat(r->dir, r->temp, r->dir, r->name) != 0) {
      ok = false;
    }
  }
  int err = errno;
  if ((!ok || r->in_place) && r->temp[0] != '\0') ::unlinkat(r->dir, r->temp, 0);
  SetPending(r, false);
  Close(&r->file);
  Close(&r->dir);
  r->replacing = false;
  r->in_place = false;
  errno = err;
  return ok;
}

bool WriteAll(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && retry::Again(fd, POLLOUT)) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void Block(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

}  // namespace replace
