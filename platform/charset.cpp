#include "charset.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

#include "cp866.h"

namespace charset {

namespace {

struct CharsetState {
  bool read = false;  // the locale has been read
  bool utf8 = true;
  char glyph_bytes[256][kMaxGlyphBytes] = {};
  std::uint8_t glyph_len[256] = {};
};

CharsetState state;

bool IsCLocale() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

void Read() {
  if (state.read) return;
  state.read = true;
  // Only the character set is used, and the other categories cost as much
  // again to load.
  std::setlocale(LC_CTYPE, "");
  // A C or POSIX locale names no charset; such terminals are nearly always UTF-8.
  state.utf8 = IsCLocale() || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int b = 0; b < 256; ++b) {
    char* out = state.glyph_bytes[b];
    if (state.utf8) {
      state.glyph_len[b] = static_cast<std::uint8_t>(cp866::GlyphUtf8(static_cast<std::uint8_t>(b), out));
      continue;
    }
    char mb[MB_LEN_MAX];
    std::mbstate_t st{};
    std::size_t n = std::wcrtomb(mb, static_cast<wchar_t>(cp866::kGlyph[b]), &st);
    if (n == static_cast<std::size_t>(-1) || n == 0 || n > kMaxGlyphBytes) {
      out[0] = '?';
      state.glyph_len[b] = 1;
    } else {
      std::memcpy(out, mb, n);
      state.glyph_len[b] = static_cast<std::uint8_t>(n);
    }
  }
}

}  // namespace

bool Utf8() {
  Read();
  return state.utf8;
}

std::size_t Glyph(std::uint8_t b, char out[kMaxGlyphBytes]) {
  Read();
  std::memcpy(out, state.glyph_bytes[b], kMaxGlyphBytes);
  return state.glyph_len[b];
}

}  // namespace charset
