// The character set on the web page: its terminal (xterm.js) shows UTF-8,
// and the page hands keys over as characters.
#include "../codeset.h"

namespace codeset {

bool ReadUtf8(char*, std::size_t) { return true; }

long ByteCharacter(unsigned char b) { return b; }

std::size_t CharacterBytes(char32_t, char*, std::size_t) { return 0; }

}  // namespace codeset
