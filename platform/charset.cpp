#include "charset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codeset.h"
#include "cp866.h"
#include "utf8.h"

namespace charset {

namespace {

struct CharsetState {
  bool read = false;  // the locale has been read
  bool utf8 = true;
  char glyph_bytes[256][kMaxGlyphBytes] = {};
  std::uint8_t glyph_len[256] = {};
  // An 8-bit charset's byte as code page 866: the byte, or kInvalid or kNoForm.
  std::int16_t from_byte[256] = {};
  char name[32] = "UTF-8";
};

CharsetState state;

void Read() {
  if (state.read) return;
  state.read = true;
  state.utf8 = codeset::ReadUtf8(state.name, sizeof state.name);
  if (state.utf8) std::snprintf(state.name, sizeof state.name, "UTF-8");
  for (int b = 0; b < 256; ++b) {
    if (!state.utf8) {
      long u = codeset::ByteCharacter(static_cast<unsigned char>(b));
      int cp = kInvalid;  // a byte the charset leaves undefined
      if (u >= 0) cp = cp866::FromUnicode(static_cast<char32_t>(u));  // 0: the NUL byte
      if (u >= 0 && cp < 0) cp = kNoForm;
      state.from_byte[b] = static_cast<std::int16_t>(cp);
    }
    char* out = state.glyph_bytes[b];
    if (state.utf8) {
      state.glyph_len[b] = static_cast<std::uint8_t>(cp866::GlyphUtf8(static_cast<std::uint8_t>(b), out));
      continue;
    }
    std::size_t n = codeset::CharacterBytes(cp866::kGlyph[b], out, kMaxGlyphBytes);
    if (n == 0) {
      out[0] = '?';
      n = 1;
    }
    state.glyph_len[b] = static_cast<std::uint8_t>(n);
  }
}

}  // namespace

namespace detail {
bool unix_text = false;
}  // namespace detail

bool DecideText() {
  const char* v = std::getenv("DOSCLASSICS_TEXT");
  if (v == nullptr || v[0] == '\0' || std::strcmp(v, "dos") == 0) return true;  // empty is as unset
  if (std::strcmp(v, "unix") != 0) return false;
  detail::unix_text = true;
  return true;
}

int FromLocale(const unsigned char* p, std::size_t n, unsigned char* cp866) {
  Read();
  int taken = 1;
  int b = 0;
  if (state.utf8) {
    char32_t u = 0;
    taken = utf8::Decode(p, n, &u);
    if (taken <= 0) return taken;
    b = cp866::FromUnicode(u);
    if (b < 0) return kNoForm;
  } else {
    b = state.from_byte[p[0]];
    if (b < 0) return b;
  }
  *cp866 = static_cast<unsigned char>(b);
  return taken;
}

const char* Name() {
  Read();
  return state.name;
}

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
