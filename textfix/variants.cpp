// The two variants side by side.
#include "cp866.h"
#include "edits.h"
#include "textfix.h"

namespace textfix {

// The shift measure, a bound on the edit passes, and a chosen DEL written
// with three trailing blanks. The shift measure can leave no improving
// edit, and repeating the last one can cycle: the bound ends such a search.
const Variant kTextfix2 = {
    .Own = {.Name = "textfix2",
            .Synopsis = "textfix2 FILE",
            .Does = "Turns line 1 of FILE into line 2 by single-character edits (shift measure).",
            .Result = "txtfix.txt in the current directory: the edit script.",
            .StatusText = "String Processor. Needs DOS mode with cyrillic symbols for normal working"},
    .strcomp = shift::strcomp,
    .TrialMeasures = shift::TrialMeasures,
    .ResultName = "txtfix.txt",
    .ClosingLine = "\r\n Результаты в файле txtfix.txt!"_866,
    .DelFormat = "DEL %d   ",
    .PassLimit = true,
};

// The position measure, under which every edit pass improves, so the
// search needs no bound.
const Variant kTextfix = {
    .Own = {.Name = "textfix",
            .Synopsis = "textfix FILE",
            .Does = "Turns line 1 of FILE into line 2 by single-character edits (position measure).",
            .Result = "textfix.txt in the current directory: the edit script.",
            .StatusText = "String Processor. Needs DOS mode for normal working"},
    .strcomp = position::strcomp,
    .TrialMeasures = position::TrialMeasures,
    .ResultName = "textfix.txt",
    .ClosingLine = "\r\n Результаты в файле textfix.txt!"_866,
    .DelFormat = "DEL %d",
    .PassLimit = false,
};

}  // namespace textfix
