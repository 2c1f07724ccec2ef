// The screen model drawn on a terminal. Whether a run draws at all is the
// output module's choice; the terminal itself (modes, signals, keys)
// belongs to the terminal module.
//
// The model is shown on the alternate screen; a frame sends only the cells
// that changed, and goes out when one is due (a frame period after the
// last) or at every wait. On a terminal smaller than 80 x 25 it is seen
// through a viewport that follows the cursor (viewport.h). At a normal end
// a last screen that holds text stays in the shell's screen as plain text;
// without an alternate screen it stays where it is, once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen.h"

namespace display {

// Takes the console over where the system's surface can draw on it
// (surface.h: a terminal that terminfo can drive, TERM set, known, not
// "dumb", with cursor addressing; a Windows console); false leaves it
// untouched.
bool Start();

// The model, with any output held back by Put written into it.
textscreen::Screen& Model();

// Output into the active window, as textscreen::Put. It is held back and
// written into the model in one batch when the model is next needed (a
// frame, Model()), so that what scrolls out before then costs little.
void Put(const char* text, std::size_t n);
// Clears the active window, as textscreen::Clear; output held back for it
// is dropped unwritten.
void Clear();

// The model changed: sends a frame when one is due, at most one a frame
// period (about 16 ms) however often the model changes. The last frame
// before a wait or the end is Present's. Inline: a program may call it
// millions of times a second, and most calls only count.
inline void Changed();
// Brings the terminal up to date now; after a resize or a continue it is
// drawn whole.
void Present();

// A hint on the bottom row, shown over the model's cells there while the
// keys come from the terminal: one given before a key wait goes at the
// wait, one given during a wait goes at its key (dos::getkey); nullptr
// takes it away. The last screen left at the end never holds it.
void Hint(const char* text);

// Gives the terminal back as it was, then writes the last screen's text
// rows; without an alternate screen the last screen stays in place and the
// cursor goes below its text instead. True when the terminal's cursor is
// left at the start of an empty line. Safe to call more than once.
bool End();

namespace detail {

// The changes still to come before the clock is read again (Changed).
extern std::int64_t changes_left;
void ReadClock();

}  // namespace detail

inline void Changed() {
  if (--detail::changes_left <= 0) detail::ReadClock();
}

}  // namespace display
