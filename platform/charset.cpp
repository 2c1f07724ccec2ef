#include "charset.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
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
  // An 8-bit charset's byte as code page 866: the byte, or kInvalid or kNoForm.
  std::int16_t from_byte[256] = {};
  char name[32] = "UTF-8";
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
  if (!state.utf8) std::snprintf(state.name, sizeof state.name, "%s", nl_langinfo(CODESET));
  for (int b = 0; b < 256; ++b) {
    if (!state.utf8) {
      char in = static_cast<char>(b);
      wchar_t wc = 0;
      std::mbstate_t st{};
      std::size_t n = std::mbrtowc(&wc, &in, 1, &st);
      int cp = kInvalid;  // a byte the charset leaves undefined
      if (n <= 1) cp = cp866::FromUnicode(static_cast<char32_t>(wc));  // 0: the NUL byte
      if (n <= 1 && cp < 0) cp = kNoForm;
      state.from_byte[b] = static_cast<std::int16_t>(cp);
    }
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

// One UTF-8 character at p[0..n) as a code point: the bytes it takes, 0
// when they only begin one, kInvalid for a byte no UTF-8 character starts
// or continues with, an overlong form, a surrogate or a value past U+10FFFF.
int DecodeUtf8(const unsigned char* p, std::size_t n, char32_t* u) {
  unsigned char c = p[0];
  int len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (len == 0) return kInvalid;
  char32_t v = len == 1 ? c : c & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    if (static_cast<std::size_t>(i) == n) return 0;
    if ((p[i] & 0xC0) != 0x80) return kInvalid;
    v = v << 6 | (p[i] & 0x3F);
  }
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kLeast[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return kInvalid;
  *u = v;
  return len;
}

}  // namespace

namespace detail {
bool unix_text = false;
}  // namespace detail

bool DecideText() {
  const char* v = std::getenv("DOSCLASSICS_TEXT");
  if (v == nullptr || std::strcmp(v, "dos") == 0) return true;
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
    taken = DecodeUtf8(p, n, &u);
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
