// The floor of every benchmark: a process that computes nothing and only
// writes what a program run writes. As cat does, it copies the file named
// first to standard output, a 64 KiB buffer at a time (one write for the
// transcript of a small run), and, given two more names, the bytes of the
// second file into a new file by the third name, as the run's result file.
// The result reaches its name the way a program's does, whole or not at
// all: written beside it under a temporary name, flushed to disk, renamed
// over it. The flush is the cost of keeping the older result safe, not of
// any computing, so it belongs to the floor.
//
//   bench_floor TRANSCRIPT [RESULT-BYTES RESULT-NAME]
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

char buf[1 << 16];

bool Put(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Copy(const char* from, int to) {
  int fd = open(from, O_RDONLY);
  if (fd < 0) return false;
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (!Put(to, buf, static_cast<std::size_t>(n))) return false;
  }
  return close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return 2;
  if (!Copy(argv[1], 1)) return 1;
  if (argc == 4) {
    // Plain C only, here and above: a C++ library loaded at start would
    // cost the floor more than many a run computes.
    char temp[4096];
    int n = std::snprintf(temp, sizeof temp, "%s.floor", argv[3]);
    if (n < 0 || n >= static_cast<int>(sizeof temp)) return 1;
    int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !Copy(argv[2], fd) || fsync(fd) != 0 || close(fd) != 0) return 1;
    if (std::rename(temp, argv[3]) != 0) return 1;
  }
  return 0;
}
