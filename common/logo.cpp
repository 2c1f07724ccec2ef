#include "conio.h"
#include "frame.h"

void Logo() {
  clrscr();
  gotoxy(1, 25);
  TextColor(BLACK, LIGHTGRAY);
  // 79 columns: writing the 80th cell of the bottom row would scroll the screen.
  cprintf("%79s\r", StatusText);
  window(3, 3, 78, 23);
  TextColor(YELLOW, BLUE);
  clrscr();
}
