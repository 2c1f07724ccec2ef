// The text of a status code in the message table the program handed over
// (settings.h).
#pragma once

#include <cstdint>

#include "settings.h"

// The text for Code, or a short generic text for a code without an entry.
const char* MsgText(std::int16_t Code);
// The English description of Code's message, or the message itself where
// the program gives none.
const char* WhyText(std::int16_t Code);
