#include "messages.h"

#include <iterator>

namespace {

// Code's entry, or null for a code without one.
const Message* Entry(std::int16_t Code) {
  std::span<const Message> Msg = ProgramSettings().Msg;
  return Code >= 0 && Code < std::ssize(Msg) ? &Msg[Code] : nullptr;
}

}  // namespace

const char* MsgText(std::int16_t Code) {
  const Message* m = Entry(Code);
  return m != nullptr ? m->Text : "Unknown error";
}

const char* WhyText(std::int16_t Code) {
  const Message* m = Entry(Code);
  return m != nullptr && m->Why != nullptr ? m->Why : MsgText(Code);
}
