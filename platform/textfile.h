// DOS text-mode files on Unix.
//
// A file opened with "rt" is read as DOS did: every CR byte is dropped and a
// Ctrl-Z byte ends the data. A file opened with "wt" stores every line feed
// as CR LF. ("r"/"w" without "t" mean the same here: text mode is the
// default, as it was; "rb"/"wb" read and write the bytes as stored.) The end-of-file indicator is set only by a read that
// finds no more data, as in C stdio.
//
// Only regular files are opened for reading: a directory, a device or a
// FIFO fails like a missing file. Every file still open when the process
// ends is written out and closed (see CloseAllAtExit).
#pragma once

#include <cstdint>
#include <cstdio>  // EOF

namespace dos {

struct FILE;

constexpr int kMaxOpenFiles = 20;  // as many streams as DOS gave a program

FILE* fopen(const char* name, const char* mode);
// 0 when everything written reached the file and it closed, EOF otherwise.
int fclose(FILE* f);
// Closes every file still open; EOF when any of them failed, else 0.
int fcloseall();

int fgetc(FILE* f);
// Reads at most n - 1 characters, stopping after a line feed; NULL when
// the data had ended before any character, or on a read error.
char* fgets(char* s, int n, FILE* f);
// Reads a decimal integer as "%d" does: skips white space, takes an
// optional sign and digits. Returns 1 and stores the value, clamped to
// the 32-bit range; 0 when the next text is no number (it stays unread);
// EOF when the data ends first.
int fscanint(FILE* f, std::int32_t* value);

int fputc(int c, FILE* f);
int fputs(const char* s, FILE* f);
int fprintf(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));

int feof(FILE* f);
int ferror(FILE* f);

}  // namespace dos
