#include "textfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format.h"
#include "process.h"
#include "scanint.h"

namespace dos {

namespace {

constexpr int kBufSize = 8192;
constexpr unsigned char kCtrlZ = 0x1A;

}  // namespace

struct FILE {
  int fd = -1;
  bool writing = false;
  bool binary = false;  // "b" in the mode: bytes as stored, no translation
  bool eof = false;     // a read found no more data
  bool error = false;   // a read or write failed
  bool ended = false;   // Ctrl-Z seen, or the file's end reached
  unsigned char buf[kBufSize];
  int pos = 0;          // next byte to read / bytes waiting to be written
  int len = 0;          // bytes in buf (reading)
  int unread[2];        // characters given back by fscanint
  int nunread = 0;
};

namespace {

FILE files[kMaxOpenFiles];

void CloseAllAtExit() { fcloseall(); }

bool Flush(FILE* f) {
  int done = 0;
  while (done < f->pos) {
    ssize_t n = ::write(f->fd, f->buf + done, f->pos - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      f->error = true;
      f->pos = 0;
      return false;
    }
    done += static_cast<int>(n);
  }
  f->pos = 0;
  return true;
}

// Next byte of the file as stored, or EOF.
int RawGet(FILE* f) {
  if (f->pos == f->len) {
    if (f->ended) return EOF;
    ssize_t n;
    do n = ::read(f->fd, f->buf, kBufSize);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      f->error = true;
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


// Opens name for reading only if it is a regular file. O_NONBLOCK keeps a
// FIFO from blocking the open; it is dropped again for the reads.
int OpenForReading(const char* name) {
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ENOENT;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenForWriting(const char* name) {
  return ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
}

}  // namespace

FILE* fopen(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  bool writing;
  if (mode[0] == 'r') writing = false;
  else if (mode[0] == 'w') writing = true;
  else return nullptr;
  FILE* f = nullptr;
  for (FILE& slot : files)
    if (slot.fd < 0) {
      f = &slot;
      break;
    }
  if (f == nullptr) {
    errno = EMFILE;
    return nullptr;
  }
  process::AtExit(process::Stage::kFiles, CloseAllAtExit);
  int fd = writing ? OpenForWriting(name) : OpenForReading(name);
  if (fd < 0) return nullptr;
  f->fd = fd;
  f->writing = writing;
  f->binary = std::strchr(mode, 'b') != nullptr;
  f->eof = f->error = f->ended = false;
  f->pos = f->len = f->nunread = 0;
  return f;
}

int fclose(FILE* f) {
  if (f == nullptr || f->fd < 0) return EOF;
  bool ok = true;
  if (f->writing) ok = Flush(f);
  if (f->error) ok = false;
  if (::close(f->fd) != 0) ok = false;
  f->fd = -1;
  return ok ? 0 : EOF;
}

int fcloseall() {
  int result = 0;
  for (FILE& f : files)
    if (f.fd >= 0 && fclose(&f) != 0) result = EOF;
  return result;
}

static void Unget(FILE* f, int c) {
  if (c != EOF && f->nunread < 2) f->unread[f->nunread++] = c;
}

int fgetc(FILE* f) {
  if (f->writing) {
    f->error = true;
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

int fscanint(FILE* f, std::int32_t* value) {
  struct Source {
    FILE* f;
    int Get() { return fgetc(f); }
    void Unget(int c) { dos::Unget(f, c); }
  } in{f};
  return decimal::Scan(in, value);
}

int fputc(int c, FILE* f) {
  if (!f->writing) {
    f->error = true;
    return EOF;
  }
  if (c == '\n' && !f->binary) {
    if (f->pos == kBufSize && !Flush(f)) return EOF;
    f->buf[f->pos++] = '\r';
  }
  if (f->pos == kBufSize && !Flush(f)) return EOF;
  f->buf[f->pos++] = static_cast<unsigned char>(c);
  return static_cast<unsigned char>(c);
}

int fputs(const char* s, FILE* f) {
  for (; *s; ++s)
    if (fputc(static_cast<unsigned char>(*s), f) == EOF) return EOF;
  return f->error ? EOF : 0;
}

int fprintf(FILE* f, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format::FormatTo(
      [f](const char* text, int len) {
        for (int i = 0; i < len; ++i)
          if (fputc(static_cast<unsigned char>(text[i]), f) == EOF) return -1;
        return len;
      },
      fmt, ap);
  va_end(ap);
  return n;
}

int feof(FILE* f) { return f->eof ? 1 : 0; }
int ferror(FILE* f) { return f->error ? 1 : 0; }

}  // namespace dos
