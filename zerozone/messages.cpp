#include "zerozone.h"

namespace zerozone {

namespace {

const char* const Msg[] = {
    "OK",
    "Get me a filename as parameter",
    "Can't open this file",
    "Read error",
    "This file does not contain an integer matrix (number of rows,number of columns,items)",
    "Bad matrix size in this file",
    "Can't allocate a memory - decrease the value MAX_SIZE in the program",
};

const char* const Why[] = {
    nullptr,
    "expected one file name",
    "cannot be opened or written",
    "an item is missing or not a 16-bit number",
    "not an integer matrix",
    "bad matrix size (2 to 100 rows and columns)",
    "out of memory",
};
static_assert(sizeof Why == sizeof Msg);

}  // namespace

const Settings ZerozoneSettings = {
    .Name = "zerozone",
    .Synopsis = "zerozone FILE",
    .Does = "Counts the regions of zeros in the integer matrix in FILE.",
    .Input = "FILE holds decimal integers: the row count, the column count, the items.",
    .Result = "zerozone.txt in the current directory: the matrix and the count.",
    .TakesFile = true,
    .Msg = Msg,
    .MsgCount = sizeof Msg / sizeof Msg[0],
    .Why = Why,
    .ErrorIn = ErrorForm::kStandardOutput};

}  // namespace zerozone
