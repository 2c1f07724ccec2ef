// samesum: the two-digit numbers whose multiples by 2 to 9 all have the
// same digit sum, each listed with its multiples.
#include <cstdint>

#include "digitsum.h"
#include "settings.h"
#include "stdstream.h"
#include "usage.h"

namespace samesum {
namespace {

const Settings SamesumSettings = {
    .Name = "samesum",
    .Synopsis = "samesum",
    .Does = "Lists the two-digit numbers whose multiples by 2 to 9 all have one digit sum.",
    .ResultOnStandardOutput = true};

}  // namespace
}  // namespace samesum

int main(int argc, char* argv[]) {
  using namespace samesum;
  UseSettings(SamesumSettings);
  if (Answered(argc, argv)) return 0;
  for (std::int16_t i = 10; i <= 99; ++i) {
    std::int16_t s = sum(static_cast<std::int16_t>(2 * i));
    std::int16_t j = 3;
    while (j <= 9 && sum(static_cast<std::int16_t>(i * j)) == s) ++j;
    if (j <= 9) continue;  // a multiplier broke the run: the later ones are not tried
    dos::printf("\n %2d\t(", i);
    for (std::int16_t k = 2; k <= 9; ++k) dos::printf("%d ", i * k);
    dos::printf(")");
  }
  return 0;
}
