// The trace of choosek for m 28, k 14 (about 40 million lines) written to
// /dev/null, against a plain recursive count that prints the same lines
// with the C library's printf. Prints both times and their ratio.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "combination.h"
#include "console_out.h"

namespace {

std::uint32_t Reference(std::int16_t k, std::int16_t m) {
  std::printf("\n %d %d", k, m);
  if (k == m) return 1;
  if (k < 2 && m == 1) return 1;
  if (k == 1) return static_cast<std::uint32_t>(m);
  std::uint32_t r = Reference(static_cast<std::int16_t>(k - 1), static_cast<std::int16_t>(m - 1));
  return r + Reference(k, static_cast<std::int16_t>(m - 1));
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
  const std::int16_t k = 14, m = 28;
  // Both write standard output, which goes to /dev/null for the runs; the
  // report goes to the original standard output.
  int report = ::dup(1);
  int null = ::open("/dev/null", O_WRONLY);
  if (report < 0 || null < 0 || ::dup2(null, 1) < 0) return 1;
  FILE* out = ::fdopen(report, "w");

  auto t0 = std::chrono::steady_clock::now();
  std::uint32_t want = Reference(k, m);
  std::fflush(stdout);
  double plain = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  std::uint64_t got = C(k, m);
  console_out::Flush();
  double ours = Seconds(t0);

  std::fprintf(out, "choosek m %d k %d: count %llu (reference %u)\n", m, k,
               static_cast<unsigned long long>(got), want);
  std::fprintf(out, "  reference printf recursion  %.3f s\n", plain);
  std::fprintf(out, "  choosek trace               %.3f s\n", ours);
  std::fprintf(out, "  ratio                       %.2fx (goal 1.20x)\n", ours / plain);
  return got == want ? 0 : 1;
}
