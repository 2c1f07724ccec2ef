// The string transformers' two fuzz checks, each on the variant its target
// hands over as a value (textfix/variants.cpp), as the programs' mains do:
// one target for each check and variant, whose entry is a *_main.cpp here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reference/edit_search.h"
#include "textfix.h"

namespace fuzz {

// The model a variant's strcomp is held to (tests/reference/edit_measures.h).
enum class Measure { kShift, kPosition };

// measure_fuzz.cpp: the character edits, and v's strcomp against model.
int CheckMeasure(const textfix::Variant& v, Measure model, const std::uint8_t* data, std::size_t size);

// search_fuzz.cpp: program's whole edit search against the model of the
// search with variant's settings.
int CheckSearch(const textfix::Variant& program, const reference::Variant& variant, const std::uint8_t* data,
                std::size_t size);

}  // namespace fuzz
