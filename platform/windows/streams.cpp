// The standard streams on Windows. A console is written and read in
// UTF-16 (WriteConsoleW, ReadConsoleW), converted from and to the UTF-8
// the layers above hand over and take (codeset.cpp says the text outside
// is UTF-8), so the console's code pages are never changed; a line read at
// a console ends in "\n" as at a Unix terminal, and Ctrl-Z at its start is
// the end of input, as the C library's console reads take it. A pipe or a
// file takes and gives the bytes as they stand.
#include "streams.h"

#include <cerrno>
#include <cstring>

#include "console.h"
#include "utf8.h"

namespace streams {

namespace {

struct StreamsState {
  // The start of a UTF-8 character whose rest comes with the next write,
  // one for standard output and one for standard error.
  char partial[2][4];
  int partial_len[2];
  // A line read at the console that did not fit the caller's buffer.
  char line[4096 * 3];
  std::size_t line_pos, line_len;
};

StreamsState state;

HANDLE Handle(int stream) {
  DWORD which = stream == kInput ? STD_INPUT_HANDLE : stream == kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  return GetStdHandle(which);
}

bool Usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// errno for what the system said of a failed read or write.
int Errno(DWORD err) {
  switch (err) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

bool IsConsole(HANDLE h) {
  DWORD mode;
  return Usable(h) && GetConsoleMode(h, &mode) != 0;
}

// UTF-8 to UTF-16 for the console: a malformed sequence as U+FFFD.
std::size_t Widen(const char* s, std::size_t n, WCHAR* out) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < n;) {
    char32_t u;
    i += utf8::DecodeOrReplace(s + i, n - i, u);
    if (u >= 0x10000) {
      u -= 0x10000;
      out[k++] = static_cast<WCHAR>(0xD800 + (u >> 10));
      out[k++] = static_cast<WCHAR>(0xDC00 + (u & 0x3FF));
    } else {
      out[k++] = static_cast<WCHAR>(u);
    }
  }
  return k;
}

bool WriteWide(HANDLE h, const WCHAR* s, std::size_t n) {
  while (n > 0) {
    DWORD put = 0;
    DWORD chunk = n > 8192 ? 8192 : static_cast<DWORD>(n);
    if (WriteConsoleW(h, s, chunk, &put, nullptr) == 0 || put == 0) return false;
    s += put;
    n -= put;
  }
  return true;
}

long WriteConsole(int stream, HANDLE h, const char* s, std::size_t n) {
  int k = stream == kError ? 1 : 0;
  WCHAR wide[1024];
  std::size_t done = 0;
  // The character begun by the last write first.
  while (state.partial_len[k] > 0 && done < n) {
    state.partial[k][state.partial_len[k]++] = s[done++];
    char32_t u;
    int got = utf8::Decode(state.partial[k], static_cast<std::size_t>(state.partial_len[k]), &u);
    if (got == 0 && state.partial_len[k] < 4) continue;
    std::size_t w = Widen(state.partial[k], static_cast<std::size_t>(state.partial_len[k]), wide);
    state.partial_len[k] = 0;
    if (!WriteWide(h, wide, w)) {
      errno = Errno(GetLastError());
      return -1;
    }
  }
  while (done < n) {
    std::size_t chunk = n - done > 512 ? 512 : n - done;
    // A character cut at the chunk's end waits for the rest.
    std::size_t end = chunk;
    std::size_t back = 0;
    while (back < 3 && back < end && utf8::IsContinuation(static_cast<unsigned char>(s[done + end - 1 - back]))) ++back;
    if (back < end) {
      auto lead = static_cast<unsigned char>(s[done + end - 1 - back]);
      if (utf8::Length(lead) > static_cast<int>(back + 1)) end -= back + 1;
    }
    if (end == 0) {
      // Only the start of one character is left: kept for the next write.
      std::memcpy(state.partial[k], s + done, chunk);
      state.partial_len[k] = static_cast<int>(chunk);
      done += chunk;
      break;
    }
    std::size_t w = Widen(s + done, end, wide);
    if (!WriteWide(h, wide, w)) {
      errno = Errno(GetLastError());
      return done > 0 ? static_cast<long>(done) : -1;
    }
    done += end;
  }
  return static_cast<long>(n);
}

// One line from the console, in its own mode (edited and echoed there),
// as UTF-8 ending in "\n"; 0 at Ctrl-Z at the line's start.
long ReadConsoleLine(HANDLE h) {
  WCHAR wide[4096];
  DWORD got = 0;
  if (ReadConsoleW(h, wide, 4096, &got, nullptr) == 0) {
    errno = Errno(GetLastError());
    return -1;
  }
  if (got == 0 || wide[0] == 0x1A) return 0;
  std::size_t n = 0;
  for (DWORD i = 0; i < got; ++i) {
    char32_t u = wide[i];
    if (u == L'\r' && i + 1 < got && wide[i + 1] == L'\n') continue;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < got && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = utf8::kReplacement;
    }
    char* out = state.line + n;
    if (u < 0x80) {
      out[0] = static_cast<char>(u);
      n += 1;
    } else if (u < 0x800) {
      out[0] = static_cast<char>(0xC0 | (u >> 6));
      out[1] = static_cast<char>(0x80 | (u & 0x3F));
      n += 2;
    } else if (u < 0x10000) {
      out[0] = static_cast<char>(0xE0 | (u >> 12));
      out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (u & 0x3F));
      n += 3;
    } else {
      out[0] = static_cast<char>(0xF0 | (u >> 18));
      out[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      out[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out[3] = static_cast<char>(0x80 | (u & 0x3F));
      n += 4;
    }
  }
  state.line_pos = 0;
  state.line_len = n;
  return static_cast<long>(n);
}

}  // namespace

bool IsTerminal(int stream) {
  if (stream == kInput) return console::InputIsConsole();
  if (stream == kOutput) return console::OutputIsConsole();
  return IsConsole(Handle(stream));
}

long Read(void* buf, std::size_t n) {
  HANDLE h = console::Input();
  if (!Usable(h)) {
    errno = EBADF;
    return -1;
  }
  if (console::InputIsConsole()) {
    if (state.line_pos == state.line_len) {
      long got = ReadConsoleLine(h);
      if (got <= 0) return got;
    }
    std::size_t left = state.line_len - state.line_pos;
    std::size_t take = left < n ? left : n;
    std::memcpy(buf, state.line + state.line_pos, take);
    state.line_pos += take;
    return static_cast<long>(take);
  }
  DWORD got = 0;
  DWORD want = n > 1u << 20 ? 1u << 20 : static_cast<DWORD>(n);
  if (ReadFile(h, buf, want, &got, nullptr) == 0) {
    DWORD err = GetLastError();
    if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return 0;
    errno = Errno(err);
    return -1;
  }
  return static_cast<long>(got);
}

long Write(int stream, const void* s, std::size_t n) {
  HANDLE h = stream == kOutput ? console::Output() : Handle(stream);
  if (!Usable(h)) {
    errno = EBADF;
    return -1;
  }
  if (stream == kOutput ? console::OutputIsConsole() : IsConsole(h))
    return WriteConsole(stream, h, static_cast<const char*>(s), n);
  DWORD put = 0;
  DWORD want = n > 1u << 20 ? 1u << 20 : static_cast<DWORD>(n);
  if (WriteFile(h, s, want, &put, nullptr) == 0) {
    errno = Errno(GetLastError());
    return -1;
  }
  return static_cast<long>(put);
}

}  // namespace streams
