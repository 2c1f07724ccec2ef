// textfix: the position measure (position.cpp), under which every edit
// pass improves, so the search needs no bound.
#include "cp866.h"
#include "processor.h"

const char ProgramName[] = "textfix";
const char Synopsis[] = "textfix FILE";
const char Does[] = "Turns line 1 of FILE into line 2 by single-character edits (position measure).";
const char Result[] = "textfix.txt in the current directory: the edit script.";
const char StatusText[] = "String Processor. Needs DOS mode for normal working";
const char* const ResultName = "textfix.txt";
const char* const ClosingLine = "\r\n Результаты в файле textfix.txt!"_866;
const char* const DelFormat = "DEL %d";
const bool PassLimit = false;
