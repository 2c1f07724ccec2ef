// The join of wordlink2 over any list of words: the input's lines, each
// cut to what one ReadStr call returns (at most 127 characters), at most
// 49 of them. CrossPos of every word against the line built before it and
// of neighbouring words must lie in 0..strlen(s1) and agree with a plain
// model; StrLen must build the line the model builds, in which each line
// so far is a prefix of the next and ends with the word just laid on,
// and never write beyond Buf (AddressSanitizer sees it). With up to 8
// words, or so many that (Len - 1)! is 0 modulo 2^32, the order search
// Cross runs too, against the model of tests/reference: the order it ends
// with, every position's counter (how often it was swapped, and so the
// pass count), the line of its last pass and the first shortest order it
// keeps must be the model's.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "reference/crossword.h"
#include "wordlink.h"

using namespace wordlink;

namespace {

void CheckCrossPos(const char* s1, const char* s2) {
  std::int16_t p = CrossPos(s1, s2);
  FUZZ_CHECK(p >= 0 && static_cast<std::size_t>(p) <= std::strlen(s1));
  FUZZ_CHECK(static_cast<std::size_t>(p) == reference::CrossPos(s1, s2));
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

void CheckCross() {
  std::vector<std::string> words;
  for (std::int16_t k = 0; k < Len; k++) {
    words.emplace_back(s[k]);
    N[k] = static_cast<std::int16_t>(k + 1);
    A[k] = 1;
  }
  CrossLen = 32767;
  Cross();
  const reference::CrossRun run = reference::RunCross(Len);
  const std::vector<int> best = reference::Best(words, run);
  for (std::int16_t k = 0; k < Len; k++) {
    FUZZ_CHECK(N[k] == run.last[k]);
    FUZZ_CHECK(A[k] == run.counters[k]);
    FUZZ_CHECK(Cr[k] == best[k]);
  }
  FUZZ_CHECK(std::string(Buf) == reference::Join(words, run.orders.back()));
  FUZZ_CHECK(static_cast<std::size_t>(CrossLen) == reference::Join(words, best).size());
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
    std::size_t p = reference::CrossPos(line, w);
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

  if (Len <= 8 || reference::Passes(Len) == 1) CheckCross();
  return 0;
}
