// How a result file takes the place of the older one on POSIX (files.h):
// whole or not at all. files::Begin opens the file through Open, and
// files::Commit, once the last bytes are written, calls Complete before
// the close and Finish after it.
//
// The bytes go to a new temporary file beside it (".NAME." and a random
// part, created anew with mode 0600, so that nobody else reads it at any
// moment), and Finish renames that over the name only once everything has
// been written, flushed to the disk and closed without error; on any
// failure, and on a fatal signal, the temporary file is removed and the
// older file stays as it was. The new file gets the older one's owner and
// group (as root both; otherwise the group, where the user belongs to it)
// at once, and its ACL, extended attributes and mode only once every byte
// is on the disk, just before the rename, as far as they can be read and
// set; a new name gets what a file made there with 0666 gets (0666 less
// the umask, or as the directory's default ACL says). Where the rename
// could not keep the file what it was (an owner or a group the run may not
// give back, a file with more than one hard link), Complete instead writes
// the finished temporary file's bytes into the file in place, as a shell's
// ">" would; the temporary file stays 0600 to its end. Where the directory
// takes no temporary file while the file itself may be written, or would
// keep it (an append-only directory, which refuses both the rename and the
// removal), no temporary file is made: the bytes wait in memory and
// Complete writes them into the file in place (making it, in an
// append-only directory, where it was not there). Only these lose
// whole-or-nothing. The rename and the writing in place each hold a lock
// on the file (fcntl, the whole file), so runs that replace one file at
// once take turns, the later one winning; one that cannot have the lock
// within kLockWait seconds fails (kLockedTooLong) and the older file
// stays. Where the name is a symbolic link, the file it leads to is
// written, in its own directory, and the link stays. A name that is not a
// regular file: a directory fails (EISDIR); a FIFO without a reader fails
// at once (ENXIO), never waiting for one; a FIFO with a reader and a
// device are written in place. An existing file the user may not write
// fails (EACCES) and stays as it was.
#pragma once

#include <cstddef>
#include <sys/types.h>  // mode_t

#include "files.h"

namespace replace {

constexpr int kPathSize = 4096;  // the longest path, NUL included
constexpr int kLockWait = files::kLockWait;
constexpr int kMaxPending = files::kMaxWriters;  // replacements under way at once
constexpr int kLockedTooLong = files::kLockedTooLong;

// What a file being written replaces, and how. Every member starts as
// zero; replacing is false but from an Open that made a temporary file
// (or one in memory) to its Finish.
struct Replacement {
  bool replacing;          // the descriptor Open gave is a temporary file that Finish renames over target
  bool in_place;           // ... or that Complete copies into target, for a file the rename would not keep
  bool existed;            // target was there at the open (else the copy makes it)
  mode_t mode;             // what the temporary file is given just before the rename
  char target[kPathSize];  // the file a replacing write puts in place
  char temp[kPathSize];    // its temporary file; "" for one in memory
};

// The descriptor to write the bytes for name to, or -1 with errno set: a
// temporary file, one in memory, or (a FIFO, a device, a file that no
// memory file can stand in for) name itself, opened in place.
int Open(Replacement* r, const char* name);
// For a replacing r, once every byte is written to fd and before fd is
// closed: the bytes flushed to the disk and the older file's attributes
// and mode given, or the bytes copied into the file in place. False, errno
// set, when a step fails.
bool Complete(Replacement* r, int fd);
// For a replacing r, after its descriptor is closed: puts the temporary
// file in place when ok (renamed over the name under its lock, or already
// copied into it), then removes what is left of it. False, errno set,
// when ok was and the file could not be put in place.
bool Finish(Replacement* r, bool ok);

// The n bytes at p to fd whole; false when a write fails, errno telling
// why (ENOSPC for a write that took nothing).
bool WriteAll(int fd, const unsigned char* p, std::size_t n);
// Back to blocking reads and writes, once an O_NONBLOCK open is through.
void Block(int fd);

}  // namespace replace
