// Each program's message table, indexed by status code. Every program
// defines these two under these names, in its own directory; entry 0 is
// the success text.
#pragma once

#include <cstdint>

#include "cp866.h"  // the tables hold code page 866 texts

extern const char* const Msg[];
extern const std::int16_t MsgCount;

// The text for Code, or a short generic text for a code without an entry.
const char* MsgText(std::int16_t Code);
