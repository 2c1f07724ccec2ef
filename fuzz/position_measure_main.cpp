// fuzz_position_measure: the edits and textfix's position measure.
#include "textfix_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::CheckMeasure(textfix::kTextfix, fuzz::Measure::kPosition, data, size);
}
