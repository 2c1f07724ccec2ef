#include "keys.h"

#include <cstddef>

#include "charset.h"
#include "cp866.h"
#include "utf8.h"

namespace keys {

namespace {

struct KeysState {
  ByteSource source = nullptr;  // of the key being decoded
  int pending = -1;             // a byte read ahead that belongs to the next key
};

KeysState state;

int NextByte(int timeout_ms) {
  if (state.pending >= 0) {
    int c = state.pending;
    state.pending = -1;
    return c;
  }
  return state.source(timeout_ms);
}

// A UTF-8 character from its first byte on, as its code page 866 byte: 0
// when the page lacks it, and for bytes that are no well-formed character
// (utf8::kReplacement). The bytes it announces are waited for briefly; a
// byte that is no continuation ends it and begins the next key.
int Utf8Key(int first) {
  char s[4] = {static_cast<char>(first), 0, 0, 0};
  int len = utf8::Announced(static_cast<unsigned char>(first));
  std::size_t n = 1;
  while (static_cast<int>(n) < len) {
    int c = NextByte(kKeyGapMs);
    if (c < 0) break;
    if (!utf8::IsContinuation(static_cast<unsigned char>(c))) {
      state.pending = c;
      break;
    }
    s[n++] = static_cast<char>(c);
  }
  char32_t u = 0;
  utf8::DecodeOrReplace(s, n, u);
  int b = cp866::FromUnicode(u);
  return b < 0 ? 0 : b;
}

// The rest of an escape sequence: CSI parameters up to the final byte, the
// one byte after SS3, or the character after Escape (Alt + key).
void TakeEscapeRest(bool utf8_locale) {
  int c = NextByte(kKeyGapMs);
  if (c < 0) return;
  if (c == '[') {
    for (int i = 0; i < 32; ++i) {
      c = NextByte(kKeyGapMs);
      if (c < 0 || (c >= 0x40 && c <= 0x7E)) return;
    }
  } else if (c == 'O') {
    NextByte(kKeyGapMs);
  } else if (c >= 0xC0 && utf8_locale) {
    Utf8Key(c);
  }
}

// A byte of the locale's 8-bit charset as its code page 866 byte, 0 where
// the page lacks its character or the charset leaves it undefined.
int EightBitKey(int first) {
  auto byte = static_cast<unsigned char>(first);
  unsigned char b = 0;
  return charset::FromLocale(&byte, 1, &b) == 1 ? b : 0;
}

}  // namespace

int Decode(ByteSource source, int timeout_ms) {
  bool utf8_locale = charset::Utf8();
  state.source = source;
  int c = NextByte(timeout_ms);
  if (c < 0) return c;
  if (c == 0x1B) {
    TakeEscapeRest(utf8_locale);
    return 0x1B;
  }
  if (c < 0x80) return c;
  return utf8_locale ? Utf8Key(c) : EightBitKey(c);
}

void Forget() { state.pending = -1; }

}  // namespace keys
