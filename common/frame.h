// The console frame of the programs that work on a text file: colours,
// the framed screen (a status bar on row 25 and a blue work area from
// (3, 3) to (78, 23)), and the error exit inside the active window.
#pragma once

#include <cstdint>

#include "cause.h"

void TextColor(int Col, int Bk);
// Clears the screen, draws the status bar with the program's status text
// (settings.h) and leaves the work area, in yellow on blue, as the active
// window.
void Logo();
// Shows "\r\n Returned: <code>:\r\n <message>!\r\n Press ENTER..." in the
// active window, waits for a key, closes every open file, clears the whole
// screen (in light grey on black unless the program's settings say not to
// reset the colours) and ends the program with Code as its exit status,
// leaving the line on standard error that cause.h describes.
[[noreturn]] void Error(std::int16_t Code);
