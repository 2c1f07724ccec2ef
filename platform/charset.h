// The character set text reaches the terminal in, and the glyph of each
// code page 866 byte in it.
//
// The locale's charset: UTF-8 where the locale is UTF-8, C or POSIX; its
// 8-bit charset where it names one (KOI8-R, CP1251, ISO-8859-5, CP866,
// ...), with "?" for a glyph the charset lacks. The locale is read
// (setlocale, LC_CTYPE alone) on the first call of either function.
#pragma once

#include <cstddef>
#include <cstdint>

namespace charset {

constexpr std::size_t kMaxGlyphBytes = 4;

// The locale's charset is UTF-8 (or the locale names none: C or POSIX).
// Else keys and glyphs are in its 8-bit charset, which the C library's
// multibyte conversions know from then on.
bool Utf8();

// The bytes showing the glyph of code page 866 byte b; returns their count.
std::size_t Glyph(std::uint8_t b, char out[kMaxGlyphBytes]);

}  // namespace charset
