#include "keymap.h"

#include "cp866.h"

namespace keymap {

namespace {

// The virtual keys of wincon.h and winuser.h that matter here.
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kReturn = 0x0D;
constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kControl = 0x11;
constexpr std::uint16_t kMenu = 0x12;  // Alt
constexpr std::uint16_t kPause = 0x13;
constexpr std::uint16_t kCapital = 0x14;
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kPrior = 0x21;   // Page Up, then Page Down, End, Home, the arrows
constexpr std::uint16_t kDown = 0x28;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kDelete = 0x2E;
constexpr std::uint16_t kLeftWin = 0x5B;  // the Windows keys and the menu key
constexpr std::uint16_t kApps = 0x5D;
constexpr std::uint16_t kF1 = 0x70;
constexpr std::uint16_t kF24 = 0x87;
constexpr std::uint16_t kNumLock = 0x90;
constexpr std::uint16_t kScroll = 0x91;
constexpr std::uint16_t kLeftShift = 0xA0;  // the sided modifiers, up to the right Alt
constexpr std::uint16_t kRightMenu = 0xA5;

bool Modifier(std::uint16_t vk) {
  return vk == kShift || vk == kControl || vk == kMenu || vk == kCapital || vk == kNumLock || vk == kScroll ||
         vk == kPause || (vk >= kLeftWin && vk <= kApps) || (vk >= kLeftShift && vk <= kRightMenu);
}

// Keys a terminal sends as an escape sequence.
bool Sequence(std::uint16_t vk) {
  return (vk >= kPrior && vk <= kDown) || vk == kInsert || vk == kDelete || (vk >= kF1 && vk <= kF24);
}

// A character as its code page 866 byte, 0 when the page has none.
int Character(char32_t u) {
  int b = cp866::FromUnicode(u);
  return b < 0 ? 0 : b;
}

}  // namespace

int Decoder::Take(const KeyEvent& e, int* count) {
  *count = e.repeat > 0 ? e.repeat : 1;
  // A character typed as Alt + digits on the keypad comes as Alt is let go.
  bool composed = !e.down && e.virtual_key == kMenu && e.unit != 0;
  if (!e.down && !composed) return kNoKey;
  if (composed) *count = 1;
  char16_t u = e.unit;
  if (u >= 0xD800 && u <= 0xDBFF) {
    high_ = u;
    return kNoKey;
  }
  if (u >= 0xDC00 && u <= 0xDFFF) {
    bool paired = high_ != 0;
    high_ = 0;
    // No character beyond the Basic Multilingual Plane is in the code page.
    return paired ? 0 : kNoKey;
  }
  high_ = 0;
  if (composed) return Character(u);
  if (Modifier(e.virtual_key) && u == 0) return kNoKey;
  if (e.virtual_key == kEscape) return 27;
  // Alt with a key, as a terminal's Escape prefix; AltGr (right Alt, or
  // both Ctrl and Alt) types a character of its own.
  bool alt = (e.modifiers & (kLeftAlt | kRightAlt)) != 0;
  bool ctrl = (e.modifiers & (kLeftCtrl | kRightCtrl)) != 0;
  bool altgr = alt && ctrl && u >= 0x20;
  if (alt && !altgr) return 27;
  if (Sequence(e.virtual_key)) return 27;
  if (e.virtual_key == kReturn) return '\n';
  if (e.virtual_key == kBack && u == 8 && !ctrl) return 127;
  if (u == 0) return kNoKey;
  return Character(u);
}

}  // namespace keymap
