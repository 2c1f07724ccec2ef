// fuzz_textfix2_search: textfix2's search, with the pass limit and a chosen
// DEL written with three trailing blanks.
#include "edits.h"
#include "textfix_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::CheckSearch(textfix::kTextfix2, {true, "DEL %d   ", textfix::MAXLEN}, data, size);
}
