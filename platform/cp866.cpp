/*
 * Encodes a byte's kGlyph character as UTF-8, without a terminating NUL.
 */
#include "cp866.h"

namespace cp866 {

std::size_t GlyphUtf8(std::uint8_t b, char out[4]) {
  char32_t u = kGlyph[b];
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  // Three bytes suffice, as kGlyph stays below U+10000: 0xB0 (U+2591) gives E2 96 91.
  out[0] = static_cast<char>(0xE0 | (u >> 12));
  out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (u & 0x3F));
  return 3;
}

}  // namespace cp866
