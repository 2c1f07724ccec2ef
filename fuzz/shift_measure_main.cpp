// fuzz_shift_measure: the edits and textfix2's shift measure.
#include "textfix_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::CheckMeasure(textfix::kTextfix2, fuzz::Measure::kShift, data, size);
}
