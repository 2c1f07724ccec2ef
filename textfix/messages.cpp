#include "cp866.h"
#include "error.h"
#include "textfix.h"

namespace textfix {

namespace {

const Message Msg[] = {
    {"ОК"_866},
    {"String processor. Give me file name as parameter", "expected a file name"},
    {"File open error", "cannot be opened or written"},
    {"Can't read 2 string from this file", "fewer than two lines"},
    {"Target string not reached", "target string not reached"},
};

}  // namespace

Settings SettingsOf(const Variant& v) {
  Settings s = v.Own;
  s.Input = "FILE holds the source line, then the target line.";
  s.TakesFile = true;
  s.Msg = Msg;
  s.ErrorIn = ErrorForm::kWindow;
  s.UnknownTextError = UnknownTextUsage;
  return s;
}

}  // namespace textfix
