// How a result file takes the place of the older one on POSIX (files.h):
// whole or not at all. files::Begin opens the file through Open, and
// files::Commit, once the last bytes are written, calls Complete before
// the close and Finish after it. The bytes go to a temporary file beside
// the file (mode 0600), renamed over it once all of them are on the disk;
// the new file keeps the older one's owner, mode, ACL and attributes;
// where a rename could not keep it what it was, or the directory takes no
// temporary file, the bytes are written into the file in place instead.
// A symbolic link is followed to the file it names and stays, except
// another user's link in a shared directory (kForeignLink). Each step's
// comment below tells the rest.
#pragma once

#include <cstddef>
#include <sys/types.h>  // mode_t

#include "files.h"

namespace replace {

constexpr int kPathSize = 4096;  // the longest path, NUL included
constexpr int kLockWait = files::kLockWait;
constexpr int kMaxPending = files::kMaxWriters;  // replacements under way at once
constexpr int kLockedTooLong = files::kLockedTooLong;

constexpr int kForeignLink = files::kForeignLink;
constexpr int kNameChanged = files::kNameChanged;

// What a file being written replaces, and how. Every member starts as
// zero; replacing is false but from an Open that made a temporary file
// (or one in memory) to its Finish.
struct Replacement {
  bool replacing;          // the descriptor Open gave is a temporary file that Finish renames over the name
  bool in_place;           // ... or that Complete copies into the file, which the rename would not keep
  bool existed;            // a file stood under the name at the open (else the copy makes it)
  mode_t mode;             // what the temporary file is given just before the rename
  int dir;                 // the directory of the file replaced, held open from Open to Finish
  int file;                // the file replaced, open for writing (and locked from Complete on); -1: none
  dev_t dev;               // which file that is
  ino_t ino;
  char name[kPathSize];    // its name in dir
  char temp[kPathSize];    // the temporary file's name in dir; "" for one in memory
};

// The descriptor to write the bytes for name to, or -1 with errno set: a
// temporary file, one in memory, or (a FIFO, a device, a file that no
// memory file can stand in for) name itself, opened in place. The name is
// looked up once, each link on the way followed by hand, and what it leads
// to held open (r->dir, r->file) to Finish, so the file whose owner, mode
// and attributes are kept is the file replaced. A directory fails
// (EISDIR), a FIFO without a reader at once (ENXIO), never waiting for
// one, and an existing file the user may not write (EACCES).
int Open(Replacement* r, const char* name);
// For a replacing r, once every byte is written to fd and before fd is
// closed: the file under the name locked (fcntl, the whole file, kLockWait
// seconds at most, else kLockedTooLong), so that runs replacing one file
// take turns; then the bytes flushed to the disk and the older file's ACL,
// attributes and mode given (a new name gets what a file made there with
// 0666 gets), or the bytes copied into the file in place. False, errno
// set, when a step fails.
bool Complete(Replacement* r, int fd);
// For a replacing r, after its descriptor is closed: puts the temporary
// file in place when ok (renamed over the name under its lock, once the
// name is seen to lead to the file locked still, else kNameChanged; or
// already copied into it), then removes what is left of it and lets go of
// what Open held. False, errno set, when ok was and the file could not be
// put in place. A fatal signal before it removes the temporary file.
bool Finish(Replacement* r, bool ok);

// The n bytes at p to fd whole, a "try again" of a non-blocking fd
// waited out; false when a write fails, errno telling why (ENOSPC for a
// write that took nothing).
bool WriteAll(int fd, const unsigned char* p, std::size_t n);
// Back to blocking reads and writes, once an O_NONBLOCK open is through.
void Block(int fd);

}  // namespace replace
