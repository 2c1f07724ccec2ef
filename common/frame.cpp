#include "frame.h"

#include "conio.h"
#include "settings.h"

void TextColor(int Col, int Bk) {
  textcolor(Col);
  textbackground(Bk);
}

void Logo() {
  clrscr();
  gotoxy(1, 25);
  TextColor(BLACK, LIGHTGRAY);
  // 79 columns: writing the 80th cell of the bottom row would scroll the screen.
  cprintf("%79s\r", ProgramSettings().StatusText);
  window(3, 3, 78, 23);
  TextColor(YELLOW, BLUE);
  clrscr();
}
