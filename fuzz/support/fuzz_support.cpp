#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "process.h"

// The process stand-in: nothing to register, and the exit thrown. Linked
// as an object, so the platform's own process module is never taken from
// its archive.
namespace process {

void AtExit(Stage, void (*)()) {}
void AtSignal(void (*)()) {}
void SayAtExit(const char*) {}
bool IgnoredAtStart(int) { return false; }

void Exit(int status) { throw fuzz::Exited{status}; }

}  // namespace process

namespace fuzz {

namespace {

char input_name[] = "/tmp/fuzz-input-XXXXXX";
int input_fd = -1;

void RemoveInput() { ::unlink(input_name); }

// Standard input and output on /dev/null: the key waits of Error end at
// once, the transcript the programs write is dropped, and the direct
// console never takes over a terminal. libFuzzer reports on standard error.
void QuietStdio() {
  int null = ::open("/dev/null", O_RDWR);
  if (null < 0) return;
  ::dup2(null, 0);
  ::dup2(null, 1);
  if (null > 1) ::close(null);
}

}  // namespace

const char* InputFile(const std::uint8_t* data, std::size_t size) {
  if (input_fd < 0) {
    input_fd = ::mkstemp(input_name);
    if (input_fd < 0) Fail("mkstemp of the scratch input file", __FILE__, __LINE__);
    std::atexit(RemoveInput);
  }
  if (::ftruncate(input_fd, 0) != 0) Fail("ftruncate", __FILE__, __LINE__);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(input_fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) Fail("pwrite", __FILE__, __LINE__);
    done += static_cast<std::size_t>(n);
  }
  return input_name;
}

std::string ReadFile(const char* name) {
  std::string bytes;
  int fd = ::open(name, O_RDONLY);
  if (fd < 0) return bytes;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\n%s:%d: property failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietStdio();
  return 0;
}
