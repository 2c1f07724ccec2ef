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

// The display's buffer and the window it has fitted it to: a window that
// has changed since (a resize that changed only the window, which the
// console reports with no event) asks for a redraw.
void Fitted(HANDLE screen, const SMALL_RECT& window);
bool WindowChanged();

}  // namespace console
