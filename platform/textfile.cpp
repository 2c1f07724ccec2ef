// The buffered stream of textfile.h, with its CR LF translation and its
// number scan; how a file being written takes the older one's place is
// the system's (files.h).
//
// fscanint reads a number straight from the buffer where it can
// (ScanBuffered); its plain twin, ScanCharacters, reads through the text
// translation a character at a time and takes every other case:
// TextFile.ScanIntAgreesWithThePlainReadingOfItsText
// (tests/platform/textfile_test.cpp) holds fscanint to decimal::Scan over
// the text the reader delivers.
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "charset.h"
#include "decimal.h"
#include "files.h"
#include "format.h"
#include "process.h"
#include "utf8.h"

namespace dos {

namespace {

constexpr int kTransferSize = 8192;  // bytes moved by one read or write call
constexpr unsigned char kCtrlZ = 0x1A;

static_assert(kMaxOpenFiles <= files::kMaxWriters, "every open file may be writing a result");

}  // namespace

// Every member starts as zero: a slot is set up as a file is opened in it.
struct FILE {
  files::Handle handle;    // reading: the file open
  int writer;              // writing: the result being written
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
  // Unix text (charset.h), in text mode: the bytes in the locale's charset,
  // converted to code page 866 a block at a time as they are read, and
  // written with LF line ends.
  bool unix_text;
  bool unconvertible;      // reading: the block stops before text with no code page 866 form
  bool text_in_line;       // writing: the line holds text ...
  bool lone_return;        // ... and carriage returns ended it
  bool at_start;           // reading: no byte converted yet (a UTF-8 byte-order mark is skipped)
  int lines;               // reading: line feeds read so far
  int carry;               // reading: bytes beginning a character, kept at the end of buf
  unsigned char buf[kTransferSize];
};

namespace {

// The open files. Zeroed memory: only the slots a run opens are ever used.
struct TextfileState {
  FILE files[kMaxOpenFiles];
  // How many slots are open: fcloseall stops after the last one and leaves
  // the slots never opened alone.
  int open_count;
  // The reason the last read of unix text failed, as strerror gives it.
  char unreadable[160];
};

TextfileState state;

void CloseAllAtExit() { fcloseall(); }

// Marks f failed; the first failure's errno is the one fclose reports.
void Failed(FILE* f, int err) {
  if (!f->error) f->err = err;
  f->error = true;
}

bool Flush(FILE* f) {
  bool ok = files::Write(f->writer, f->buf, static_cast<std::size_t>(f->pos));
  if (!ok) Failed(f, errno);
  f->pos = 0;
  return ok;
}

// Names the text at p[0..n) that the reading of f stops at, in
// state.unreadable: the character, as a line on standard error may show it
// (process::Escape), with its code point where it is a hidden one, and
// the control byte whose glyph it is, where it is one (control, else -1);
// or the bytes that are none, each in octal.
void Unreadable(FILE* f, const unsigned char* p, std::size_t n, int why, int control) {
  char text[40];
  if (why == charset::kNoForm) {
    std::size_t t = process::Escape(p, n, text, sizeof text - 12);
    char32_t u = 0;
    if (utf8::Decode(p, n, &u) > 1 && process::Hidden(u))
      std::snprintf(text + t, sizeof text - t, "\" (U+%04X)", static_cast<unsigned>(u));
    else
      std::snprintf(text + t, sizeof text - t, "\"");
  } else {
    std::size_t t = 0;
    for (std::size_t i = 0; i < n && t + 5 < sizeof text; ++i)
      t += static_cast<std::size_t>(std::snprintf(text + t, 5, "\\%03o", p[i]));
    std::snprintf(text + t, sizeof text - t, "\"");
  }
  if (control >= 0)
    std::snprintf(state.unreadable, sizeof state.unreadable,
                  "line %d: \"%s is the glyph of control byte 0x%02X, not text", f->lines + 1, text,
                  static_cast<unsigned>(control));
  else if (why == charset::kNoForm)
    std::snprintf(state.unreadable, sizeof state.unreadable, "line %d: \"%s has no code page 866 form", f->lines + 1,
                  text);
  else
    std::snprintf(state.unreadable, sizeof state.unreadable, "line %d: \"%s is not valid %s", f->lines + 1, text,
                  charset::Name());
}

// Whether the data begins with a UTF-8 byte-order mark, b[0..n) being its
// first bytes; -1 where they are too few to tell and more may come.
int ByteOrderMark(const unsigned char* b, int n, bool at_end) {
  static constexpr unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};
  for (int i = 0; i < 3; ++i) {
    if (i == n) return at_end ? 0 : -1;
    if (b[i] != kMark[i]) return 0;
  }
  return 1;
}

// The block just read, buf[0..n) after the carry of the last one, as code
// page 866 in place (no character takes fewer bytes there); a character
// cut by the block's end waits for the next. Stops before text with no
// code page 866 form or bytes that are no character: f->unconvertible.
void Convert(FILE* f, int n, bool at_end) {
  unsigned char* b = f->buf;
  int end = f->carry + n, in = 0, out = 0;
  f->carry = 0;
  if (f->at_start && charset::Utf8()) {
    int mark = ByteOrderMark(b, end, at_end);
    if (mark < 0) {
      f->carry = end;
      end = 0;
    } else {
      f->at_start = false;
      if (mark == 1) in = 3;
    }
  }
  while (in < end) {
    unsigned char c = b[in];
    if (c < 0x80) {
      if (c == '\n') ++f->lines;
      b[out++] = c;
      ++in;
      continue;
    }
    unsigned char cp = 0;
    int took = charset::FromLocale(b + in, static_cast<std::size_t>(end - in), &cp);
    if (took == 0 && !at_end) {
      f->carry = end - in;
      break;
    }
    if (took <= 0) {
      // The character whole, or the one byte that is none (the bytes left,
      // where the data ends inside a character).
      std::size_t shown = took == charset::kNoForm && charset::Utf8() ? static_cast<std::size_t>(utf8::Length(c)) : 1;
      if (took == 0) shown = static_cast<std::size_t>(end - in);
      Unreadable(f, b + in, shown, took == charset::kNoForm ? took : charset::kInvalid, -1);
      f->unconvertible = true;
      break;
    }
    if (cp < 0x20 || cp == 0x7F) {
      // The glyph of a control byte (☺, →, ◙, ⌂, ...) has no text form:
      // as that byte it would end the data, split or cut a line.
      Unreadable(f, b + in, static_cast<std::size_t>(took), charset::kNoForm, cp);
      f->unconvertible = true;
      break;
    }
    b[out++] = cp;
    in += took;
  }
  // The carried bytes wait beyond the block, to begin the next one.
  std::memmove(b + out, b + in, static_cast<std::size_t>(f->carry));
  f->pos = 0;
  f->len = out;
}

// The next block of unix text; false at the end of the data or on a failure.
bool ReadConverted(FILE* f) {
  for (;;) {
    if (f->unconvertible) {
      Failed(f, kUnreadableText);
      errno = kUnreadableText;
      return false;
    }
    std::memmove(f->buf, f->buf + f->len, static_cast<std::size_t>(f->carry));
    f->pos = f->len = 0;
    long n = files::Read(f->handle, f->buf + f->carry, static_cast<std::size_t>(kTransferSize - f->carry));
    if (n < 0) {
      Failed(f, errno);
      return false;
    }
    if (n == 0 && f->carry == 0) {
      f->ended = true;
      return false;
    }
    Convert(f, static_cast<int>(n), n == 0);
    if (f->len > 0) return true;
  }
}

// Next byte of the file as stored, or EOF.
int RawGet(FILE* f) {
  if (f->pos == f->len) {
    if (f->ended) return EOF;
    if (f->unix_text) return ReadConverted(f) ? f->buf[f->pos++] : EOF;
    long n = files::Read(f->handle, f->buf, kTransferSize);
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
  if (writing) {
    f->writer = files::Begin(name);
    if (f->writer < 0) return nullptr;
  } else {
    f->handle = files::OpenForReading(name);
    if (f->handle == files::kNoHandle) return nullptr;
  }
  f->open = true;
  ++state.open_count;
  f->writing = writing;
  f->binary = std::strchr(mode, 'b') != nullptr;
  f->unix_text = !f->binary && charset::UnixText();
  f->unconvertible = f->text_in_line = f->lone_return = false;
  f->lines = f->carry = 0;
  f->at_start = true;
  f->eof = f->error = f->ended = false;
  f->err = 0;
  f->pos = f->len = f->nunread = 0;
  return f;
}

int fclose(FILE* f) {
  if (f == nullptr || !f->open) return EOF;
  if (f->writing && f->lone_return && !f->error) {
    f->lone_return = false;
    if (f->pos == kTransferSize) Flush(f);
    f->buf[f->pos++] = '\n';
  }
  if (f->writing) {
    Flush(f);
    if (f->error) files::Abandon(f->writer);
    else if (!files::Commit(f->writer)) Failed(f, errno);
  } else if (!files::Close(f->handle)) {
    Failed(f, errno);
  }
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

namespace {

// The next character, or EOF at the end of the data or on a read error.
// On a file being written: EOF, error set.
int GetChar(FILE* f) {
  if (f->writing) {
    Failed(f, EBADF);
    return EOF;
  }
  return TextGet(f);
}

}  // namespace

char* fgets(char* s, int n, FILE* f) {
  if (n <= 0) return nullptr;
  int i = 0;
  while (i < n - 1) {
    int c = GetChar(f);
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
    int Get() { return GetChar(f); }
    void Unget(int c) { dos::Unget(f, c); }
  } in{f};
  return decimal::Scan(in, value);
}

}  // namespace

int fscanint(FILE* f, std::int32_t* value) { return ScanBuffered(f, value) ? 1 : ScanCharacters(f, value); }

namespace {

// Unix text into the buffer, its lines as the transcript's
// (stdout_writer.h): a line feed as it stands; carriage returns after
// text as one line feed (with the line feed after them, if any), one at
// the start of a line left out; every other byte that unix text does not
// keep as it stands (charset::KeptAsItStands) as its glyph.
[[gnu::noinline]] bool PutUnixText(FILE* f, const char* s, std::size_t n) {
  char glyph[charset::kMaxGlyphBytes];
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (f->pos > kTransferSize - static_cast<int>(charset::kMaxGlyphBytes) - 1 && !Flush(f)) return false;
    if (c == '\r') {
      f->lone_return = f->lone_return || f->text_in_line;
      continue;
    }
    if (f->lone_return) {
      f->lone_return = f->text_in_line = false;
      f->buf[f->pos++] = '\n';
      if (c == '\n') continue;
    }
    f->text_in_line = c != '\n';
    if (!charset::KeptAsItStands(c)) {
      std::size_t k = charset::Glyph(c, glyph);
      std::memcpy(f->buf + f->pos, glyph, k);
      f->pos += static_cast<int>(k);
    } else {
      f->buf[f->pos++] = c;
    }
  }
  return true;
}

// Text into the buffer, each LF as CR LF unless the file is binary; false
// once the file fails. The text between line feeds is copied as it
// stands, a block at a time.
bool PutText(FILE* f, const char* s, std::size_t n) {
  if (!f->writing) Failed(f, EBADF);
  if (f->error) return false;
  if (f->unix_text) return PutUnixText(f, s, n);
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
  if (err == kUnreadableText) return state.unreadable;
  static_assert(files::kLockWait == 5, "the words below give the wait");
  if (err == kLockedTooLong) return "locked by another process (waited 5 seconds)";
  if (err == files::kForeignLink) return "a link of another user in a shared directory";
  if (err == files::kNameChanged) return "changed by another process while it was written";
  return files::Words(err);
}

}  // namespace dos
