// A program's result file, opened in one call and finished in one. The
// result is there only once all of it has reached the file, so the finish
// decides from the close, which fails where any write before it failed:
// a result file that cannot be opened or finished ends the program through
// Error(2), its line on standard error naming the file and the system's
// reason (cause.h). Until then later failures concern the file they did
// before, the input file.
#pragma once

#include "textfile.h"

// Name opened for writing as text ("wt"); never null.
dos::FILE* OpenResult(const char* Name);
// Closes f, the result file Name; returns only when all of it was written.
void FinishResult(dos::FILE* f, const char* Name);
