#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The strict decoder: what it takes and what it refuses.
TEST(Utf8, DecodesOneCharacterStrictly) {
  const struct {
    std::string bytes;
    int taken;  // utf8::Decode's answer
    char32_t character;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xD0\x96", 2, U'Ж'},
      {"\xE2\x82\xAC", 3, U'€'},
      {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
      {"\xE2\x82", 0, 0},          // only begun: more are needed
      {"\xF0\x9F\x98", 0, 0},
      {"\xC0\xAF", utf8::kInvalid, 0},  // overlong "/"
      {"\xE0\x80\xAF", utf8::kInvalid, 0},
      {"\xED\xA0\x80", utf8::kInvalid, 0},  // a surrogate
      {"\xF4\x90\x80\x80", utf8::kInvalid, 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", utf8::kInvalid, 0},
      {"\x80", utf8::kInvalid, 0},  // a continuation byte first
      {"\xD0q", utf8::kInvalid, 0},  // broken off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    char32_t u = 0;
    EXPECT_EQ(utf8::Decode(c.bytes.data(), c.bytes.size(), &u), c.taken);
    if (c.taken > 0) {
      EXPECT_EQ(u, c.character);
    }
    // The reader that goes on takes the character, or one byte as the replacement.
    char32_t r = 0;
    std::size_t took = utf8::DecodeOrReplace(c.bytes.data(), c.bytes.size(), r);
    EXPECT_EQ(took, c.taken > 0 ? static_cast<std::size_t>(c.taken) : 1u);
    EXPECT_EQ(r, c.taken > 0 ? c.character : utf8::kReplacement);
  }
}

}  // namespace
