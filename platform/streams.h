// The standard streams' raw reads and writes: the one place that touches
// them. Everything above (stdstream, stdout_writer, the exit path's line)
// forms its bytes and hands them here. One implementation per system, in
// platform/<system>/streams.cpp.
#pragma once

#include <cstddef>

namespace streams {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kError = 2;

// The stream (kInput, kOutput or kError) is a terminal: a console that
// shows what is written and whose keys the program reads.
bool IsTerminal(int stream);

// One read of standard input into buf[0..n): at a terminal in its normal
// mode, one line as the terminal's line discipline gives it (edited,
// echoed, with its line end). The bytes read; 0 at the end of input; -1
// with errno set on a failure. A signal meanwhile does not end it, nor
// does a stream left non-blocking: its "try again" waits for the bytes.
long Read(void* buf, std::size_t n);

// One write of s[0..n), n > 0, to kOutput or kError: the bytes taken, 0
// when the stream took none, or -1 with errno set. A signal meanwhile
// does not end it, nor does a stream left non-blocking: its "try again"
// waits until the stream takes bytes.
long Write(int stream, const void* s, std::size_t n);

}  // namespace streams
