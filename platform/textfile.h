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
// Writing replaces the file whole or not at all (files.h tells how): the
// bytes go to a temporary file beside it, which fclose puts in place only
// once everything has been written, flushed to the disk and closed without
// error, under a lock on the file; on any failure, and on a fatal signal,
// the temporary file is removed and the older file stays as it was. A
// write past the file size limit fails (EFBIG) like any other.
//
// As unix text (charset::UnixText), a text file is in the locale's charset
// with LF line ends: read, it is converted to code page 866 (CR LF or LF,
// the CR dropped as above); a character with no code page 866 form, or
// bytes no character of the charset begins, fail the read that reaches
// them (kUnreadableText). Written, each byte from 128 up is stored as its
// glyph in the locale's charset, a line feed as it stands, carriage
// returns after text as one line feed (with a line feed after them), and
// one at the start of a line left out.
//
// Every file still open when the process ends is closed as fclose closes
// it, so a file being written is then put in place too.
#pragma once

#include <cstdint>
#include <cstdio>  // EOF

#include "files.h"

namespace dos {

struct FILE;

constexpr int kMaxOpenFiles = 20;  // as many streams as DOS gave a program

// Two failures the system has no errno for, given as errno values beyond
// all of its own; strerror below words them.
constexpr int kNotRegularFile = files::kNotRegularFile;  // a file to read is a FIFO, a device, ...
constexpr int kLockedTooLong = files::kLockedTooLong;    // another process held the lock on a file to replace
// Unix text (charset.h) with a character that has no code page 866 form,
// or bytes that are no character of the locale's charset; strerror names
// the line and the character ("line 2: "€" has no code page 866 form").
constexpr int kUnreadableText = 0x10002;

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

// Reads at most n - 1 characters, stopping after a line feed, and adds a
// NUL. NULL when the data had ended before any character (nothing is
// stored), or on a read error (what was read is stored, NUL ended; ferror
// tells which). On a file being written: NULL, error set.
char* fgets(char* s, int n, FILE* f);
// Reads a decimal integer as "%d" does: skips white space, takes an
// optional sign and digits. Returns 1 and stores the value, clamped to
// the 32-bit range; 0 when the next text is no number (it stays unread);
// EOF when the data ends first, or a read fails.
int fscanint(FILE* f, std::int32_t* value);

// Each returns EOF once a write has failed (the error indicator is set).
// On a file opened for reading: EOF, error set.
int fputs(const char* s, FILE* f);
[[gnu::format(printf, 2, 3)]] int fprintf(FILE* f, const char* format, ...);

int feof(FILE* f);
int ferror(FILE* f);

// The words for an errno value a failure here left: the system's own
// (files::Words), or this module's for the values above and files.h's.
const char* strerror(int err);

}  // namespace dos
