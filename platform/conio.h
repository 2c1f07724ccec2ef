// The direct console: output into the active window of the 80 x 25 text
// screen, key presses and a pause.
//
// Where it goes is the output module's choice, made at the first call
// (output.h). On a drawn terminal the screen model is shown there
// (display). Otherwise the output is a transcript: the bytes cprintf
// formats go to standard output, in order with standard-output text
// (unchanged into a file or a pipe, as glyphs at a terminal the display
// cannot drive); window, gotoxy, the colours, clrscr and keyhint produce
// nothing, and delay does not wait.
#pragma once

#include "stdstream.h"  // dos::Prompt

enum Colours {
  BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
  DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

void window(int left, int top, int right, int bottom);
void clrscr();
void gotoxy(int x, int y);
void textcolor(int colour);
void textbackground(int colour);
[[gnu::format(printf, 1, 2)]] int cprintf(const char* format, ...);
// Writes n bytes as cprintf writes its formatted text.
void cputn(const char* s, int n);
// A wait that goes on tells of its key on a drawn screen unless prompt
// says the screen shows the program's own prompt (dos::getkey).
int getch(dos::Prompt prompt = dos::Prompt::kNone);
// Waits ms milliseconds with the screen brought up to date. At a terminal
// whose keys come to the program, a key pressed during a pause drops the
// pauses for the rest of the run (the model is still drawn at every delay,
// and the terminal shows it at the frame rate and at every wait); keys
// typed from the first pause on are never taken for a later key wait.
void delay(unsigned ms);
// A hint about the keys on the bottom row of a drawn screen, over what the
// screen holds there, while keys come from the terminal: shown until the
// next key wait, or until a key drops the pauses; nullptr takes it away.
void keyhint(const char* text);
