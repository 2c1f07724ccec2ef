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
// Where a file TRANSCRIPT.waits exists, it holds byte offsets into the
// transcript, ascending, one a line: at each the floor stops and waits for
// a key on standard input, as a program waits at a prompt (a terminal is
// put into single-key mode for the run, as a program puts it).
//
//   bench_floor TRANSCRIPT [RESULT-BYTES RESULT-NAME]
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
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

// Copies from the open file to to until limit bytes have gone (all of it
// when limit is negative).
bool CopyUpTo(int from, int to, long long limit) {
  for (long long done = 0; limit < 0 || done < limit;) {
    std::size_t want = sizeof buf;
    if (limit >= 0 && static_cast<long long>(want) > limit - done) want = static_cast<std::size_t>(limit - done);
    ssize_t n = read(from, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (!Put(to, buf, static_cast<std::size_t>(n))) return false;
    done += n;
  }
  return true;
}

bool Copy(const char* from, int to) {
  int fd = open(from, O_RDONLY);
  if (fd < 0) return false;
  bool ok = CopyUpTo(fd, to, -1);
  return close(fd) == 0 && ok;
}

// The transcript to standard output, waiting for a key at each offset the
// waits file lists.
bool CopyWithWaits(const char* from, FILE* waits) {
  int fd = open(from, O_RDONLY);
  if (fd < 0) return false;
  termios saved{};
  bool terminal = tcgetattr(0, &saved) == 0;
  if (terminal) {
    termios keys = saved;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &keys);
  }
  bool ok = true;
  long long at = 0, next = 0;
  while (ok && std::fscanf(waits, "%lld", &next) == 1) {
    ok = CopyUpTo(fd, 1, next - at);
    at = next;
    char keys[64];  // a key, or a line typed at once
    while (ok && read(0, keys, sizeof keys) < 0 && errno == EINTR) {
    }
  }
  ok = ok && CopyUpTo(fd, 1, -1);
  if (terminal) tcsetattr(0, TCSANOW, &saved);
  return close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return 2;
  char name[4096];
  int len = std::snprintf(name, sizeof name, "%s.waits", argv[1]);
  if (len < 0 || len >= static_cast<int>(sizeof name)) return 1;
  if (FILE* waits = std::fopen(name, "r")) {
    bool ok = CopyWithWaits(argv[1], waits);
    std::fclose(waits);
    if (!ok) return 1;
  } else if (!Copy(argv[1], 1)) {
    return 1;
  }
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
