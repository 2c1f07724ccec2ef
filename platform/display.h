// Who shows the direct console: the terminal, or a plain transcript.
//
// The choice is made once, at the first direct-console operation: the
// terminal when standard output is a terminal that terminfo can drive (TERM
// set, known, not "dumb", with cursor addressing), the transcript
// otherwise. On the terminal the screen model is shown on the alternate
// screen, only changed cells are sent, at most about 60 frames a second and
// at every wait; on a terminal smaller than 80 x 25 through a viewport that
// follows the cursor. The terminal itself (modes, signals, keys) belongs to
// the terminal module. At a normal end a last screen that holds text stays
// in the shell's screen as plain text; without an alternate screen it
// stays where it is, once.
#pragma once

#include <cstddef>

#include "screen.h"

namespace display {

// Decides on the first call; true when the terminal shows the model.
bool UseTerminal();
// True while the terminal shows the model.
bool Active();
// The model, with any output held back by Put written into it.
textscreen::Screen& Model();

// Output into the active window, as textscreen::Put. It is held back and
// written into the model in one batch when the model is next needed (a
// frame, Model()), so that what scrolls out before then costs little.
void Put(const char* text, std::size_t n);

// The model changed: sends a frame when one is due.
void Changed();
// Brings the terminal up to date now.
void Present();

// A hint on the bottom row, shown over the model's cells there while the
// keys come from the terminal, until the next key wait; nullptr takes it
// away. The last screen left at the end never holds it.
void Hint(const char* text);

// One key press, without echo; a key that sends several bytes is one
// press. Returns its code page 866 byte (0 for a key that has none, 27 for
// an escape sequence), or -1 at the end of input.
int ReadKey();
// A line typed at the terminal, echoed at the cursor; Enter ends it and
// is stored as "\n". Returns the bytes stored, 0 at the end of input.
int ReadLine(char* buf, int cap);

// Gives the terminal back as it was, then writes the last screen's text
// rows; without an alternate screen the last screen stays in place and the
// cursor goes below its text instead. Safe to call more than once.
void End();

}  // namespace display
