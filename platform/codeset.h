// The character set of the text outside the programs, as the system's
// locale names it: the system's side of charset.h, which builds its
// tables from it once. One implementation per system, in
// platform/<system>/codeset.cpp.
#pragma once

#include <cstddef>

namespace codeset {

// Reads the locale's character set (LC_CTYPE alone where the system has
// categories): true where it is UTF-8 or the locale names none (C,
// POSIX), whose terminals are nearly always UTF-8; otherwise an 8-bit
// charset, whose name goes to name (cut to fit room, NUL ended) and whose
// conversions below hold from then on.
bool ReadUtf8(char* name, std::size_t room);

// For an 8-bit charset, after ReadUtf8: the character byte b stands for,
// or -1 where the charset leaves the byte undefined (NUL is 0).
long ByteCharacter(unsigned char b);
// For an 8-bit charset, after ReadUtf8: the bytes of character u there
// (at most room), or 0 where the charset has none.
std::size_t CharacterBytes(char32_t u, char* out, std::size_t room);

}  // namespace codeset
