#include "keys.h"

#include <cstddef>
#include <cwchar>

#include "charset.h"
#include "cp866.h"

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

// A UTF-8 character from its first byte on, as its code page 866 byte (0
// when the page lacks it).
int Utf8Key(int first) {
  char s[4] = {static_cast<char>(first), 0, 0, 0};
  std::size_t len = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  std::size_t n = 1;
  while (n < len) {
    int c = NextByte(kKeyGapMs);
    if (c < 0) break;
    if ((c & 0xC0) != 0x80) {
      state.pending = c;
      break;
    }
    s[n++] = static_cast<char>(c);
  }
  char32_t u = 0;
  cp866::DecodeUtf8(s, n, u);
  int b = cp866::FromUnicode(u);
  return b < 0 ? 0 : b;
}

// The rest of an escape sequence: CSI parameters up to the final byte, the
// one byte after SS3, or the character after Escape (Alt + key).
void TakeEscapeRest(bool utf8) {
  int c = NextByte(kKeyGapMs);
  if (c < 0) return;
  if (c == '[') {
    for (int i = 0; i < 32; ++i) {
      c = NextByte(kKeyGapMs);
      if (c < 0 || (c >= 0x40 && c <= 0x7E)) return;
    }
  } else if (c == 'O') {
    NextByte(kKeyGapMs);
  } else if (c >= 0xC0 && utf8) {
    Utf8Key(c);
  }
}

int EightBitKey(int first) {
  char s = static_cast<char>(first);
  wchar_t wc = 0;
  std::mbstate_t st{};
  std::size_t n = std::mbrtowc(&wc, &s, 1, &st);
  if (n != 1) return 0;
  int b = cp866::FromUnicode(static_cast<char32_t>(wc));
  return b < 0 ? 0 : b;
}

}  // namespace

int Decode(ByteSource source, int timeout_ms) {
  bool utf8 = charset::Utf8();  // and the locale read, for EightBitKey
  state.source = source;
  int c = NextByte(timeout_ms);
  if (c < 0) return c;
  if (c == 0x1B) {
    TakeEscapeRest(utf8);
    return 0x1B;
  }
  if (c < 0x80) return c;
  return utf8 ? Utf8Key(c) : EightBitKey(c);
}

void Forget() { state.pending = -1; }

}  // namespace keys
