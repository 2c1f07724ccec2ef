#include "cp866.h"
#include "wordlink.h"

namespace {

const char* const Msg[] = {
    "ОК"_866,
    "Linear cross-word. Give me file name as parameter",
    "File open error",
    "Can't read string from this file",
    "Too many words! Increase the value MAX_WORDS in program",
    "No memory",
};

}  // namespace

// The program never draws the frame, so it ends in the colours it found.
const Settings WordlinkSettings = {
    .Msg = Msg, .MsgCount = sizeof Msg / sizeof Msg[0], .ResetColours = false};
