// DOS text-mode files on Unix.
//
// Mode: "r..." reads, "w..." writes; a "b" anywhere in the mode moves the
// bytes as stored, otherwise the file is a text file: on reading every CR
// byte is dropped and a Ctrl-Z byte ends the data, on writing every line
// feed is stored as CR LF. The end-of-file indicator is set only by a read
// that finds no more data, as in C stdio.
//
// Reading: only a regular file opens; a directory fails (EISDIR), a device
// or a FIFO as no regular file (kNotRegularFile).
//
// Writing replaces the file whole or not at all. The bytes go to a new
// temporary file beside it (".NAME." and a random part, created anew with
// mode 0600, so that nobody else reads it at any moment), and fclose
// renames that over the name only once everything has been written,
// flushed to the disk and closed without error; on any failure, and on a
// fatal signal, the temporary file is removed and the older file stays as
// it was. The new file gets the older one's owner and group (as root both;
// otherwise the group, where the user belongs to it) at once, and its ACL,
// extended attributes and mode only once every byte is on the disk, just
// before the rename, as far as they can be read and set; a new name gets
// what a file made there with 0666 gets (0666 less the umask, or as the
// directory's default ACL says). Where the rename could not keep the file
// what it was (an owner or a group the run may not give back, a file with
// more than one hard link), fclose instead writes the finished temporary
// file's bytes into the file in place, as a shell's ">" would; the
// temporary file stays 0600 to its end. Where the directory takes no
// temporary file while the file itself may be written, or would keep it
// (an append-only directory, which refuses both the rename and the
// removal), no temporary file is made: the bytes wait in memory and fclose
// writes them into the file in place (making it, in an append-only
// directory, where it was not there). Only these lose whole-or-nothing.
// The rename and the writing in place each hold a lock on the file
// (fcntl, the whole file), so runs that replace one file at once take
// turns, the later one winning; one that cannot have the lock within 5
// seconds fails (kLockedTooLong) and the older file stays. Where the name
// is a symbolic link, the file it leads to is written, in its own
// directory, and the link stays. A name that is not a regular file: a
// directory fails (EISDIR); a FIFO without a reader fails at once (ENXIO),
// never waiting for one; a FIFO with a reader and a device are written in
// place. An existing file the user may not write fails (EACCES) and stays
// as it was. A write past the file size limit fails (EFBIG) like any
// other.
//
// Every file still open when the process ends is closed as fclose closes
// it, so a file being written is then put in place too.
#pragma once

#include <cstdint>
#include <cstdio>  // EOF

namespace dos {

struct FILE;

constexpr int kMaxOpenFiles = 20;  // as many streams as DOS gave a program

// Two failures the system has no errno for, given as errno values beyond
// all of its own; strerror below words them.
constexpr int kNotRegularFile = 0x10000;  // a file to read is a FIFO, a device, ...
constexpr int kLockedTooLong = 0x10001;   // another process held the lock on a file to replace

// NULL, with errno set, when the file cannot be opened, or when
// kMaxOpenFiles are open (EMFILE).
FILE* fopen(const char* name, const char* mode);
// 0 when the file was closed and, for a file being written, everything
// written reached it (a replacing file then stands under its name); EOF
// otherwise (an unwritten replacement is removed), errno then telling the
// first failure on the file (a read, a write, the flush to disk, the close
// or the rename, or the writing in place).
int fclose(FILE* f);
// Closes every file still open; EOF when any of them failed, else 0.
int fcloseall();

// The next character, or EOF at the end of the data or on a read error
// (ferror then tells which). On a file being written: EOF, error set.
int fgetc(FILE* f);
// Reads at most n - 1 characters, stopping after a line feed, and adds a
// NUL. NULL when the data had ended before any character (nothing is
// stored), or on a read error (what was read is stored, NUL ended).
char* fgets(char* s, int n, FILE* f);
// Reads a decimal integer as "%d" does: skips white space, takes an
// optional sign and digits. Returns 1 and stores the value, clamped to
// the 32-bit range; 0 when the next text is no number (it stays unread);
// EOF when the data ends first, or a read fails.
int fscanint(FILE* f, std::int32_t* value);

// Each returns EOF once a write has failed (the error indicator is set).
// On a file opened for reading: EOF, error set.
int fputc(int c, FILE* f);
int fputs(const char* s, FILE* f);
int fprintf(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));

int feof(FILE* f);
int ferror(FILE* f);

// The words for an errno value a failure here left: the system's own
// (std::strerror), or this module's for the two values above.
const char* strerror(int err);

}  // namespace dos
