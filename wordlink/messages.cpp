#include "cp866.h"
#include "frame.h"

const char* const Msg[] = {
    "ОК"_866,
    "Linear cross-word. Give me file name as parameter",
    "File open error",
    "Can't read string from this file",
    "Too many words! Increase the value MAX_WORDS in program",
    "No memory",
};
const std::int16_t MsgCount = sizeof Msg / sizeof Msg[0];

// The program never draws the frame, so it ends in the colours it found.
const bool ResetColours = false;
