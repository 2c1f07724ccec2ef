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
#include "wide.h"

namespace streams {

namespace {

struct StreamsState {
  // Standard output's and standard error's text at a console.
  wide::Writer writer[2];
  // A line read at the console that did not fit the caller's buffer.
  char line[4096 * 3];
  std::size_t line_pos, line_len;
};

StreamsState state;

// Standard error, asked at each use; the other two are console.h's.
HANDLE ErrorHandle() { return GetStdHandle(STD_ERROR_HANDLE); }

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
  wide::Writer& writer = state.writer[stream == kError ? 1 : 0];
  wchar_t units[wide::Writer::Room(512)];
  for (std::size_t done = 0; done < n;) {
    std::size_t chunk = n - done > 512 ? 512 : n - done;
    std::size_t k = writer.Convert(s + done, chunk, units);
    if (!WriteWide(h, units, k)) {
      errno = Errno(GetLastError());
      return done > 0 ? static_cast<long>(done) : -1;
    }
    done += chunk;
  }
  return static_cast<long>(n);
}

// One line from the console, in its own mode (edited and echoed there),
// as UTF-8 ending in "\n"; 0 at Ctrl-Z at the line's start.
long ReadConsoleLine(HANDLE h) {
  WCHAR units[4096];
  DWORD got = 0;
  if (ReadConsoleW(h, units, 4096, &got, nullptr) == 0) {
    errno = Errno(GetLastError());
    return -1;
  }
  if (got == 0 || units[0] == 0x1A) return 0;
  state.line_pos = 0;
  state.line_len = wide::LineToUtf8(units, got, state.line);
  return static_cast<long>(state.line_len);
}

}  // namespace

bool IsTerminal(int stream) {
  if (stream == kInput) return console::InputIsConsole();
  if (stream == kOutput) return console::OutputIsConsole();
  return IsConsole(ErrorHandle());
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
  HANDLE h = stream == kOutput ? console::Output() : ErrorHandle();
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
