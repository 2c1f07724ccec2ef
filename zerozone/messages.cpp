#include "error.h"
#include "zerozone.h"

namespace zerozone {

namespace {

const Message Msg[] = {
    {"OK"},
    {"Get me a filename as parameter", "expected one file name"},
    {"Can't open this file", "cannot be opened or written"},
    {"Read error", "an item is missing or not a 16-bit number"},
    {"This file does not contain an integer matrix (number of rows,number of columns,items)",
     "not an integer matrix"},
    {"Bad matrix size in this file", "bad matrix size (2 to 100 rows and columns)"},
    {"Can't allocate a memory - decrease the value MAX_SIZE in the program", "out of memory"},
};

}  // namespace

const Settings ZerozoneSettings = {
    .Name = "zerozone",
    .Synopsis = "zerozone FILE",
    .Does = "Counts the regions of zeros in the integer matrix in FILE.",
    .Input = "FILE holds decimal integers: the row count, the column count, the items.",
    .Result = "zerozone.txt in the current directory: the matrix and the count.",
    .TakesFile = true,
    .Msg = Msg,
    .ErrorIn = ErrorForm::kStandardOutput,
    .UnknownTextError = UnknownTextUsage};

}  // namespace zerozone
