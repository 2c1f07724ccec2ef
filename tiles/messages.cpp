#include "game.h"

namespace {

const char* const Msg[] = {
    "OK",
    "Get me a filename as parameter",
    "Can't open this file",
    "Read error",
    "This file does not contain a game matrix",
    "Bad matrix size in this file",
    "There is no solution for this search deep; Increase SIZE in program!",
};

}  // namespace

const Settings TilesSettings = {.Msg = Msg, .MsgCount = sizeof Msg / sizeof Msg[0]};
