// The join of wordlink2 over any list of words: the input's lines, each
// cut to what one ReadStr call returns (at most 127 characters), at most
// 49 of them. CrossPos of every word against the line built before it and
// of neighbouring words must lie in 0..strlen(s1) and agree with a plain
// model; StrLen must build the line the model builds, in which each line
// so far is a prefix of the next and ends with the word just laid on,
// and never write beyond Buf (AddressSanitizer sees it).
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "wordlink.h"

namespace {

// The characters of s1 that stay in front of s2: the last occurrence of
// the first character of s2 counts when the rest of s1 from there is a
// prefix of s2, else nothing overlaps.
std::size_t ModelCrossPos(const std::string& s1, const std::string& s2) {
  if (s2.empty()) return s1.size();
  std::size_t p = s1.rfind(s2[0]);
  if (p == std::string::npos) return s1.size();
  std::size_t tail = s1.size() - p;
  return tail <= s2.size() && s1.compare(p, tail, s2, 0, tail) == 0 ? p : s1.size();
}

void CheckCrossPos(const char* s1, const char* s2) {
  std::int16_t p = CrossPos(s1, s2);
  FUZZ_CHECK(p >= 0 && static_cast<std::size_t>(p) <= std::strlen(s1));
  FUZZ_CHECK(static_cast<std::size_t>(p) == ModelCrossPos(s1, s2));
}

// Words as main reads them: one a line, a line longer than a row goes on
// in the next word, the last line need not end.
void ReadWords(const std::uint8_t* data, std::size_t size) {
  std::memset(s, 0, sizeof s);
  Len = 0;
  std::size_t i = 0;
  do {
    std::size_t n = 0;
    while (i < size && n < kWordSize - 1) {
      char c = static_cast<char>(data[i++]);
      if (c == '\n') break;
      s[Len][n++] = c;
    }
    Len++;
  } while (i < size && Len < MAX_WORDS - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadWords(data, size);
  for (std::int16_t k = 0; k < Len; k++) {
    N[k] = static_cast<std::int16_t>(k + 1);
    if (k > 0) CheckCrossPos(s[k - 1], s[k]);
  }

  std::int16_t got = StrLen(N);
  // The same join, step by step, in the model.
  std::string line = s[0];
  std::size_t total = line.size();
  for (std::int16_t k = 1; k < Len; k++) {
    std::string w = s[k];
    std::size_t p = ModelCrossPos(line, w);
    std::string next = line.substr(0, p) + w;
    FUZZ_CHECK(next.compare(0, line.size(), line) == 0);
    FUZZ_CHECK(next.size() >= w.size() && next.compare(next.size() - w.size(), w.size(), w) == 0);
    line = next;
    total += w.size();
  }
  FUZZ_CHECK(got >= 0 && static_cast<std::size_t>(got) == std::strlen(Buf));
  FUZZ_CHECK(std::string(Buf) == line);
  FUZZ_CHECK(line.size() <= total && line.size() < kBufSize);

  // CrossPos against the whole joined line, as the next word would meet it.
  for (std::int16_t k = 0; k < Len; k++) CheckCrossPos(Buf, s[k]);
  return 0;
}
