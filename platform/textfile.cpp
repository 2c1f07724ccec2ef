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
  char target[kPathSize];  // the file a replacing write puts in place
  char temp[kPathSize];    // its temporary file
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
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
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

// Makes the temporary file what the file it replaces is: its owner and
// group (as root both; otherwise the group, where the user belongs to it),
// its mode, ACL and extended attributes. Where the rename could not keep the
// file what it was (another user's file this run may not give back, a file
// with more names than one), f->in_place is set instead. False when the
// mode cannot be set.
bool KeepAttributes(FILE* f, int fd, const struct stat& old) {
  f->in_place = old.st_nlink > 1 ||
                (::fchown(fd, old.st_uid, old.st_gid) != 0 && old.st_uid != ::geteuid());
  if (f->in_place) return true;
  if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
  CopyAttributes(f->target, fd);
  return true;
}

// Creates f->temp beside f->target (".NAME." and a random part), made as
// the older file old, or with 0666 less the umask when there is none, and
// marks it for removal on a signal.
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
    int fd = ::open(f->temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    int err = errno;
    if (fd >= 0) SetPending(f, true);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd >= 0) {
      if (old == nullptr || KeepAttributes(f, fd, *old)) return fd;
      err = errno;
      ::close(fd);
      ::unlink(f->temp);
      SetPending(f, false);
    }
    errno = err;
    if (fd >= 0 || err != EEXIST) return -1;
  }
  return -1;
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
  int fd = OpenTemporary(f, exists ? &st : nullptr);
  // The directory takes no new name, while the file itself may be written.
  if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return OpenInPlace(name);
  f->replacing = fd >= 0;
  return fd;
}

// A file the rename would not keep what it was gets the temporary file's
// bytes written over its own, as a shell's ">" writes them.
bool CopyInPlace(FILE* f) {
  int to = ::open(f->target, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (to < 0) return false;
  bool ok = true;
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
  if (::close(to) != 0) ok = false;
  return ok;
}

// Puts a replacing file's temporary file in place when ok (renamed over the
// name, or already copied into it), then removes what is left of it.
bool Replace(FILE* f, bool ok) {
  if (ok && !f->in_place && ::rename(f->temp, f->target) != 0) ok = false;
  if (!ok || f->in_place) ::unlink(f->temp);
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
  f->replacing = f->in_place = false;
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
  if (f->replacing && !f->error && !(f->in_place ? CopyInPlace(f) : ::fsync(f->fd) == 0))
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

}  // namespace dos
