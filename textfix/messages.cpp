#include "cp866.h"
#include "frame.h"

const char* const Msg[] = {
    "ОК"_866,
    "String processor. Give me file name as parameter",
    "File open error",
    "Can't read 2 string from this file",
    "Target string not reached",
};
const std::int16_t MsgCount = sizeof Msg / sizeof Msg[0];

const bool ResetColours = true;
