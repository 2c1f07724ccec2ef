#include "wide.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Whole(const std::string& s) {
  wide::Writer w;
  std::wstring out(wide::Writer::Room(s.size()), L'\0');
  out.resize(w.Convert(s.data(), s.size(), out.data()));
  return out;
}

// The same text written in two pieces, cut after each of its bytes.
TEST(Wide, TextCutAnywhereGivesTheSameUnits) {
  const std::string text = "a\xD0\x96\xE2\x95\x94\xF0\x9F\x98\x80z";  // a Ж ╔ 😀 z
  const std::wstring expected = L"a\u0416\u2554\xD83D\xDE00z";
  EXPECT_EQ(Whole(text), expected);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    wide::Writer w;
    wchar_t out[32];
    std::size_t k = w.Convert(text.data(), cut, out);
    k += w.Convert(text.data() + cut, text.size() - cut, out + k);
    EXPECT_EQ(std::wstring(out, k), expected) << "cut after " << cut << " bytes";
  }
}

TEST(Wide, MalformedBytesAreReplacementCharacters) {
  EXPECT_EQ(Whole("\xFF" "a"), L"\uFFFDa");
  EXPECT_EQ(Whole("\xC0\xAF"), L"\uFFFD\uFFFD");      // overlong
  EXPECT_EQ(Whole("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");  // a surrogate
  // A character begun and broken off by the next piece.
  wide::Writer w;
  wchar_t out[16];
  std::size_t k = w.Convert("\xD0", 1, out);
  EXPECT_EQ(k, 0u);
  k += w.Convert("b", 1, out + k);
  EXPECT_EQ(std::wstring(out, k), L"\uFFFDb");
}

TEST(Wide, ALineReadEndsInLineFeedAndKeepsEveryCharacter) {
  struct Case {
    std::wstring line;
    std::string utf8;
  };
  const Case cases[] = {
      {L"12\r\n", "12\n"},
      {L"\u0416\u2554 x\r\n", "\xD0\x96\xE2\x95\x94 x\n"},
      {L"\xD83D\xDE00\r\n", "\xF0\x9F\x98\x80\n"},
      {L"\xD83D.\xDE00", "\xEF\xBF\xBD.\xEF\xBF\xBD"},  // halves without their pair
      {L"a\rb", "a\rb"},                                  // a CR alone stays
  };
  for (const Case& c : cases) {
    std::string out(c.line.size() * 3, '\0');
    out.resize(wide::LineToUtf8(c.line.data(), c.line.size(), out.data()));
    EXPECT_EQ(out, c.utf8);
  }
}

}  // namespace
