// How a program ends. Every way out runs the same short path: the text
// files still open are written out and closed, the terminal is given back,
// standard output is flushed, and the process exits with its status.
#pragma once

namespace process {

// Registers the path above with atexit, once; every platform module that
// holds state calls it before it holds any.
void EnsureCleanup();

// Ends the program with the status, through that path.
[[noreturn]] void Exit(int status);

}  // namespace process
