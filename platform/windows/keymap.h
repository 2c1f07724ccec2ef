// The console's key events as the keys a Unix terminal's bytes decode to
// (keys.h): a character as its code page 866 byte, 0 when the page has
// none; Enter as '\n' and Backspace as 127, as a terminal sends them; a key
// that a terminal sends as an escape sequence (arrows, the function keys,
// Insert, Delete, Home, End, Page Up and Down, and Alt with a key) and
// Escape itself as 27. Modifier keys alone are no key. Pure: the console's
// records are handed over field by field, so the table is tested anywhere.
#pragma once

#include <cstdint>

namespace keymap {

// The fields of a KEY_EVENT_RECORD that decide the key.
struct KeyEvent {
  bool down;
  std::uint16_t repeat;        // wRepeatCount
  std::uint16_t virtual_key;   // wVirtualKeyCode
  char16_t unit;               // uChar.UnicodeChar: a UTF-16 code unit, or 0
  std::uint32_t modifiers;     // dwControlKeyState
};

// dwControlKeyState's bits used here (wincon.h's values).
constexpr std::uint32_t kRightAlt = 0x0001;
constexpr std::uint32_t kLeftAlt = 0x0002;
constexpr std::uint32_t kRightCtrl = 0x0004;
constexpr std::uint32_t kLeftCtrl = 0x0008;

constexpr int kNoKey = -1;

// Turns events into keys, keeping the first half of a surrogate pair
// between two events.
class Decoder {
 public:
  // The key the event gives, kNoKey for none (a key let go, a modifier
  // alone, the first half of a pair). A key held down gives its key once
  // for each repeat: *count is set to how many.
  int Take(const KeyEvent& e, int* count);
  // Forgets half a pair, as the keys typed ahead are dropped.
  void Forget() { high_ = 0; }

 private:
  char16_t high_ = 0;
};

}  // namespace keymap
