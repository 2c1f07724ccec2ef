#include "wide.h"

#include "utf8.h"

namespace wide {

namespace {

std::size_t Put16(char32_t u, wchar_t* out) {
  if (u < 0x10000) {
    out[0] = static_cast<wchar_t>(u);
    return 1;
  }
  u -= 0x10000;
  out[0] = static_cast<wchar_t>(0xD800 + (u >> 10));
  out[1] = static_cast<wchar_t>(0xDC00 + (u & 0x3FF));
  return 2;
}

}  // namespace

std::size_t Writer::Convert(const char* s, std::size_t n, wchar_t* out) {
  std::size_t k = 0, i = 0;
  // The character begun before, completed (or broken off) by the first bytes.
  while (partial_len_ > 0 && i < n) {
    partial_[partial_len_++] = s[i++];
    char32_t u;
    int got = utf8::Decode(partial_, partial_len_, &u);
    if (got == 0 && partial_len_ < 4) continue;
    for (std::size_t j = 0; j < partial_len_;) {
      j += utf8::DecodeOrReplace(partial_ + j, partial_len_ - j, u);
      k += Put16(u, out + k);
    }
    partial_len_ = 0;
  }
  while (i < n) {
    char32_t u;
    int got = utf8::Decode(s + i, n - i, &u);
    if (got == 0) {
      // The bytes left only begin a character: kept for the next piece.
      while (i < n) partial_[partial_len_++] = s[i++];
      break;
    }
    if (got < 0) {  // a malformed byte: U+FFFD, as DecodeOrReplace takes it
      u = utf8::kReplacement;
      got = 1;
    }
    i += static_cast<std::size_t>(got);
    k += Put16(u, out + k);
  }
  return k;
}

std::size_t LineToUtf8(const wchar_t* line, std::size_t n, char* out) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char32_t u = line[i];
    if (u == u'\r' && i + 1 < n && line[i + 1] == u'\n') continue;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (line[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = utf8::kReplacement;
    }
    k += utf8::Encode(u, out + k);
  }
  return k;
}

}  // namespace wide
