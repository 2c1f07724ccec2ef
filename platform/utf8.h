// UTF-8, decoded in one place for every reader: the text files and the
// glyph tables (charset, strict: a malformed sequence is no character),
// the keys (keys, with a stated replacement) and the compile-time
// literals (cp866).
#pragma once

#include <cstddef>

namespace utf8 {

constexpr int kInvalid = -1;         // Decode: no UTF-8 character
constexpr char32_t kReplacement = 0xFFFD;  // DecodeOrReplace: what a malformed sequence stands for

// The bytes of the character whose first byte is c: 1 to 4, or 0 for a
// byte that begins none (a continuation byte, C0, C1, F5 to FF, which no
// well-formed character begins with).
constexpr int Length(unsigned char c) {
  return c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
}

constexpr bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The bytes the high bits of c announce, well-formed or not (C0 as 2, F8
// as 4, a continuation byte as 1): a reader that must stay in step, such
// as one of keys, takes that many as one character.
constexpr int Announced(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

// One character at p[0..n), n >= 1, strictly: stores it in *u and returns
// the bytes it takes; 0 when the bytes only begin one (more are needed);
// kInvalid for a byte no character begins or continues with there, an
// overlong form, a surrogate or a value past U+10FFFF. Byte: char or
// unsigned char.
template <class Byte>
constexpr int Decode(const Byte* p, std::size_t n, char32_t* u) {
  auto at = [p](int i) { return static_cast<unsigned char>(p[i]); };
  int len = Length(at(0));
  if (len == 0) return kInvalid;
  char32_t v = len == 1 ? at(0) : at(0) & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    if (static_cast<std::size_t>(i) == n) return 0;
    if (!IsContinuation(at(i))) return kInvalid;
    v = v << 6 | (at(i) & 0x3F);
  }
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kLeast[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return kInvalid;
  *u = v;
  return len;
}

// One character at s[0..n), n >= 1, for a reader that must go on: stores
// it in u and returns the bytes it takes; where the bytes are no whole
// well-formed character, u is kReplacement and the one byte is taken.
constexpr std::size_t DecodeOrReplace(const char* s, std::size_t n, char32_t& u) {
  char32_t v = 0;
  int len = n == 0 ? kInvalid : Decode(s, n, &v);
  if (len <= 0) {
    u = kReplacement;
    return 1;
  }
  u = v;
  return static_cast<std::size_t>(len);
}

// The UTF-8 of u (below 0x110000) into out, which has room for 4 bytes;
// returns its length.
constexpr std::size_t Encode(char32_t u, char* out) {
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  if (u < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (u >> 18));
  out[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (u & 0x3F));
  return 4;
}

}  // namespace utf8
