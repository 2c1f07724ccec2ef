/*
 * Turns status codes into text from the settings' tables.
 */
#include "messages.h"

const char* MsgText(std::int16_t Code) {
  const Settings& s = ProgramSettings();
  if (Code < 0 || Code >= s.MsgCount) return "Unknown error";
  return s.Msg[Code];
}

const char* WhyText(std::int16_t Code) {
  const Settings& s = ProgramSettings();
  // With MsgCount 3, code 3 ends as "Unknown error".
  if (s.Why == nullptr || Code < 0 || Code >= s.MsgCount || s.Why[Code] == nullptr) return MsgText(Code);
  return s.Why[Code];
}
