// Fast formats the conversions the programs print most; its plain twin is
// vsnprintf, which formats everything else: Format.AgreesWithLibc
// (tests/platform/format_test.cpp) and fuzz/format_fuzz.cpp hold the two
// to the same text and length.
#include "format.h"

#include <cstdio>
#include <cstring>

#include "decimal.h"

namespace format {

namespace {

struct Out {
  char* p;
  std::size_t cap;
  std::size_t n = 0;
  void Put(char c) {
    if (n + 1 < cap) p[n] = c;
    ++n;
  }
  void Put(const char* s, std::size_t len) {
    if (n + 1 < cap) {
      std::size_t room = cap - 1 - n;
      std::memcpy(p + n, s, len < room ? len : room);
    }
    n += len;
  }
  void Pad(std::size_t count) {
    while (count-- > 0) Put(' ');
  }
};

void Field(Out& out, const char* s, std::size_t len, std::size_t width, bool left) {
  if (!left && width > len) out.Pad(width - len);
  out.Put(s, len);
  if (left && width > len) out.Pad(width - len);
}

// The fast path; false (having written nothing useful) for anything it
// does not know, and the caller starts again with vsnprintf.
bool Fast(Out& out, const char* f, va_list ap) {
  for (; *f; ++f) {
    if (*f != '%') {
      const char* run = f;
      while (f[1] != '\0' && f[1] != '%') ++f;
      out.Put(run, static_cast<std::size_t>(f - run + 1));
      continue;
    }
    ++f;
    bool left = false;
    if (*f == '-') {
      left = true;
      ++f;
    }
    std::size_t width = 0;
    while (*f >= '0' && *f <= '9') {
      if (width == 0 && *f == '0') return false;  // zero padding: leave it to libc
      width = width * 10 + static_cast<std::size_t>(*f++ - '0');
    }
    bool is_long = false;
    if (*f == 'l') {
      is_long = true;
      ++f;
    }
    char buf[24];
    char* end = buf + sizeof buf;
    switch (*f) {
      case '%':
        if (left || width || is_long) return false;
        out.Put('%');
        break;
      case 'd':
      case 'i': {
        long v = is_long ? va_arg(ap, long) : va_arg(ap, int);
        unsigned long mag = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        char* s = decimal::Digits(mag, end);
        if (v < 0) *--s = '-';
        Field(out, s, static_cast<std::size_t>(end - s), width, left);
        break;
      }
      case 'u': {
        unsigned long v = is_long ? va_arg(ap, unsigned long) : va_arg(ap, unsigned);
        char* s = decimal::Digits(v, end);
        Field(out, s, static_cast<std::size_t>(end - s), width, left);
        break;
      }
      case 'c': {
        if (is_long) return false;
        char c = static_cast<char>(va_arg(ap, int));
        Field(out, &c, 1, width, left);
        break;
      }
      case 's': {
        if (is_long) return false;
        const char* s = va_arg(ap, const char*);
        if (s == nullptr) s = "(null)";
        Field(out, s, std::strlen(s), width, left);
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

int Format(char* out, std::size_t cap, const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  Out o{out, cap};
  bool done = Fast(o, fmt, copy);
  va_end(copy);
  if (!done) return std::vsnprintf(out, cap, fmt, ap);
  if (cap > 0) out[o.n < cap ? o.n : cap - 1] = '\0';
  return static_cast<int>(o.n);
}

}  // namespace format
