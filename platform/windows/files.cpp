// Files on Windows (files.h), through the wide calls: every name arrives
// in UTF-8 and is opened as UTF-16, so a name outside the ANSI code page
// reaches its file.
//
// A result is written to ".NAME.XXXXXX" beside the file (the X's from
// rand_s), created anew with the older file's access list made its own,
// so that it is never more readable than the result will be (a new name
// gets what the directory gives every file made in it, as the result
// will). Commit flushes it (FlushFileBuffers), then puts it in place:
// ReplaceFileW over an existing file, which keeps that file's access
// list, attributes and streams, or MoveFileExW (MOVEFILE_REPLACE_EXISTING
// | MOVEFILE_WRITE_THROUGH) for a new name. Where a rename could not keep
// the file what it is (more than one hard link), or the directory takes
// no new name while the file may be written (the temporary then goes to
// the user's temporary folder), Commit copies the temporary's bytes into
// the file in place, as a shell's ">" writes them. Writing into the file
// and the rename hold a lock on all of it (LockFileEx), waiting kLockWait
// seconds at most for one that another writer holds (kLockedTooLong).
// A file another program holds open without sharing it, a read-only file
// and a directory fail at Begin, before anything is written, and a rename
// the file system refuses fails at Commit: either way the older file is
// kept. A device (NUL, CON) is written where it is.
//
// A fatal event (a console control event, process.h) runs on a thread of
// its own while the program's thread goes on: its step takes the lock
// every creation and every rename of a temporary file holds, marks each
// temporary to be deleted when its handle closes (or deletes it where the
// handle is closed already) and keeps the lock, so that the program's
// thread makes and renames no temporary file from then on.
//
// Failures leave errno at kSystemError plus the system's code, worded by
// FormatMessageW (Words), where the C library has no value of its own.
#ifndef _CRT_RAND_S
#define _CRT_RAND_S  // rand_s, in <stdlib.h>
#endif
#include "files.h"

#include <windows.h>

#include <aclapi.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "process.h"

