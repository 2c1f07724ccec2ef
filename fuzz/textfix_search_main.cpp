// fuzz_textfix_search: textfix's search, which needs no bound.
#include "edits.h"
#include "textfix_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::CheckSearch(textfix::kTextfix, {false, "DEL %d", textfix::MAXLEN}, data, size);
}
