#include "zerozone.h"

namespace {

const char* const Msg[] = {
    "OK",
    "Get me a filename as parameter",
    "Can't open this file",
    "Read error",
    "This file does not contain an integer matrix (number of rows,number of columns,items)",
    "Bad matrix size in this file",
    "Can't allocate a memory - decrease the value MAX_SIZE in the program",
};

}  // namespace

const Settings ZerozoneSettings = {.Msg = Msg, .MsgCount = sizeof Msg / sizeof Msg[0]};
