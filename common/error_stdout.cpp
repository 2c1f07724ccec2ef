// Error in its standard-output form, for the matrix programs (intmatrix.h).
#include "cause.h"
#include "intmatrix.h"
#include "messages.h"
#include "process.h"
#include "stdstream.h"

void Error(std::int16_t Code) {
  Complain(Code);
  dos::printf("\n %s!\n Press a key...", MsgText(Code));
  dos::fflush_stdin();
  dos::waitchar();
  process::Exit(Code);
}
