// A direct console that shows nothing: every output call does nothing and
// a key wait ends at once, as at the end of input. Linked as an object, so
// the platform's own console is never taken from its archive, and the
// program libraries run unchanged without the cost of their display.
#include "conio.h"

void window(int, int, int, int) {}
void clrscr() {}
void gotoxy(int, int) {}
void textcolor(int) {}
void textbackground(int) {}
int cprintf(const char*, ...) { return 0; }
void cputn(const char*, int) {}
int getch() { return -1; }
void delay(unsigned) {}
