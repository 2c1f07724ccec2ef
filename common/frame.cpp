#include "frame.h"

#include "conio.h"
#include "process.h"
#include "stdstream.h"
#include "textfile.h"

void TextColor(int Col, int Bk) {
  textcolor(Col);
  textbackground(Bk);
}

void Error(std::int16_t Code) {
  cprintf("\r\n Returned: %d:\r\n %s!\r\n Press ENTER...", Code, MsgText(Code));
  dos::fflush_stdin();
  getch();
  dos::fcloseall();
  window(1, 1, 80, 25);
  if (ResetColours) TextColor(LIGHTGRAY, BLACK);
  clrscr();
  process::Exit(Code);
}
