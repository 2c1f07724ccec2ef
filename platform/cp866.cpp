#include "cp866.h"

namespace cp866 {

std::size_t GlyphUtf8(std::uint8_t b, char out[4]) {
  return utf8::Encode(kGlyph[b], out);
}

}  // namespace cp866
