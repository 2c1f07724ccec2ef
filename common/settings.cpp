/*
 * Holds one copy of the settings; the strings stay the caller's.
 */
#include "settings.h"

namespace {

Settings Own;

}  // namespace

void UseSettings(const Settings& s) { Own = s; }

const Settings& ProgramSettings() { return Own; }
