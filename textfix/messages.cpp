#include "cp866.h"
#include "textfix.h"

namespace textfix {

namespace {

const char* const Msg[] = {
    "ОК"_866,
    "String processor. Give me file name as parameter",
    "File open error",
    "Can't read 2 string from this file",
    "Target string not reached",
};

const char* const Why[] = {
    nullptr,
    "expected a file name",
    "cannot be opened or written",
    "fewer than two lines",
    "target string not reached",
};
static_assert(sizeof Why == sizeof Msg);

}  // namespace

Settings SettingsOf(const Variant& v) {
  return {.Name = v.Name,
          .Synopsis = v.Synopsis,
          .Does = v.Does,
          .Input = "FILE holds the source line, then the target line.",
          .Result = v.Result,
          .TakesFile = true,
          .Msg = Msg,
          .MsgCount = sizeof Msg / sizeof Msg[0],
          .Why = Why,
          .StatusText = v.StatusText,
          .ErrorIn = ErrorForm::kWindow};
}

}  // namespace textfix
