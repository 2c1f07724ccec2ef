// The one writer of standard output: the transcript, everything that
// reaches standard output outside a drawn screen, one buffer written out in
// blocks. The output module says which form it takes.
//
// Into a file or a pipe the bytes go unchanged (Write). At a terminal each
// byte is shown as its code page 866 glyph in the locale's charset
// (charset::Glyph), so Russian text reads correctly and no byte reaches
// the terminal as a control code (Show). A run that leaves the terminal's
// cursor inside a line of its text ends with one line end there, so the
// shell's prompt starts a line of its own; a file or a pipe gets none.
#pragma once

#include <cstddef>

namespace stdout_writer {

// For a program whose standard output is its whole result: from now on a
// write that fails ends the run at once with kOutputLost, after one line on
// standard error naming the cause ("<program>: standard output: No space
// left on device"); a reader that has gone away (EPIPE) ends it the same
// way without a word. Otherwise a failed write only ends the transcript:
// the rest of it is dropped and the run goes on.
void OutputIsResult(const char* program);
constexpr int kOutputLost = 2;

// Into a file or a pipe: the bytes as they stand; as unix text
// (charset::UnixText), each byte from 128 up as its glyph in the locale's
// charset, carriage returns after text as one line feed (with the line
// feed after them, if any), one at the start of a line left out.
void Write(const char* s, std::size_t n);

// At a terminal: each byte as its glyph; line feed, carriage return, tab
// and backspace keep their meaning. Standard-output text.
void Show(const char* s, std::size_t n);
// At a terminal the display cannot drive (dumb, or one terminfo cannot
// drive): direct-console text, as Show, but only line feed and carriage
// return keep their meaning; tab and backspace are glyphs too, as on the
// screen. A carriage return that no line feed follows starts a new line,
// since such a terminal would write the next text over the line.
void ShowConsole(const char* s, std::size_t n);

// The terminal's cursor now stands at the start of an empty line (a line
// typed there and echoed, the last screen written out).
void AtLineStart();
// Writes out what is buffered (a terminal is never left behind).
void Flush();

}  // namespace stdout_writer
