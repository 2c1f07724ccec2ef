#include "cp866.h"
#include "wordlink.h"

namespace wordlink {

namespace {

const char* const Msg[] = {
    "ОК"_866,
    "Linear cross-word. Give me file name as parameter",
    "File open error",
    "Can't read string from this file",
    "Too many words! Increase the value MAX_WORDS in program",
    "No memory",
};

const char* const Why[] = {
    nullptr,
    "expected a file name",
    "cannot be opened or written",
    "cannot be read",
    "more than 49 words",
    "out of memory",
};
static_assert(sizeof Why == sizeof Msg);

}  // namespace

// The program never draws the frame, so it ends in the colours it found.
const Settings WordlinkSettings = {
    .Name = "wordlink2",
    .Synopsis = "wordlink2 FILE",
    .Does = "Lays the words of FILE over each other in many orders; keeps the shortest line.",
    .Input = "FILE holds one word per line, at most 49 words.",
    .Result = "wordlink.txt in the current directory: the shortest joined line.",
    .TakesFile = true,
    .Msg = Msg,
    .MsgCount = sizeof Msg / sizeof Msg[0],
    .Why = Why,
    .ErrorIn = ErrorForm::kWindow,
    .ResetColours = false};

}  // namespace wordlink
