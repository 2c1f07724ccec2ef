/*
 * Measures how far one string is from another, by character shifts or by differing positions.
 * ShiftMeasure pairs equal bytes by rank and adds up the costs afterwards, while PlainShiftMeasure
 * marks characters as taken and records shifts as it scans. Either measure is 0 only for equal
 * strings.
 */
#include "reference/edit_measures.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace reference {

int ShiftMeasure(const std::string& s1, const std::string& s2) {
  const int l1 = static_cast<int>(s1.size()), l2 = static_cast<int>(s2.size());
  std::array<std::vector<int>, 256> where2;  // the positions of each byte in s2
  for (int j = 0; j < l2; j++) where2[static_cast<unsigned char>(s2[j])].push_back(j);
  std::array<std::size_t, 256> seen1{};  // occurrences of each byte met in s1 so far
  std::vector<bool> taken(static_cast<std::size_t>(l2), false);

  std::set<int> shifts;
  // l1 stands for "none": with no +1 shift the later comparison is false, and with no unpaired
  // character any +1 shift passes it.
  int unpaired = 0, first_unpaired = l1, first_plus_one = l1;
  for (int i = 0; i < l1; i++) {
    const std::vector<int>& at = where2[static_cast<unsigned char>(s1[i])];
    std::size_t rank = seen1[static_cast<unsigned char>(s1[i])]++;
    if (rank >= at.size()) {
      unpaired++;
      first_unpaired = std::min(first_unpaired, i);
      continue;
    }
    int j = at[rank];
    taken[static_cast<std::size_t>(j)] = true;
    if (j - i != 0) shifts.insert(j - i);
    if (j - i == 1) first_plus_one = std::min(first_plus_one, i);
  }
  int c = unpaired;
  for (int d : shifts)
    if (d != 1) c += std::abs(d);
  if (first_plus_one < first_unpaired) c += 1;
  for (int j = l1; j < l2; j++) c += taken[static_cast<std::size_t>(j)] ? 0 : 1;
  return c;
}

std::int16_t PlainShiftMeasure(const char* s1, const char* s2) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  std::int16_t l2 = static_cast<std::int16_t>(std::strlen(s2));
  std::vector<std::int16_t> Metka(static_cast<std::size_t>(l2) + 1, 0);  // s2's characters taken
  std::vector<std::int16_t> Sdvig(static_cast<std::size_t>(l1) + 1, 0);  // each character's shift
  std::uint8_t Yes;
  for (std::int16_t i = 0; i < l1; i++) {
    Yes = 0;
    for (std::int16_t j = 0; j < l2; j++) {
      if (Metka[j] != 0 || s2[j] != s1[i]) continue;
      Metka[j] = 1;
      Sdvig[i] = static_cast<std::int16_t>(j - i);
      // A shift already recorded is zeroed here and so costs nothing more. A 1 left by an unpaired
      // character counts as recorded too: in "xab" against "zzab", x records 1, and the +1 shifts
      // of a and b become 0, for a total of 1.
      for (std::int16_t k = 0; k < l1; k++)
        if (k != i && Sdvig[k] == Sdvig[i]) {
          Sdvig[i] = 0;
          break;
        }
      Yes = 1;
      break;
    }
    if (!Yes) Sdvig[i] = 1;
  }
  std::int16_t c = 0;
  for (std::int16_t i = 0; i < l1; i++) c = static_cast<std::int16_t>(c + std::abs(Sdvig[i]));
  for (std::int16_t j = l1; j < l2; j++)
    if (Metka[j] == 0) c++;
  return c;
}

int PositionMeasure(const std::string& s1, const std::string& s2) {
  const std::size_t l = std::min(s1.size(), s2.size());
  int c = 0;
  for (std::size_t i = 0; i < l; i++) c += s1[i] != s2[i];
  return c + static_cast<int>(std::max(s1.size(), s2.size()) - l);
}

}  // namespace reference
