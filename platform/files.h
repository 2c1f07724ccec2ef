// Files as the system keeps them, under textfile's streams: an input file
// opened for reading, and a result file written whole or not at all. The
// writers' table is the core's (files.cpp); the rest is implemented once
// per system, in platform/<system>/files.cpp.
//
// A result file is written through a writer: Begin, Write as often as
// needed, then Commit or Abandon. The bytes go to a temporary file in the
// same directory, no more readable than the result will be, which Commit
// puts in place of the older file only once every byte is written and
// flushed to the disk; Abandon, any failure and a fatal event (process.h)
// remove it and leave the older file as it was. Where a rename could not
// keep the file what it was (another owner, more than one hard link, a
// directory that takes no new name), Commit writes the bytes into the
// file in place instead, as a shell's ">" writes. Putting a file in place
// holds a lock on it: of two runs on one file, each leaves a whole result
// and the later one wins; one that cannot have the lock within kLockWait
// seconds fails with kLockedTooLong. A FIFO with a reader and a device are
// written in place from the start; a directory fails (EISDIR), a FIFO
// without a reader fails at once, never waiting for one.
//
// Failures come back as false or -1 with errno set: the C library's
// values, the ones below (dos::strerror words them), or values beyond them
// that the system gives its own codes; Words names the system's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace files {

constexpr int kLockWait = 5;     // seconds a commit waits for another writer's lock
constexpr int kMaxWriters = 20;  // writers under way at once: one for each open file

// Failures the C library has no errno for.
constexpr int kNotRegularFile = 0x10000;  // a file to read is a FIFO, a device, ...
constexpr int kLockedTooLong = 0x10001;   // another process held the lock for kLockWait seconds
// The name is another user's symbolic link in a shared directory (sticky
// and writable by all, as /tmp), where a link is followed only when it is
// the caller's or the directory owner's; nothing is written.
constexpr int kForeignLink = 0x10003;
// The name became a link or no regular file while the result was written;
// the older file stays.
constexpr int kNameChanged = 0x10004;

// --- Reading ---
using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

// name opened for reading, only where it is a regular file (a directory
// fails with EISDIR, a FIFO or a device with kNotRegularFile, the open
// never waiting); kNoHandle with errno set otherwise.
Handle OpenForReading(const char* name);
// Up to n bytes into buf: their count, 0 at the end of the data, -1 with
// errno set on a failure.
long Read(Handle h, void* buf, std::size_t n);
// False, errno set, where the close reports a failure.
bool Close(Handle h);

// --- Writing a result ---
// A writer for name (a number from 0), or -1 with errno set: an existing
// file the user may not write (EACCES), a directory, a FIFO without a
// reader, kMaxWriters under way (EMFILE). A name that is a symbolic link
// writes the file it leads to, and the link stays (but kForeignLink).
int Begin(const char* name);
// The n bytes at p, whole; false, errno set, when a write fails (ENOSPC
// for one that took nothing, EFBIG past the file size limit).
bool Write(int writer, const void* p, std::size_t n);
// Every byte written: the result put in place and the writer ended.
// False, errno set, when it could not be, the older file then kept (but
// where it was being written in place).
bool Commit(int writer);
// The writer ended without a result: the older file stays as it was.
void Abandon(int writer);

// --- The system's side of a writer ---
// The writer in slot (free, name not empty) begun: slot, or -1 with errno
// set.
int Open(int slot, const char* name);
// The writer in slot ended, its result put in place (ok) or dropped;
// false, errno set, with the first failure.
bool End(int slot, bool ok);

// --- Names ---
// Something stands under name: with follow, what its symbolic links lead
// to (a dangling link is nothing); without, the name itself. False, errno
// set, otherwise.
bool Exists(const char* name, bool follow);

// The words for an error value of the system's left in errno by this
// layer or the C library (the C library's own words, or the system's for
// its codes).
const char* Words(int err);

}  // namespace files
