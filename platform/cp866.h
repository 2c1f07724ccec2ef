// Code page 866: the byte <-> Unicode table of the PC text screen, and
// string literals written in UTF-8 in the source but stored as CP866 bytes.
//
//   dos::printf("\n Число: %d"_866, n);
//
// The literal is converted by the compiler; a character that code page 866
// cannot hold is a compile-time error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "utf8.h"

namespace cp866 {

// The glyph the PC text screen shows for every byte, control bytes included.
inline constexpr char32_t kGlyph[256] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',  // 00
    U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 08
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',  // 10
    U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 18
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',  // 20
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 28
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  // 30
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 38
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  // 40
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 48
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  // 50
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 58
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  // 60
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 68
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  // 70
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 78
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З',  // 80
    U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',  // 88
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч',  // 90
    U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',  // 98
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з',  // A0
    U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',  // A8
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',  // B0
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // B8
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',  // C0
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // C8
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',  // D0
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // D8
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч',  // E0
    U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',  // E8
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў',  // F0
    U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',  // F8
};

// Unicode character -> CP866 byte for text; -1 when the page has none.
// ASCII maps to itself (so "\n" stays a line feed); other characters are
// looked up among the letters and graphics first, then the control glyphs.
constexpr int FromUnicode(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  for (int b = 0x80; b < 256; ++b)
    if (kGlyph[b] == u) return b;
  for (int b = 1; b < 0x20; ++b)
    if (kGlyph[b] == u) return b;
  if (kGlyph[0x7F] == u) return 0x7F;
  return -1;
}

// Writes the UTF-8 form of the glyph of byte b into out; returns its length.
std::size_t GlyphUtf8(std::uint8_t b, char out[4]);

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <Utf8Literal L>
consteval auto Encode() {
  std::array<char, sizeof(L.text)> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i + 1 < sizeof(L.text);) {
    char32_t u = 0;
    i += utf8::DecodeOrReplace(L.text + i, sizeof(L.text) - 1 - i, u);
    int b = FromUnicode(u);
    if (b < 0) throw "character not in code page 866";
    out[o++] = static_cast<char>(b);
  }
  return out;
}

template <Utf8Literal L>
inline constexpr auto kEncoded = Encode<L>();

}  // namespace cp866

// "текст"_866: the literal's bytes in code page 866, NUL-terminated.
template <cp866::Utf8Literal L>
inline const char* operator""_866() {
  return cp866::kEncoded<L>.data();
}
