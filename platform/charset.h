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

// Whether unix text keeps the code page 866 byte b as it stands: NUL, a
// tab, a line feed and printable ASCII. Every other byte is written as its
// glyph (0x01 as ☺, ESC as ←, 0x7F as ⌂, from 128 up as the screen shows
// it), so no control byte but the line ends goes out; carriage returns
// follow the line rule of the writer.
constexpr bool KeptAsItStands(std::uint8_t b) { return b == 0 || b == '\t' || b == '\n' || (b >= 0x20 && b < 0x7F); }

// How text is kept outside the programs, chosen by DOSCLASSICS_TEXT once,
// first thing in a run (DecideText): "dos" (or unset or empty), code page 866 with
// CR LF, every byte as the programs have it; "unix", the locale's charset
// with LF line ends, for transcripts, result files and input files alike.
// Unix text only ever adds work where it is on: the default's paths ask
// UnixText, an inline read, at most once a block.
//
// Reads the variable; false for any other value (the text stays dos).
bool DecideText();
inline bool UnixText();

// The character of the locale's charset at p[0..n), n >= 1, as code page
// 866: returns the bytes it took and stores the byte in cp866; 0 when the
// n bytes only begin a character (more are needed), kInvalid when they
// are no character of the charset, kNoForm when the character has no
// code page 866 form.
constexpr int kInvalid = -1;
constexpr int kNoForm = -2;
int FromLocale(const unsigned char* p, std::size_t n, unsigned char* cp866);
// The name of the locale's charset ("UTF-8", "KOI8-R", ...).
const char* Name();

namespace detail {
extern bool unix_text;
}  // namespace detail

inline bool UnixText() { return detail::unix_text; }

}  // namespace charset
