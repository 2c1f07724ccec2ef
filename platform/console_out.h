// The bytes a program writes to standard output.
//
// Into a file or a pipe they go unchanged. At a terminal each byte is
// shown as its code page 866 glyph in the locale's charset (terminal::Glyph),
// so Russian text reads correctly and no byte reaches the terminal as a
// control code: only line feed, carriage return, tab and backspace keep
// their meaning. A run that leaves the terminal's cursor inside a line of
// its text ends with one line end there, so the shell's prompt starts a
// line of its own; a file or a pipe gets none.
#pragma once

#include <cstddef>

namespace console_out {

// For a program whose standard output is its whole result: from now on a
// write that fails ends the run at once with kOutputLost, after one line on
// standard error naming the cause ("<program>: standard output: No space
// left on device"); a reader that has gone away (EPIPE) ends it the same
// way without a word. Otherwise a failed write only ends the transcript:
// the rest of it is dropped and the run goes on.
void OutputIsResult(const char* program);
constexpr int kOutputLost = 2;

// For a host that runs the programs' routines for what they compute
// alone (the fuzz targets): from now on every byte written here, and every
// byte of the direct console, is dropped unwritten, and standard output
// counts as no terminal, so nothing takes a terminal over.
void Quiet();
// True once Quiet was called: the direct console need not even form its text.
bool IsQuiet();

bool IsTerminal();
void Write(const char* s, std::size_t n);
// Direct-console text in a transcript: the same, but at a terminal only
// line feed and carriage return keep their meaning; tab and backspace are
// glyphs too, as on the screen. A carriage return that no line feed
// follows there starts a new line: such a terminal (dumb, or one terminfo
// cannot drive) would write the next text over the line.
void WriteGlyphs(const char* s, std::size_t n);
// The terminal's cursor now stands at the start of an empty line (a line
// typed there and echoed, the last screen written out).
void AtLineStart();
// At a terminal whose cursor stands inside a line of the run's text: one
// line end, so that what comes next (the shell's prompt, a line on
// standard error) starts a line of its own. The exit path calls it.
void FinishLine();
// Writes out what is buffered (a terminal is never left behind).
void Flush();

}  // namespace console_out
