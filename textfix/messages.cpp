#include "cp866.h"
#include "processor.h"

namespace {

const char* const Msg[] = {
    "ОК"_866,
    "String processor. Give me file name as parameter",
    "File open error",
    "Can't read 2 string from this file",
    "Target string not reached",
};

}  // namespace

const Settings TextfixSettings = {
    .Msg = Msg, .MsgCount = sizeof Msg / sizeof Msg[0], .StatusText = StatusText};
