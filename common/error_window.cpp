// Error in its windowed form, for the framed programs (frame.h).
#include "cause.h"
#include "conio.h"
#include "frame.h"
#include "messages.h"
#include "process.h"
#include "settings.h"
#include "stdstream.h"
#include "textfile.h"

void Error(std::int16_t Code) {
  Complain(Code);
  cprintf("\r\n Returned: %d:\r\n %s!\r\n Press ENTER...", Code, MsgText(Code));
  dos::fflush_stdin();
  getch();
  dos::fcloseall();
  window(1, 1, 80, 25);
  if (ProgramSettings().ResetColours) TextColor(LIGHTGRAY, BLACK);
  clrscr();
  process::Exit(Code);
}
