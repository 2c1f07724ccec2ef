// What the Windows console's two owners share: the terminal module
// (terminal.cpp: input modes, keys, the ways out) and the display
// (display.cpp: the screen buffer drawn). Inside platform/windows/ only.
#pragma once

#include <windows.h>

namespace console {

// Standard input and standard output, each a console or not, asked once.
HANDLE Input();
HANDLE Output();
bool InputIsConsole();
bool OutputIsConsole();

// The display's own screen buffer is active from now on, over the user's
// (the standard output's buffer): every way out, a fatal event too, makes
// the user's active again. Gave: it has been given back.
void Took(HANDLE user);
void Gave();

}  // namespace console
