// ReadStr on a text-mode file of any bytes, called until it gives NULL.
// Every line it returns is at most 127 characters without a CR or LF at
// its end; at the end of the data the buffer is left exactly as it was;
// and the pieces are exactly the file's text (CR bytes dropped, cut at a
// Ctrl-Z) read 127 characters or one line at a time.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "textfile.h"
#include "textline.h"

namespace {

// The line buffer the framed programs hand to ReadStr, on its own so that
// AddressSanitizer sees any write past its 128 bytes.
char Str[textline::kLineSize];

std::string TextOf(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size && data[i] != 0x1A; i++)
    if (data[i] != '\r') text.push_back(static_cast<char>(data[i]));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = TextOf(data, size);
  dos::FILE* f = dos::fopen(fuzz::InputFile(data, size), "rt");
  FUZZ_CHECK(f != nullptr);
  // What the buffer holds before the first read: left over from the input
  // before, as in a program that reads into the same buffer again.
  std::size_t pos = 0;
  for (;;) {
    char before[textline::kLineSize];
    std::memcpy(before, Str, sizeof Str);
    char* got = textline::ReadStr(f, Str);
    if (pos == text.size()) {
      // The data has ended: NULL, the buffer untouched, end of file set.
      FUZZ_CHECK(got == nullptr);
      FUZZ_CHECK(std::memcmp(before, Str, sizeof Str) == 0);
      FUZZ_CHECK(dos::feof(f));
      break;
    }
    FUZZ_CHECK(got == Str);
    // The piece: up to and including a line feed, at most 127 characters.
    std::size_t end = text.find('\n', pos);
    std::size_t n = end == std::string::npos ? text.size() - pos : end - pos + 1;
    if (n > textline::kLineSize - 1) n = textline::kLineSize - 1;
    std::string piece = text.substr(pos, n);
    pos += n;
    // The piece is stored with a NUL after it, and a line feed at its end
    // becomes a NUL too, unless a NUL in the piece ends the string
    // earlier; the bytes beyond keep what they held.
    std::string stored = piece + '\0';
    std::size_t len = piece.find('\0');
    if (len == std::string::npos) {
      len = n;
      if (piece.back() == '\n') stored[--len] = '\0';
    }
    FUZZ_CHECK(std::memcmp(Str, stored.data(), n + 1) == 0);
    FUZZ_CHECK(std::memcmp(Str + n + 1, before + n + 1, sizeof Str - n - 1) == 0);
    // So the line is at most 127 characters and ends in neither CR nor LF.
    FUZZ_CHECK(std::strlen(Str) == len && len <= textline::kLineSize - 1);
    FUZZ_CHECK(len == 0 || (Str[len - 1] != '\n' && Str[len - 1] != '\r'));
    // The end-of-file indicator: set exactly when this read ran into the
    // end of the data, which a piece ending in a line feed or of full
    // length does not.
    bool ran_out = pos == text.size() && piece.back() != '\n' && n < textline::kLineSize - 1;
    FUZZ_CHECK(static_cast<bool>(dos::feof(f)) == ran_out);
    FUZZ_CHECK(!dos::ferror(f));
  }
  FUZZ_CHECK(dos::fclose(f) == 0);
  return 0;
}
