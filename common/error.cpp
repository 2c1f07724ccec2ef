#include "error.h"

#include "conio.h"
#include "frame.h"
#include "messages.h"
#include "process.h"
#include "settings.h"
#include "stdstream.h"
#include "textfile.h"

namespace {

[[noreturn]] void OnStandardOutput(std::int16_t Code) {
  dos::printf("\n %s!\n Press a key...", MsgText(Code));
  dos::fflush_stdin();
  dos::waitchar();
  process::Exit(Code);
}

[[noreturn]] void InWindow(std::int16_t Code) {
  cprintf("\r\n Returned: %d:\r\n %s!\r\n Press ENTER...", Code, MsgText(Code));
  dos::fflush_stdin();
  getch(dos::Prompt::kShown);  // any key goes on, Enter among them
  dos::fcloseall();
  window(1, 1, 80, 25);
  if (ProgramSettings().ResetColours) TextColor(LIGHTGRAY, BLACK);
  clrscr();
  process::Exit(Code);
}

}  // namespace

void Error(std::int16_t Code) {
  Complain(Code);
  if (ProgramSettings().ErrorIn == ErrorForm::kWindow) InWindow(Code);
  OnStandardOutput(Code);
}

void UnknownTextUsage() {
  Explain(1, UnknownText());
  Error(1);
}
