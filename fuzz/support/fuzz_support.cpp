#include "fuzz_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "process.h"

namespace fuzz {

namespace {

char input_name[4096];
int input_fd = -1;

void RemoveInput() { ::unlink(input_name); }

// The fuzz support's own failure, told apart from a finding: a line that
// names it and its cause, and an end that neither libFuzzer's exit
// handler nor an abort turns into a crash with a kept input.
[[noreturn]] void SupportFailed(const char* what, int err) {
  std::fprintf(stderr, "\nfuzz support: %s %s: %s\n", what, input_name, std::strerror(err));
  if (input_fd >= 0) RemoveInput();
  std::_Exit(kSupportFailed);
}

void MakeInput() {
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') dir = "/tmp";
  int n = std::snprintf(input_name, sizeof input_name, "%s/fuzz-input-XXXXXX", dir);
  if (n < 0 || n >= static_cast<int>(sizeof input_name)) SupportFailed("cannot name the scratch file", ENAMETOOLONG);
  input_fd = ::mkstemp(input_name);
  if (input_fd < 0) SupportFailed("cannot make the scratch file", errno);
  std::atexit(RemoveInput);
}

[[noreturn]] void Throw(int status) { throw Exited{status}; }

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
  if (input_fd < 0) MakeInput();
  if (::ftruncate(input_fd, 0) != 0) SupportFailed("cannot empty the scratch file", errno);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(input_fd, data + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) SupportFailed("cannot write the scratch file", n < 0 ? errno : EIO);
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
  process::HandExitTo(fuzz::Throw);
  fuzz::QuietStdio();
  return 0;
}
