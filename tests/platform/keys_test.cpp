#include "keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The bytes of the keys pressed, handed over one at a time; -1 after the last.
struct Typed {
  std::string bytes;
  std::size_t at = 0;
};

Typed typed;

int NextTyped(int /*timeout_ms*/) {
  if (typed.at == typed.bytes.size()) return -1;
  return static_cast<unsigned char>(typed.bytes[typed.at++]);
}

std::vector<int> Keys(const std::string& bytes) {
  typed = {bytes, 0};
  std::vector<int> got;
  for (int key = keys::Decode(NextTyped, -1); key >= 0; key = keys::Decode(NextTyped, -1)) got.push_back(key);
  return got;
}

// The keys a terminal sends, in a UTF-8 locale: each whole, none taking a
// byte of the next.
TEST(Keys, EachKeyIsDecodedWhole) {
  // A UTF-8 locale whether or not the machine has C.UTF-8 (C is taken as UTF-8).
  ::setenv("LC_ALL", "C.UTF-8", 1);
  const struct {
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"q\x1b[A" "q", {'q', 27, 'q'}},        // an arrow between letters
      {"\x1b[1;5A" "q", {27, 'q'}},           // with its parameters
      {"\x1bOPq", {27, 'q'}},                 // F1 (SS3)
      {"\x1b" "Жq", {27, 'q'}},               // Alt + a Cyrillic letter
      {"\x1b", {27}},                         // a lone Escape
      {"Жя€q", {134, 239, 0, 'q'}},           // not in the page: 0
      {std::string("\xD0") + "q", {0, 'q'}},  // a sequence broken off keeps its breaker
      {std::string("\xE2\x82") + "Ж", {0, 134}},
      // No well-formed character: the one replacement, 0, for all its bytes.
      {std::string("\xC1\x81") + "q", {0, 'q'}},      // an overlong "A"
      {std::string("\xED\xA0\x80") + "q", {0, 'q'}},  // a surrogate
      {std::string("\x80") + "q", {0, 'q'}},          // a lone continuation byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    keys::Forget();
    EXPECT_EQ(Keys(c.bytes), c.keys);
  }
}

}  // namespace
