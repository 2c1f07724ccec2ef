// The greedy edit-script processor shared by textfix2 and textfix. Where
// the two differ it asks the variant it is handed (textfix.h).
#pragma once

#include "textfix.h"

namespace textfix {

// Turns the working source s1 towards the target s2, one edit a pass,
// showing the trials that improve and writing the edit script to the
// variant's ResultName. s1 needs room for STRSIZE characters; on return it
// holds the working source as the search left it, which differs from s2
// when the search gave up. A result file that cannot be opened or written
// completely ends the program with status 2.
void Processor(const Variant& v, char* s1, const char* s2);

}  // namespace textfix
