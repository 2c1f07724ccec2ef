// The formatter behind cprintf and printf, on formats made of the
// conversions the programs use ("%d", "%i", "%u", "%c", "%s", "%ld",
// "%lu", "%%", with "-" and a width), one it leaves to the C library
// ("%x", a zero-padded width), literal bytes, any argument values, any
// bytes in a "%s" text and any buffer size: its text and its result must
// be those of vsnprintf.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "format.h"
#include "fuzz_support.h"

namespace {

enum Kind { kNone, kInt, kUnsigned, kLong, kUnsignedLong, kText };

struct Conversion {
  Kind kind;
  long value;
  std::string text;
};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  long Value() {
    std::uint64_t v = 0;
    for (int k = 0; k < 8; k++) v = v << 8 | Byte();
    // Mostly small values, some of any size.
    switch (Byte() % 4) {
      case 0: return static_cast<long>(v);
      case 1: return static_cast<std::int32_t>(v);
      default: return static_cast<std::int8_t>(v);
    }
  }
  // Bytes up to a NUL, at most n.
  std::string Text(std::size_t n) {
    std::string s;
    while (s.size() < n && pos_ < size_ && data_[pos_] != 0) s.push_back(static_cast<char>(data_[pos_++]));
    if (pos_ < size_) pos_++;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

int Ours(char* out, std::size_t cap, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format::Format(out, cap, fmt, ap);
  va_end(ap);
  return n;
}

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#pragma clang diagnostic ignored "-Wformat-security"
template <class... A>
void Compare(const std::string& fmt, std::size_t cap, A... args) {
  static char ours[1024], theirs[1024];
  std::memset(ours, 0x55, sizeof ours);
  std::memset(theirs, 0x55, sizeof theirs);
  int n = Ours(ours, cap, fmt.c_str(), args...);
  int m = std::snprintf(theirs, cap, fmt.c_str(), args...);
  FUZZ_CHECK(n == m);
  // Everything up to the buffer's end, the bytes it must leave included.
  FUZZ_CHECK(std::memcmp(ours, theirs, sizeof ours) == 0);
}
#pragma clang diagnostic pop

// Passes each conversion's argument with the type its conversion reads.
template <int k, class... A>
void Call(const Conversion (&c)[3], const std::string& fmt, std::size_t cap, A... args) {
  if constexpr (k == 3) {
    Compare(fmt, cap, args...);
  } else {
    switch (c[k].kind) {
      case kNone: return Call<k + 1>(c, fmt, cap, args...);
      case kInt: return Call<k + 1>(c, fmt, cap, args..., static_cast<int>(c[k].value));
      case kUnsigned: return Call<k + 1>(c, fmt, cap, args..., static_cast<unsigned>(c[k].value));
      case kLong: return Call<k + 1>(c, fmt, cap, args..., c[k].value);
      case kUnsignedLong:
        return Call<k + 1>(c, fmt, cap, args..., static_cast<unsigned long>(c[k].value));
      case kText: return Call<k + 1>(c, fmt, cap, args..., c[k].text.c_str());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  std::size_t cap = in.Byte() * 4u % 1024;
  Conversion c[3];
  std::string fmt;
  for (Conversion& conv : c) {
    // Literal bytes, then a conversion.
    for (char ch : in.Text(in.Byte() % 16))
      if (ch != '%') fmt.push_back(ch);
    std::uint8_t shape = in.Byte();
    std::string flags;
    if (shape & 0x08) flags += '-';
    if (shape & 0x10) flags += '0';
    if (shape & 0x20) flags += std::to_string(in.Byte() % 100);
    static const struct {
      const char* letters;
      Kind kind;
    } kConversions[] = {{"d", kInt},  {"i", kInt},           {"u", kUnsigned}, {"c", kInt},
                        {"s", kText}, {"ld", kLong},         {"lu", kUnsignedLong},
                        {"x", kUnsigned}, {"%", kNone}};
    const auto& pick = kConversions[(shape & 0x07) + (shape & 0x40 ? 1 : 0)];
    conv.kind = pick.kind;
    // "%%" takes no flags or width.
    fmt += '%' + (conv.kind == kNone ? "" : flags) + pick.letters;
    conv.value = in.Value();
    if (conv.kind == kText) conv.text = in.Text(200);
  }
  Call<0>(c, fmt, cap);
  return 0;
}
