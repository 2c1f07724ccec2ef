#include "keymap.h"

#include <gtest/gtest.h>

#include <ostream>

#include "cp866.h"

namespace {

using keymap::KeyEvent;

constexpr std::uint32_t kShift = 0x0010;  // SHIFT_PRESSED

struct Case {
  const char* name;
  KeyEvent event;
  int key;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Keys as a Unix terminal's bytes decode: characters as code page 866
// bytes, what a terminal sends as an escape sequence as 27.
const Case kCases[] = {
    {"Letter", {true, 1, 'A', u'a', 0}, 'a'},
    {"ShiftedLetter", {true, 1, 'A', u'A', kShift}, 'A'},
    {"Cyrillic", {true, 1, 'F', u'\u0430', 0}, 0xA0},
    {"BoxDrawing", {true, 1, 0, u'\u2554', 0}, 0xC9},
    {"NotInTheCodePage", {true, 1, 'E', u'\u20AC', 0}, 0},
    {"Enter", {true, 1, 0x0D, u'\r', 0}, '\n'},
    {"CtrlEnter", {true, 1, 0x0D, u'\n', keymap::kLeftCtrl}, '\n'},
    {"Backspace", {true, 1, 0x08, u'\b', 0}, 127},
    {"CtrlH", {true, 1, 'H', u'\b', keymap::kLeftCtrl}, 8},
    {"Tab", {true, 1, 0x09, u'\t', 0}, '\t'},
    {"Escape", {true, 1, 0x1B, u'\x1b', 0}, 27},
    {"Up", {true, 1, 0x26, 0, 0x0100}, 27},
    {"PageDown", {true, 1, 0x22, 0, 0}, 27},
    {"Delete", {true, 1, 0x2E, 0, 0}, 27},
    {"F1", {true, 1, 0x70, 0, 0}, 27},
    {"F12", {true, 1, 0x7B, 0, 0}, 27},
    {"AltX", {true, 1, 'X', u'x', keymap::kLeftAlt}, 27},
    {"AltGrCharacter", {true, 1, 'Q', u'@', keymap::kRightAlt | keymap::kLeftCtrl}, '@'},
    {"CtrlA", {true, 1, 'A', u'\x01', keymap::kLeftCtrl}, 1},
    {"ShiftAlone", {true, 1, 0x10, 0, kShift}, keymap::kNoKey},
    {"CtrlAlone", {true, 1, 0x11, 0, keymap::kLeftCtrl}, keymap::kNoKey},
    {"AltAlone", {true, 1, 0x12, 0, keymap::kLeftAlt}, keymap::kNoKey},
    {"CapsLock", {true, 1, 0x14, 0, 0}, keymap::kNoKey},
    {"WindowsKey", {true, 1, 0x5B, 0, 0}, keymap::kNoKey},
    {"KeyLetGo", {false, 1, 'A', u'a', 0}, keymap::kNoKey},
    {"AltNumpadCharacterAtAltUp", {false, 1, 0x12, u'\u0416', 0}, 0x86},
};

class KeyTable : public testing::TestWithParam<Case> {};

TEST_P(KeyTable, GivesTheUnixKey) {
  keymap::Decoder decoder;
  int count = 0;
  EXPECT_EQ(decoder.Take(GetParam().event, &count), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Keymap, KeyTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Keymap, AKeyHeldDownCountsEachRepeat) {
  keymap::Decoder decoder;
  int count = 0;
  EXPECT_EQ(decoder.Take({true, 3, 'A', u'a', 0}, &count), 'a');
  EXPECT_EQ(count, 3);
  EXPECT_EQ(decoder.Take({true, 0, 'A', u'a', 0}, &count), 'a');
  EXPECT_EQ(count, 1);
}

TEST(Keymap, ASurrogatePairIsOneKeyTheCodePageLacks) {
  keymap::Decoder decoder;
  int count = 0;
  EXPECT_EQ(decoder.Take({true, 1, 0, u'\xD83D', 0}, &count), keymap::kNoKey);
  EXPECT_EQ(decoder.Take({true, 1, 0, u'\xDE00', 0}, &count), 0);
  // A lone second half, or a first half forgotten, gives no key.
  EXPECT_EQ(decoder.Take({true, 1, 0, u'\xDE00', 0}, &count), keymap::kNoKey);
  EXPECT_EQ(decoder.Take({true, 1, 0, u'\xD83D', 0}, &count), keymap::kNoKey);
  decoder.Forget();
  EXPECT_EQ(decoder.Take({true, 1, 0, u'\xDE00', 0}, &count), keymap::kNoKey);
  EXPECT_EQ(decoder.Take({true, 1, 'A', u'a', 0}, &count), 'a');
}

TEST(Keymap, EveryCharacterOfTheCodePageGivesItsByte) {
  keymap::Decoder decoder;
  for (int b = 0x20; b < 256; ++b) {
    char32_t u = cp866::kGlyph[b];
    if (b < 0x80) u = static_cast<char32_t>(b);
    if (u == 0x7F) continue;  // Delete: no character a key types
    int count = 0;
    EXPECT_EQ(decoder.Take({true, 1, 0, static_cast<char16_t>(u), 0}, &count), b) << "byte " << b;
  }
}

}  // namespace
