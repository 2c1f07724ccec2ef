#include "settings.h"

#include "stdout_writer.h"

namespace {

Settings Own;

}  // namespace

void UseSettings(const Settings& s) {
  Own = s;
  if (Own.ResultOnStandardOutput) stdout_writer::OutputIsResult(Own.Name);
}

const Settings& ProgramSettings() { return Own; }
