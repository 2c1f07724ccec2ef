// The character set of the text outside the programs on Windows: UTF-8,
// whatever the console's or the process's code page. The console is
// written and read in UTF-16 (streams.cpp), which shows every glyph
// without a code page of its own; a pipe or a file with DOSCLASSICS_TEXT=
// unix takes UTF-8, as the text tools of today's Windows read it.
#include "codeset.h"

namespace codeset {

bool ReadUtf8(char*, std::size_t) { return true; }

long ByteCharacter(unsigned char b) { return b < 0x80 ? b : -1; }

std::size_t CharacterBytes(char32_t u, char* out, std::size_t room) {
  if (u >= 0x80 || room == 0) return 0;
  out[0] = static_cast<char>(u);
  return 1;
}

}  // namespace codeset
