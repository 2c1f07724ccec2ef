#include "messages.h"

const char* MsgText(std::int16_t Code) {
  if (Code < 0 || Code >= MsgCount) return "Unknown error";
  return Msg[Code];
}
