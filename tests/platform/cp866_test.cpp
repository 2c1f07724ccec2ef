#include "cp866.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

namespace {

// One row of the code page table kept with the tests (cp866.tsv: byte,
// code point, the glyph in UTF-8, its name), read independently of the
// table the programs are built with.
struct Row {
  bool present = false;
  char32_t code = 0;
  std::string utf8;
};

std::array<Row, 256> ReadTable() {
  std::array<Row, 256> rows;
  std::ifstream in(CP866_TSV);
  EXPECT_TRUE(in) << CP866_TSV;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string byte, code, glyph;
    std::getline(fields, byte, '\t');
    std::getline(fields, code, '\t');
    std::getline(fields, glyph, '\t');
    unsigned long b = std::strtoul(byte.c_str(), nullptr, 16);
    EXPECT_EQ(code.compare(0, 2, "U+"), 0) << line;
    EXPECT_LT(b, 256u) << line;
    if (b >= 256) continue;
    EXPECT_FALSE(rows[b].present) << "byte " << b << " twice";
    rows[b] = {true, static_cast<char32_t>(std::strtoul(code.c_str() + 2, nullptr, 16)), glyph};
  }
  return rows;
}

TEST(Cp866, EveryGlyphIsTheCodePageTables) {
  const std::array<Row, 256> rows = ReadTable();
  for (int b = 0; b < 256; ++b) {
    const Row& r = rows[b];
    ASSERT_TRUE(r.present) << "byte " << b << " missing from the table";
    EXPECT_EQ(static_cast<std::uint32_t>(cp866::kGlyph[b]), static_cast<std::uint32_t>(r.code)) << "byte " << b;
    char out[4];
    std::size_t n = cp866::GlyphUtf8(static_cast<std::uint8_t>(b), out);
    EXPECT_EQ(std::string(out, n), r.utf8) << "byte " << b;
    // Text maps back to the byte, ASCII to itself; the blank of NUL is a
    // blank.
    int back = r.code < 0x80 ? static_cast<int>(r.code) : b;
    if (b != 0) {
      EXPECT_EQ(cp866::FromUnicode(r.code), back) << "byte " << b;
    }
  }
}

}  // namespace
