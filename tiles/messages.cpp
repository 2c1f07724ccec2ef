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

const char PauseHint[] = "Any key drops the pauses: the same search, at full speed";

const Settings TilesSettings = {.Msg = Msg, .MsgCount = sizeof Msg / sizeof Msg[0]};
