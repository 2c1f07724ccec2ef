// The terminal, owned in one place: its modes, the signals that concern
// it, suspend and resume, the reading of its keys (a wait that a signal or
// a time limit ends), and the sequence that gives it back. What the bytes
// of a key mean is keys.h's; the character set text reaches it in is
// charset.h's. One implementation per system, in
// platform/<system>/terminal.cpp (a console without suspend or signals
// leaves those parts out).
//
// Two ways of holding it:
//   the takeover screen (display): Hold() saves the modes and switches to
//     single keys without echo until Release(); the display hands over the
//     bytes that leave its screen, which a fatal signal and a suspend send;
//   a key wait without it (standard input at a terminal): ReadKey() switches
//     to single keys for the read alone.
// Either way the modes are as before the run after every way out: normal
// end, a fatal signal (through process::AtSignal), and a suspend (Ctrl-Z
// gives the terminal back before the stop; the continue takes it again and
// asks for a redraw). A signal ignored at start is left ignored.
#pragma once

#include <cstddef>

namespace terminal {

// Standard input is a terminal.
bool InputIsTerminal();

// --- Takeover ------------------------------------------------------------
// Saves the modes and switches to single keys without echo, and to no
// discarding of output at a Ctrl-C (NOFLSH; a fatal signal discards the
// keys typed ahead itself, as the line discipline would). leave is sent
// whenever the terminal is given back without the display's help (a fatal
// signal, a suspend); it is copied. False when no terminal can be held.
bool Hold(const char* leave, std::size_t len);
// leave anew, for what the screen shows now (the line below its last
// drawn row, where there is no alternate screen); a fatal signal at any
// moment sends either the old bytes or the new ones whole.
void SetLeave(const char* leave, std::size_t len);
// The modes back as they were, once the terminal has had the time to read
// what was sent (a Ctrl-C meanwhile discards none of it). Until the next
// Hold a suspend only stops.
void Release();
// Writes the display's bytes to standard output whole. A suspend waits
// until they are out, and bytes formed for a screen that a suspend has
// given back meanwhile are dropped (the redraw replaces them), so no part
// of a frame lands on the shell's screen. A fatal signal during the write
// cancels the sequence it cut short before leaving.
void Send(const char* s, std::size_t n);
// True once after a resize or a continue: the display must draw its screen
// whole; *reenter is set when the screen was given back meanwhile and must
// be entered again first.
bool TakeRedraw(bool* reenter);
// The terminal's size now (80 x 25 when it cannot be asked).
void Size(int* rows, int* cols);

// --- Keys ------------------------------------------------------------------
constexpr int kEnd = -1;      // the end of input
constexpr int kRedraw = -2;   // only while held: redraw, then read again
constexpr int kTimeout = -3;  // no key began within the time given

// One whole key from standard input (keys::Decode): a character (UTF-8 or
// the locale's 8-bit charset) as its code page 866 byte, 0 when the page
// has none; an escape sequence (arrow, function key) or a lone Escape as
// 27. At a terminal not held, single keys without echo for this read
// alone. With timeout_ms (-1: no limit) kTimeout when no key began by then;
// nothing is read meanwhile.
int ReadKey(int timeout_ms = -1);
// Drops keys typed ahead at the terminal.
void DiscardKeys();
// Waits ms milliseconds. While the takeover screen holds the terminal and
// keys come from it, true when a key was pressed by the end of the wait.
// That key and every key typed from the first such wait until the next
// ReadKey are dropped, so none of them is taken for a later key wait.
bool Pause(int ms);

}  // namespace terminal
