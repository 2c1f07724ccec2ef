// textfix2: the shift measure (shift.cpp), a bound on the edit passes,
// and a chosen DEL written with three trailing blanks.
#include "cp866.h"
#include "processor.h"

const char ProgramName[] = "textfix2";
const char Synopsis[] = "textfix2 FILE";
const char Does[] = "Turns line 1 of FILE into line 2 by single-character edits (shift measure).";
const char Result[] = "txtfix.txt in the current directory: the edit script.";
const char StatusText[] = "String Processor. Needs DOS mode with cyrillic symbols for normal working";
const char* const ResultName = "txtfix.txt";
const char* const ClosingLine = "\r\n Результаты в файле txtfix.txt!"_866;
const char* const DelFormat = "DEL %d   ";
// The shift measure can leave no improving edit, and repeating the last
// one can cycle: the bound ends such a search.
const bool PassLimit = true;