namespace files {

namespace {

constexpr int kSystemError = 0x20000;  // errno values from here on are kSystemError + a system error code
constexpr DWORD kPathSize = 4096;      // UTF-16 units of the longest name, NUL included
constexpr DWORD kCopySize = 65536;     // bytes of one read or write of the copy in place
constexpr int kTempTries = 100;        // temporary names tried before giving up
constexpr DWORD kLockPollMs = 10;      // a lock held by another writer is tried again after this

struct Writer {
  HANDLE file;     // where the bytes go: the temporary file, or the device itself
  bool replacing;  // file is a temporary put in place at the commit
  bool in_place;   // ... by copying its bytes into target, under its lock
  bool existed;    // target was there at Begin
  wchar_t target[kPathSize];
  wchar_t temp[kPathSize];
};

struct FilesState {
  Writer writers[kMaxWriters];
  // Set while writers[i].temp names a temporary file of ours, under guard.
  bool pending[kMaxWriters];
  CRITICAL_SECTION guard;  // held by every creation and rename of a temporary, and by a fatal event's step
  bool guard_made;
  bool dying;  // a fatal event's step has run: no temporary is made or renamed any more
  unsigned char copy[kCopySize];
  char words[512];  // the last words Words formed
};

FilesState state;

int Fail(DWORD code) {
  errno = kSystemError + static_cast<int>(code);
  return -1;
}

bool Failed(DWORD code) {
  Fail(code);
  return false;
}

// A name in UTF-8 as UTF-16 in out; false (ENAMETOOLONG, or the system's
// reason for bytes that are no UTF-8) where it does not fit.
bool Wide(const char* name, wchar_t out[kPathSize]) {
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, out, static_cast<int>(kPathSize));
  if (n > 0) return true;
  DWORD err = GetLastError();
  if (err == ERROR_INSUFFICIENT_BUFFER) {
    errno = ENAMETOOLONG;
    return false;
  }
  return Failed(err);
}

// Made before the fatal event's step is registered, so the step always
// finds it.
void MakeGuard() {
  if (state.guard_made) return;
  InitializeCriticalSection(&state.guard);
  state.guard_made = true;
}

void Guard() {
  EnterCriticalSection(&state.guard);
  // After a fatal event's step only the process's end is to come.
  if (state.dying) {
    LeaveCriticalSection(&state.guard);
    for (;;) Sleep(INFINITE);
  }
}

void Unguard() { LeaveCriticalSection(&state.guard); }

// The fatal event's step: every temporary file goes, the older files stay.
void RemoveTemporaries() {
  if (!state.guard_made) return;
  EnterCriticalSection(&state.guard);  // kept: the process ends with it held
  state.dying = true;
  for (int i = 0; i < kMaxWriters; ++i) {
    if (!state.pending[i]) continue;
    Writer* w = &state.writers[i];
    FILE_DISPOSITION_INFO gone{TRUE};
    if (w->file == INVALID_HANDLE_VALUE ||
        !SetFileInformationByHandle(w->file, FileDispositionInfo, &gone, sizeof gone))
      DeleteFileW(w->temp);
  }
}

// The directory part of path: up to its last separator, or "" for a bare name.
void DirectoryOf(const wchar_t* path, wchar_t dir[kPathSize]) {
  const wchar_t* last = nullptr;
  for (const wchar_t* p = path; *p != L'\0'; ++p)
    if (*p == L'\\' || *p == L'/' || (*p == L':' && p == path + 1)) last = p;
  std::size_t n = last == nullptr ? 0 : static_cast<std::size_t>(last - path) + 1;
  std::wmemcpy(dir, path, n);
  dir[n] = L'\0';
}

// Six letters and digits nobody can foresee.
void RandomPart(wchar_t out[7]) {
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned int r = 0;
  for (int i = 0; i < 6; ++i) {
    if (i % 3 == 0 && rand_s(&r) != 0) r = GetTickCount() * 2654435761u + GetCurrentProcessId() + static_cast<unsigned>(i);
    out[i] = kLetters[(r & 0xFF) % (sizeof kLetters / sizeof kLetters[0] - 1)];
    r >>= 8;
  }
  out[6] = L'\0';
}

// Creates w->temp in dir (".NAME." and a random part) for reading and
// writing, shared with nobody, with the security descriptor sd where it is
// given (else what the directory gives every new file), and marks it for
// a fatal event's step.
bool OpenTemporary(Writer* w, int slot, const wchar_t* dir, const wchar_t* base, SECURITY_ATTRIBUTES* sa) {
  for (int tries = 0; tries < kTempTries; ++tries) {
    wchar_t random[7];
    RandomPart(random);
    int n = std::swprintf(w->temp, kPathSize, L"%ls.%ls.%ls", dir, base, random);
    if (n < 0) {
      errno = ENAMETOOLONG;
      return false;
    }
    Guard();
    w->file = CreateFileW(w->temp, GENERIC_READ | GENERIC_WRITE | DELETE, 0, sa, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD err = GetLastError();
    if (w->file != INVALID_HANDLE_VALUE) state.pending[slot] = true;
    Unguard();
    if (w->file != INVALID_HANDLE_VALUE) return true;
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return Failed(err);
  }
  return Failed(ERROR_FILE_EXISTS);
}

// The temporary file closed and gone, and no longer marked.
void DropTemporary(int slot) {
  Writer* w = &state.writers[slot];
  Guard();
  if (w->file != INVALID_HANDLE_VALUE) CloseHandle(w->file);
  w->file = INVALID_HANDLE_VALUE;
  DeleteFileW(w->temp);
  state.pending[slot] = false;
  Unguard();
}

bool Past(ULONGLONG deadline) { return GetTickCount64() >= deadline; }

// The whole of the file open as h locked against every other writer,
// waiting until the deadline at most; kLockedTooLong once it is past.
bool Lock(HANDLE h, ULONGLONG deadline) {
  for (;;) {
    OVERLAPPED from_start{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from_start)) return true;
    DWORD err = GetLastError();
    if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) return err == ERROR_NOT_SUPPORTED || err == ERROR_INVALID_FUNCTION;
    if (Past(deadline)) {
      errno = kLockedTooLong;
      return false;
    }
    Sleep(kLockPollMs);
  }
}

void Unlock(HANDLE h) {
  OVERLAPPED from_start{};
  UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &from_start);
}

