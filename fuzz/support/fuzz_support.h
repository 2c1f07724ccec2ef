// What every fuzz target needs: the program's exit turned into an
// exception the target catches, quiet standard streams, the fuzz input as
// a file the text-mode layer can open, and a check that stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The fuzz targets hand the program's exit to one that throws this in
// place of ending the process (process::HandExitTo). Error shows its
// message, waits for a key (standard input is /dev/null, so the wait ends
// at once) and calls process::Exit last, so catching Exited is seeing the
// program end with that status, and the next input can run in the same
// process.
struct Exited {
  int status;
};

// The status a target ends with when the fuzz support itself fails (the
// scratch file cannot be made or written, a full disk say): no finding,
// and so no input is kept. It ends with one line on standard error that
// begins "fuzz support: ".
constexpr int kSupportFailed = 75;

// Writes data to this process's scratch file (emptied first), made in the
// directory TMPDIR names (/tmp without it), and returns its name, for
// dos::fopen.
const char* InputFile(const std::uint8_t* data, std::size_t size);

// The whole content of a file, or "" when it cannot be read.
std::string ReadFile(const char* name);

// A property of the code under test failed: the run stops as a crash,
// and libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace fuzz

// A property of the code under test: when it does not hold, the run stops
// with a report and libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(cond) \
  ((cond) ? static_cast<void>(0) : ::fuzz::Fail(#cond, __FILE__, __LINE__))
