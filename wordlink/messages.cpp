#include "cp866.h"
#include "error.h"
#include "wordlink.h"

namespace wordlink {

namespace {

const Message Msg[] = {
    {"ОК"_866},
    {"Linear cross-word. Give me file name as parameter", "expected a file name"},
    {"File open error", "cannot be opened or written"},
    {"Can't read string from this file", "cannot be read"},
    {"Too many words! Increase the value MAX_WORDS in program", "more than 49 words"},
    {"No memory", "out of memory"},
};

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
    .ErrorIn = ErrorForm::kWindow,
    .ResetColours = false,
    .UnknownTextError = UnknownTextUsage};

}  // namespace wordlink
