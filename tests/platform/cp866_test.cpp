#include "cp866.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp866, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ(std::string("\n ОК"_866), std::string("\n \x8E\x8A"));
  EXPECT_EQ(std::string("дом"_866), std::string("\xA4\xAE\xAC"));
  EXPECT_EQ(std::string("Ёё№"_866), std::string("\xF0\xF1\xFC"));
  EXPECT_EQ(std::string("abc\t\r\n"_866), std::string("abc\t\r\n"));
}

TEST(Cp866, EveryByteHasAGlyphThatMapsBack) {
  for (int b = 1; b < 256; ++b) {
    char32_t u = cp866::kGlyph[b];
    if (u < 0x80) continue;
    EXPECT_EQ(cp866::FromUnicode(u), b) << "byte " << b;
  }
}

TEST(Cp866, GlyphsOfControlBytesAreNotControls) {
  char out[4];
  ASSERT_EQ(cp866::GlyphUtf8(0x1B, out), 3u);
  EXPECT_EQ(std::string(out, 3), "←");
  ASSERT_EQ(cp866::GlyphUtf8(0x00, out), 1u);
  EXPECT_EQ(out[0], ' ');
  ASSERT_EQ(cp866::GlyphUtf8(0x8E, out), 2u);
  EXPECT_EQ(std::string(out, 2), "О");
}
