// The console frame of the programs that work on a text file: colours and
// the framed screen (a status bar on row 25 and a blue work area from
// (3, 3) to (78, 23)). These programs end through Error in its windowed
// form (error.h), inside the active window.
#pragma once

#include "error.h"

void TextColor(int Col, int Bk);
// Clears the screen, draws the status bar with the program's status text
// (settings.h) and leaves the work area, in yellow on blue, as the active
// window.
void Logo();