// The target opened for writing with access and locked whole, kLockWait
// seconds at most; INVALID_HANDLE_VALUE, errno set, otherwise.
HANDLE OpenLocked(const Writer* w, DWORD disposition) {
  HANDLE h = CreateFileW(w->target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Fail(GetLastError());
    return h;
  }
  if (!Lock(h, GetTickCount64() + kLockWait * 1000ULL)) {
    int err = errno;
    CloseHandle(h);
    errno = err;
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

bool WriteWhole(HANDLE h, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    DWORD part = n > kCopySize ? kCopySize : static_cast<DWORD>(n);
    DWORD put = 0;
    if (!WriteFile(h, p, part, &put, nullptr)) return Failed(GetLastError());
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    p += put;
    n -= put;
  }
  return true;
}

// The finished temporary's bytes written over the target's own, under its
// lock, so that two runs never mix their bytes.
bool CopyInPlace(Writer* w) {
  HANDLE to = OpenLocked(w, w->existed ? OPEN_EXISTING : OPEN_ALWAYS);
  if (to == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER start{};
  bool ok = SetFilePointerEx(to, start, nullptr, FILE_BEGIN) && SetEndOfFile(to) &&
            SetFilePointerEx(w->file, start, nullptr, FILE_BEGIN);
  if (!ok) Fail(GetLastError());
  while (ok) {
    DWORD got = 0;
    if (!ReadFile(w->file, state.copy, kCopySize, &got, nullptr)) ok = Failed(GetLastError());
    else if (got == 0) break;
    else ok = WriteWhole(to, state.copy, got);
  }
  if (ok && !FlushFileBuffers(to)) ok = Failed(GetLastError());
  int err = errno;
  Unlock(to);
  if (!CloseHandle(to) && ok) ok = Failed(GetLastError());
  else errno = err;
  return ok;
}

// The finished temporary renamed over the target, under the target's
// lock, which a writer in place holds too: ReplaceFileW opens the file it
// replaces sharing everything, so the lock's handle may stay open meanwhile
// (where a file system thinks otherwise, the rename is tried once more
// without it). A file gone meanwhile, or one that cannot be opened, has no
// writer to wait for.
bool Rename(Writer* w) {
  HANDLE lock = INVALID_HANDLE_VALUE;
  if (w->existed) {
    lock = OpenLocked(w, OPEN_EXISTING);
    if (lock == INVALID_HANDLE_VALUE && errno == kLockedTooLong) return false;
  }
  auto release = [&lock] {
    if (lock == INVALID_HANDLE_VALUE) return;
    Unlock(lock);
    CloseHandle(lock);
    lock = INVALID_HANDLE_VALUE;
  };
  auto replace = [w] { return ReplaceFileW(w->target, w->temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0; };
  bool ok = w->existed && replace();
  DWORD err = ok ? ERROR_SUCCESS : GetLastError();
  if (!ok && lock != INVALID_HANDLE_VALUE && (err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED)) {
    release();
    ok = replace();
    err = ok ? ERROR_SUCCESS : GetLastError();
  }
  release();
  if (ok) return true;
  if (w->existed && err != ERROR_FILE_NOT_FOUND) return Failed(err);
  if (MoveFileExW(w->temp, w->target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  return Failed(GetLastError());
}

// The file that name stands for, as a full path: where the name is a
// symbolic link (or another reparse point), the file it leads to, the path
// the system gives the open file.
bool FollowLinks(const wchar_t* name, wchar_t target[kPathSize]) {
  DWORD attributes = GetFileAttributesW(name);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    DWORD n = GetFullPathNameW(name, kPathSize, target, nullptr);
    if (n == 0) return Failed(GetLastError());
    if (n >= kPathSize) return Failed(ERROR_FILENAME_EXCED_RANGE);
    return true;
  }
  HANDLE h = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    std::wcscpy(target, name);  // a link that leads nowhere: the rename replaces it
    return true;
  }
  DWORD n = GetFinalPathNameByHandleW(h, target, kPathSize, FILE_NAME_NORMALIZED);
  DWORD err = GetLastError();
  CloseHandle(h);
  if (n == 0 || n >= kPathSize) return Failed(n == 0 ? err : ERROR_FILENAME_EXCED_RANGE);
  return true;
}

// The base name of path: what follows its directory.
const wchar_t* BaseOf(const wchar_t* path, const wchar_t* dir) { return path + std::wcslen(dir); }

}  // namespace

// Ends writer slot: the result put in place when ok, else the older file
// kept. False, errno set, with the first failure.
bool End(int slot, bool ok) {
  Writer* w = &state.writers[slot];
  if (!w->replacing) {
    if (!CloseHandle(w->file) && ok) return Failed(GetLastError());
    return ok;
  }
  if (ok && !FlushFileBuffers(w->file)) ok = Failed(GetLastError());
  if (ok && w->in_place) ok = CopyInPlace(w);
  if (!ok || w->in_place) {
    int err = errno;
    DropTemporary(slot);
    errno = err;
    return ok;
  }
  Guard();
  CloseHandle(w->file);
  w->file = INVALID_HANDLE_VALUE;
  ok = Rename(w);
  int err = errno;
  if (!ok) DeleteFileW(w->temp);
  state.pending[slot] = false;
  Unguard();
  errno = err;
  return ok;
}

Handle OpenForReading(const char* name) {
  wchar_t wide[kPathSize];
  if (!Wide(name, wide)) return kNoHandle;
  DWORD attributes = GetFileAttributesW(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return kNoHandle;
  }
  HANDLE h = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Fail(GetLastError());
    return kNoHandle;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {  // a device, a pipe, the console
    CloseHandle(h);
    errno = kNotRegularFile;
    return kNoHandle;
  }
  return reinterpret_cast<Handle>(h);
}

namespace {

// The system's handle that a Handle holds.
HANDLE Native(Handle h) { return reinterpret_cast<HANDLE>(h); }  // NOLINT(performance-no-int-to-ptr)

}  // namespace

long Read(Handle h, void* buf, std::size_t n) {
  DWORD got = 0;
  DWORD want = n > kCopySize ? kCopySize : static_cast<DWORD>(n);
  if (ReadFile(Native(h), buf, want, &got, nullptr)) return static_cast<long>(got);
  DWORD err = GetLastError();
  if (err == ERROR_HANDLE_EOF || err == ERROR_BROKEN_PIPE) return 0;
  return Fail(err);
}

bool Close(Handle h) { return CloseHandle(Native(h)) ? true : Failed(GetLastError()); }

int Open(int slot, const char* name) {
  Writer* w = &state.writers[slot];
  wchar_t wide[kPathSize];
  if (!Wide(name, wide) || !FollowLinks(wide, w->target)) return -1;
  DWORD attributes = GetFileAttributesW(w->target);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return -1;
  }
  // As Windows refuses it to every user, an administrator too.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return Fail(ERROR_ACCESS_DENIED);
  // The file as it stands: one that another program holds unshared, a
  // read-only one, or one the user may not write fails here, kept as it is.
  HANDLE old = CreateFileW(w->target, GENERIC_WRITE | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (old == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) return Fail(GetLastError());
  w->existed = old != INVALID_HANDLE_VALUE;
  w->in_place = false;
  if (w->existed && GetFileType(old) != FILE_TYPE_DISK) {  // NUL, CON, a pipe: written where it is
    w->file = old;
    w->replacing = false;
    return slot;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (w->existed && GetFileInformationByHandle(old, &info) && info.nNumberOfLinks > 1) w->in_place = true;
  // The temporary file gets the older file's access list as its own, so it
  // is never more readable than the result will be.
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR held = nullptr;
  SECURITY_DESCRIPTOR sd{};
  SECURITY_ATTRIBUTES sa{static_cast<DWORD>(sizeof(SECURITY_ATTRIBUTES)), &sd, FALSE};
  bool own_acl = w->existed &&
                 GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                                 &held) == ERROR_SUCCESS &&
                 InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
                 SetSecurityDescriptorDacl(&sd, TRUE, dacl, FALSE) &&
                 SetSecurityDescriptorControl(&sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
  MakeGuard();
  process::AtSignal(RemoveTemporaries);
  wchar_t dir[kPathSize];
  DirectoryOf(w->target, dir);
  bool made = OpenTemporary(w, slot, dir, BaseOf(w->target, dir), own_acl ? &sa : nullptr);
  // The directory takes no new name while the file itself may be written:
  // the bytes wait in the user's temporary folder and go in place.
  if (!made && w->existed && errno == kSystemError + static_cast<int>(ERROR_ACCESS_DENIED)) {
    wchar_t temp_dir[kPathSize];
    DWORD n = GetTempPathW(kPathSize, temp_dir);
    made = n > 0 && n < kPathSize && OpenTemporary(w, slot, temp_dir, BaseOf(w->target, dir), own_acl ? &sa : nullptr);
    w->in_place = true;
  }
  if (held != nullptr) LocalFree(held);
  if (!made) return -1;
  w->replacing = true;
  return slot;
}

bool Write(int writer, const void* p, std::size_t n) {
  return WriteWhole(state.writers[writer].file, static_cast<const unsigned char*>(p), n);
}

bool Exists(const char* name, bool follow) {
  wchar_t wide[kPathSize];
  if (!Wide(name, wide)) return false;
  if (!follow) {
    if (GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES) return true;
  } else {
    HANDLE h = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return true;
    }
  }
  DWORD err = GetLastError();
  if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_INVALID_NAME) errno = ENOENT;
  else Fail(err);
  return false;
}

const char* Words(int err) {
  if (err < kSystemError) return std::strerror(err);
  wchar_t text[1024];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(err - kSystemError), 0, text, sizeof text / sizeof text[0], nullptr);
  // As a cause in "PROGRAM: NAME: cause": one line, no full stop at its end.
  while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ' || text[n - 1] == L'.')) --n;
  int k = n == 0 ? 0
                 : WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), state.words,
                                       static_cast<int>(sizeof state.words) - 1, nullptr, nullptr);
  if (k <= 0) {
    std::snprintf(state.words, sizeof state.words, "system error %d", err - kSystemError);
    return state.words;
  }
  state.words[k] = '\0';
  for (char* c = state.words; *c != '\0'; ++c)
    if (*c == '\r' || *c == '\n') *c = ' ';
  return state.words;
}

}  // namespace files
