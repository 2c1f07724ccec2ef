// The character edits and the measure of one string transformer, on any
// strings up to the longest a trial copy can hold (STRSIZE - 1), for the
// variant a target hands over: textfix2's shift measure
// (shift_measure_main.cpp) and textfix's position measure
// (position_measure_main.cpp), each the variant's own strcomp.
//   delchar and inschar do what a string model does, in buffers of exactly
//   the string's size (one more for inschar), so any write past them is
//   one AddressSanitizer sees;
//   both measures are never negative, are 0 exactly for equal strings,
//   change neither string and agree with the models of tests/reference,
//   which count them another way;
//   the position measure is the count of differing positions plus the
//   length difference, and a CHN to the target's character at a
//   differing position lowers it by exactly 1, which the search counts on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "edits.h"
#include "fuzz_support.h"
#include "reference/edit_measures.h"
#include "textfix.h"
#include "textfix_fuzz.h"

namespace {

using textfix::delchar;
using textfix::inschar;
using textfix::STRSIZE;

using fuzz::Measure;

// An exact-size copy of the string, with room for extra more characters.
std::unique_ptr<char[]> Copy(const std::string& s, std::size_t extra = 0) {
  auto p = std::make_unique<char[]>(s.size() + 1 + extra);
  std::memcpy(p.get(), s.c_str(), s.size() + 1);
  return p;
}

std::int16_t Measured(const textfix::Variant& v, Measure model, const std::string& s1, const std::string& s2) {
  auto a = Copy(s1), b = Copy(s2);
  std::int16_t c = v.strcomp(a.get(), b.get());
  FUZZ_CHECK(a.get() == s1 && b.get() == s2);
  FUZZ_CHECK(c >= 0);
  FUZZ_CHECK((c == 0) == (s1 == s2));
  FUZZ_CHECK(c == (model == Measure::kPosition ? reference::PositionMeasure(s1, s2) : reference::ShiftMeasure(s1, s2)));
  return c;
}

void CheckPositionMeasure(const textfix::Variant& v, const std::string& s1, const std::string& s2, std::int16_t c) {
  std::size_t l = std::min(s1.size(), s2.size());
  int differ = 0;
  for (std::size_t i = 0; i < l; i++) differ += s1[i] != s2[i];
  int lengths = std::abs(static_cast<int>(s1.size()) - static_cast<int>(s2.size()));
  FUZZ_CHECK(c == differ + lengths);
  for (std::size_t i = 0; i < l; i++)
    if (s1[i] != s2[i]) {
      std::string t = s1;
      t[i] = s2[i];
      FUZZ_CHECK(Measured(v, Measure::kPosition, t, s2) == c - 1);
    }
}

void CheckEdits(const std::string& s, std::uint8_t n, char c) {
  if (!s.empty()) {
    auto p = Copy(s);
    std::string want = s;
    want.erase(n < s.size() ? n : s.size() - 1, 1);
    FUZZ_CHECK(delchar(p.get(), n) == p.get());
    FUZZ_CHECK(p.get() == want);
  }
  // Callers insert the target's characters, never a NUL.
  if (s.size() < STRSIZE - 1 && c != '\0') {
    std::size_t at = n % (s.size() + 1);
    auto p = Copy(s, 1);
    std::string want = s;
    want.insert(at, 1, c);
    FUZZ_CHECK(inschar(p.get(), static_cast<std::int16_t>(at), c) == p.get());
    FUZZ_CHECK(p.get() == want);
  }
}

// Bytes up to a line feed or the end, without NUL, at most STRSIZE - 1.
std::string Take(const std::uint8_t*& p, const std::uint8_t* end) {
  std::string s;
  while (p < end && *p != '\n') {
    if (*p != 0 && s.size() < STRSIZE - 1) s.push_back(static_cast<char>(*p));
    p++;
  }
  if (p < end) p++;
  return s;
}

}  // namespace

int fuzz::CheckMeasure(const textfix::Variant& v, Measure model, const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::uint8_t n = data[0];
  char c = static_cast<char>(data[1]);
  const std::uint8_t* p = data + 2;
  const std::uint8_t* end = data + size;
  std::string s1 = Take(p, end), s2 = Take(p, end);

  std::int16_t m = Measured(v, model, s1, s2);
  if (model == Measure::kPosition) CheckPositionMeasure(v, s1, s2, m);
  Measured(v, model, s2, s1);
  Measured(v, model, s1, s1);
  Measured(v, model, s2, s2);
  CheckEdits(s1, n, c);
  CheckEdits(s2, n, c);
  return 0;
}
