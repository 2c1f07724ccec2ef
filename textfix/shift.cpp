// textfix2's measure. Each character of s1, left to right, is paired with
// the first still-free equal character of s2 and charged the distance it
// moved; a shift already recorded by another character is not charged
// again, so a run of characters that moved together pays once. A
// character without a partner records 1 (which also cancels a later +1),
// and target characters nobody took count 1 each past the end of s1.
//
// The edit search measures every trial of every pass, so one measure is a
// single pass over s1. Equal characters of s2 are taken strictly left to
// right, so the first free partner of a byte is the next link of a chain
// of that byte's positions in s2, followed by one cursor per byte value.
// Only earlier characters can already hold a shift (later ones still hold
// 0), so "recorded by another character" is a flag per shift value. The
// cursors and flags are stamped with the measure that set them instead of
// being cleared every time; the chains depend on s2 alone, which stays the
// same through all the trials of a pass.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "edits.h"

namespace {

constexpr int kByteValues = 256;
constexpr int kShifts = 2 * STRSIZE;  // j - i for any i, j below STRSIZE, offset by STRSIZE

// The positions of each byte in the target, first to last.
struct Chains {
  std::int16_t l2;
  std::int16_t First[kByteValues];  // -1: not in the target
  std::int16_t Next[STRSIZE];       // the next position of the same byte, or -1
};

std::uint32_t Stamp = 0;
std::uint32_t CursorAt[kByteValues];  // the measure that set Cursor
std::int16_t Cursor[kByteValues];     // next free position of the byte in s2
std::uint32_t SeenAt[kShifts];        // the measure in which the shift was recorded

void Link(const char* s2, Chains& t) {
  t.l2 = static_cast<std::int16_t>(std::strlen(s2));
  for (std::int16_t& f : t.First) f = -1;
  for (std::int16_t j = static_cast<std::int16_t>(t.l2 - 1); j >= 0; j--) {
    unsigned char v = static_cast<unsigned char>(s2[j]);
    t.Next[j] = t.First[v];
    t.First[v] = j;
  }
}

std::int16_t Measure(const char* s1, std::int16_t l1, const Chains& t) {
  if (++Stamp == 0) {  // the stamps wrapped: start them afresh
    std::memset(CursorAt, 0, sizeof CursorAt);
    std::memset(SeenAt, 0, sizeof SeenAt);
    Stamp = 1;
  }
  std::int16_t c = 0;
  std::int16_t Taken = 0;  // positions of s2 from l1 on that a character took
  for (std::int16_t i = 0; i < l1; i++) {
    unsigned char v = static_cast<unsigned char>(s1[i]);
    if (CursorAt[v] != Stamp) {
      CursorAt[v] = Stamp;
      Cursor[v] = t.First[v];
    }
    std::int16_t j = Cursor[v];
    std::int16_t Sdvig = 1;  // no partner
    if (j >= 0) {
      Cursor[v] = t.Next[j];
      if (j >= l1) Taken++;
      Sdvig = static_cast<std::int16_t>(j - i);
      if (Sdvig != 0 && SeenAt[Sdvig + STRSIZE] == Stamp) Sdvig = 0;
    }
    if (Sdvig != 0) SeenAt[Sdvig + STRSIZE] = Stamp;
    c = static_cast<std::int16_t>(c + std::abs(Sdvig));
  }
  if (t.l2 > l1) c = static_cast<std::int16_t>(c + t.l2 - l1 - Taken);
  return c;
}

}  // namespace

std::int16_t strcomp(const char* s1, const char* s2) {
  Chains t;
  Link(s2, t);
  return Measure(s1, static_cast<std::int16_t>(std::strlen(s1)), t);
}

void TrialMeasures(const char* s1, const char* s2, std::int16_t* del, std::int16_t* ins,
                   std::int16_t* chn) {
  Chains t;
  Link(s2, t);
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  std::int16_t l = l1 < t.l2 ? l1 : t.l2;
  char s[STRSIZE];
  std::memcpy(s, s1, static_cast<std::size_t>(l1) + 1);
  for (std::int16_t i = 0; i < l1; i++) {
    delchar(s, i);
    del[i] = Measure(s, static_cast<std::int16_t>(l1 - 1), t);
    inschar(s, i, s1[i]);  // back to s1
  }
  for (std::int16_t i = 0; i < l; i++) {
    inschar(s, i, s2[i]);
    ins[i] = Measure(s, static_cast<std::int16_t>(l1 + 1), t);
    delchar(s, i);
  }
  for (std::int16_t i = 0; i < l; i++) {
    s[i] = s2[i];
    chn[i] = Measure(s, l1, t);
    s[i] = s1[i];
  }
}
