// The bytes a program writes to standard output.
//
// Into a file or a pipe they go unchanged. At a terminal each byte is
// shown as its code page 866 glyph in the locale's charset (terminal::Glyph),
// so Russian text reads correctly and no byte reaches the terminal as a
// control code: only line feed, carriage return, tab and backspace keep
// their meaning.
#pragma once

#include <cstddef>

namespace console_out {

bool IsTerminal();
void Write(const char* s, std::size_t n);
// Direct-console text in a transcript: the same, but at a terminal only
// line feed and carriage return keep their meaning; tab and backspace are
// glyphs too, as on the screen.
void WriteGlyphs(const char* s, std::size_t n);
// Writes out what is buffered (a terminal is never left behind).
void Flush();

}  // namespace console_out
