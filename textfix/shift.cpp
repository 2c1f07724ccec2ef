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
//
// The plain twin is reference::PlainShiftMeasure (tests/reference/
// edit_measures.h), one scan of s2 for each character of s1, measured on
// every trial copy: TrialMeasures.* (tests/textfix/trials_test.cpp) holds
// strcomp and TrialMeasures to it, Measure.* (measure_test.cpp) and
// fuzz/measure_fuzz.cpp hold strcomp to the model reference::ShiftMeasure.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "edits.h"

namespace textfix::shift {

namespace {

constexpr int kByteValues = 256;
constexpr int kShifts = 2 * STRSIZE;  // j - i for any i, j below STRSIZE, offset by STRSIZE

// The positions of each byte in the target, first to last.
struct Chains {
  std::int16_t l2;
  std::int16_t First[kByteValues];  // -1: not in the target
  std::int16_t Next[STRSIZE];       // the next position of the same byte, or -1
};

// A character after the trial's place, with one of the three partners it
// can have there: its own, or, when it is of the byte the trial removes or
// puts in, the one before or after. It moves by the same places in every
// trial of a sweep, so how it records with each is worked out once a sweep,
// and a trial only chooses among them.
struct Worked {
  std::int16_t slot;   // its shift's entry in SeenAt (shift 1 when it has no partner)
  std::int16_t cost;   // the shift's size
  std::uint8_t alone;  // no partner: it costs 1 whatever is recorded
  std::uint8_t far;    // its partner lies at or past the trial copy's end
  std::uint8_t pays;   // it has a partner and its shift is neither 0 nor +1 (which the +1
                       // of a character without a partner covers)
};

// A pass of trials: s1 and the target's chains, each character's
// partners, and the sweep and the trial under way (see the trials below).
struct Pass {
  const char* s1;
  std::int16_t l1;
  const Chains* t;
  std::int16_t Partner[STRSIZE];   // in s1 itself, or -1
  std::int16_t PrevPartner[STRSIZE];  // the partner of the previous character of the same byte, or -1
  std::int16_t NextPartner[STRSIZE];  // the position of the same byte in s2 after the partner, or -1
  // Each character as the trials of this sweep record it, with its own
  // partner, the previous one and the next one.
  Worked Own[STRSIZE], Prev[STRSIZE], Next[STRSIZE];
  // What every trial of the sweep must pay at least, for the characters
  // after its place (the suffix) that keep their own partner.
  std::int16_t NextSame[STRSIZE];     // the next position of the same byte in s1, or -1
  std::int16_t SuffixFirst[kByteValues];  // the first position of each byte in the suffix, or -1
  std::int16_t Count[kShifts];        // the suffix's characters that pay for each shift
  std::int32_t Sum;                   // the shifts some of them pay and the prefix has not
  // The pairing of s1 before i, and the trial being weighed.
  std::uint32_t At;                 // the stamp of this pass
  std::int16_t Cursor[kByteValues];
  std::int32_t c;                   // the prefix's share of the measure
  std::int32_t Bound;               // the lowest measure before this trial: none at or above it is chosen
  std::int16_t TakenFrom[3];        // partners at or past l1 - 1, l1, l1 + 1
};

// The measures of the trials of the last few pairs weighed. A pass that no
// trial improves applies the previous edit again, and a search that has
// come to that often goes round the same few working sources (one edit
// that changes nothing, or an INS and a DEL in turn) until its pass limit:
// each of those is weighed once, and its trials' measures and its own are
// given again after. The plain twin is Weigh itself, every pair measured
// anew; TrialMeasures.PairsWeighedAgain (tests/textfix/trials_test.cpp)
// holds the two to the same measures.
constexpr int kKept = 4;
struct Weighed {
  std::int16_t l1 = -1, l2 = -1;  // -1: nothing kept yet
  char s1[STRSIZE], s2[STRSIZE];
  std::int16_t c;  // the measure of s1 itself
  std::int16_t del[STRSIZE], ins[STRSIZE], chn[STRSIZE];
};

// Zero at start, but for the pairs kept, which start empty. An entry of
// the tables is stamped with the measure, pass or trial that set it, so
// none is cleared before one; Restamp starts them afresh when the stamps
// could run out. A pair kept holds only what its own s1 and s2 measure,
// good for as long as it is kept.
struct ShiftState {
  std::uint32_t Stamp;
  std::uint32_t CursorAt[kByteValues];  // the measure (or pass, for Pass::Cursor) that set Cursor
  std::int16_t Cursor[kByteValues];     // next free position of the byte in s2
  std::uint32_t SeenAt[kShifts];        // the measure, pass or trial in which the shift was recorded
  std::uint32_t HeldAt[kShifts];        // the trial that counted Held
  std::int16_t Held[kShifts];           // how many of a shift's characters the trial moves
  Pass P;                               // the pass being weighed
  Weighed Kept[kKept];
  int NextKept;
};

ShiftState state;

void Link(const char* s2, Chains& t) {
  t.l2 = static_cast<std::int16_t>(std::strlen(s2));
  for (std::int16_t& f : t.First) f = -1;
  for (std::int16_t j = static_cast<std::int16_t>(t.l2 - 1); j >= 0; j--) {
    unsigned char v = static_cast<unsigned char>(s2[j]);
    t.Next[j] = t.First[v];
    t.First[v] = j;
  }
}

// Before a measure or a pass of trials, which takes fewer than kRoom
// stamps (one a trial, one a sweep): when they could run out, every table
// starts afresh.
constexpr std::uint32_t kRoom = 4 * STRSIZE;
void Restamp() {
  if (state.Stamp < UINT32_MAX - kRoom) return;
  std::memset(state.CursorAt, 0, sizeof state.CursorAt);
  std::memset(state.SeenAt, 0, sizeof state.SeenAt);
  std::memset(state.HeldAt, 0, sizeof state.HeldAt);
  state.Stamp = 0;
}

std::int16_t Measure(const char* s1, std::int16_t l1, const Chains& t) {
  ++state.Stamp;
  std::int16_t c = 0;
  std::int16_t Taken = 0;  // positions of s2 from l1 on that a character took
  for (std::int16_t i = 0; i < l1; i++) {
    unsigned char v = static_cast<unsigned char>(s1[i]);
    if (state.CursorAt[v] != state.Stamp) {
      state.CursorAt[v] = state.Stamp;
      state.Cursor[v] = t.First[v];
    }
    std::int16_t j = state.Cursor[v];
    std::int16_t Sdvig = 1;  // no partner
    if (j >= 0) {
      state.Cursor[v] = t.Next[j];
      if (j >= l1) Taken++;
      Sdvig = static_cast<std::int16_t>(j - i);
      if (Sdvig != 0 && state.SeenAt[Sdvig + STRSIZE] == state.Stamp) Sdvig = 0;
    }
    if (Sdvig != 0) state.SeenAt[Sdvig + STRSIZE] = state.Stamp;
    c = static_cast<std::int16_t>(c + std::abs(Sdvig));
  }
  if (t.l2 > l1) c = static_cast<std::int16_t>(c + t.l2 - l1 - Taken);
  return c;
}

// The pair kept, or null.
const Weighed* Find(const char* s1, std::int16_t l1, const char* s2, std::int16_t l2) {
  for (const Weighed& k : state.Kept)
    if (k.l1 == l1 && k.l2 == l2 && std::memcmp(k.s1, s1, static_cast<std::size_t>(l1)) == 0 &&
        std::memcmp(k.s2, s2, static_cast<std::size_t>(l2)) == 0)
      return &k;
  return nullptr;
}

}  // namespace

std::int16_t strcomp(const char* s1, const char* s2) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1)), l2 = static_cast<std::int16_t>(std::strlen(s2));
  if (const Weighed* k = Find(s1, l1, s2, l2)) return k->c;
  Chains t;
  Link(s2, t);
  Restamp();
  return Measure(s1, l1, t);
}

// The trials of a pass differ from s1 at one position i only, so each
// shares with s1 the pairing of everything before i: that part is carried
// along as i grows (the prefix), and only the rest is measured per trial.
// After i, the characters pair as in s1 itself (Partner), moved by one
// place for a DEL or INS, except those of the byte removed, whose
// partners move back by one link (each takes the partner of the one
// before it), and those of the byte put in, whose partners move on by one.
// Every share is at least 0, so a trial stops as soon as the prefix and
// what it has counted reach the lowest measure before it (that of s1, or
// of an earlier trial): the pass chooses only a trial below that, and
// such a trial's measure is given as that lowest one. Most trials stop
// before they count anything, since what their suffix must pay at least
// (Reaches) takes them there already.
namespace {

// How a character at place in a trial copy of length L records, paired
// with p (or none).
Worked Work(int p, int place, int L) {
  int Sdvig = p >= 0 ? p - place : 1;
  return Worked{static_cast<std::int16_t>(Sdvig + STRSIZE), static_cast<std::int16_t>(std::abs(Sdvig)),
                static_cast<std::uint8_t>(p < 0), static_cast<std::uint8_t>(p >= L),
                static_cast<std::uint8_t>(p >= 0 && Sdvig != 0 && Sdvig != 1)};
}

std::uint32_t NextStamp() { return ++state.Stamp; }

// At least what a trial pays for its suffix (from its start on), and
// whether that reaches room: every shift that a character of the suffix
// pays with its own partner (pays), that the prefix has not recorded and the
// character put in (at slot put) has not either, costs the trial that shift
// once, whichever of the characters paying it comes first. Only the
// characters of the bytes a and b, which the trial moves, may not keep
// their own partner, so a shift that only they pay is left out.
bool Reaches(const Pass& P, std::uint32_t trial, unsigned char a, unsigned char b, int put, std::int32_t room) {
  std::int32_t least = P.Sum;
  if (least < room) return false;  // it only falls from here
  const unsigned char moved[2] = {a, b};
  for (int m = 0; m < (a == b ? 1 : 2); m++)
    for (int k = P.SuffixFirst[moved[m]]; k >= 0; k = P.NextSame[k]) {
      const Worked& c = P.Own[k];
      if (!c.pays) continue;
      if (state.HeldAt[c.slot] != trial) {
        state.HeldAt[c.slot] = trial;
        state.Held[c.slot] = 0;
      }
      // Held never passes Count: once it is there, every one of the shift's
      // characters is moved.
      if (++state.Held[c.slot] == P.Count[c.slot] && state.SeenAt[c.slot] != P.At && (least -= c.cost) < room)
        return false;
    }
  if (put >= 0 && P.Count[put] > 0 && state.SeenAt[put] != P.At &&
      !(state.HeldAt[put] == trial && state.Held[put] == P.Count[put]))
    least -= std::abs(put - STRSIZE);
  return least >= room;
}

// Records a character on top of the prefix: its share of the measure.
// SeenAt holds the shifts of the prefix (stamped at, the pass) and of the
// trial (stamped trial): a mark of either means "recorded", and a trial
// never overwrites a mark of the prefix, which the later trials still need.
// A shift of 0 costs nothing whatever its slot says, and nothing reads that
// slot.
//
// Written without branches, since whether a shift is new follows the data;
// the stamps come in as arguments because the stores into SeenAt could
// alias P's fields and force them to be read again at every character.
inline std::int32_t RecordWorked(std::uint32_t at, std::uint32_t trial, const Worked& c) {
  std::uint32_t& slot = state.SeenAt[c.slot];
  std::uint32_t seen = slot;
  bool fresh = seen != at && (c.alone != 0 || seen != trial);
  slot = fresh ? trial : seen;
  return fresh ? c.cost : c.alone;
}

// The trial's measure from its share after the prefix, for a trial copy
// of length L (l1 - 1, l1 or l1 + 1) whose partners at or past L number
// taken (after the prefix).
std::int16_t Total(const Pass& P, std::int32_t share, std::int16_t L, std::int16_t taken) {
  std::int32_t c = P.c + share;
  if (P.t->l2 > L) c += P.t->l2 - L - P.TakenFrom[L - P.l1 + 1] - taken;
  return static_cast<std::int16_t>(c);
}

std::int16_t Del(const Pass& P, std::int16_t i) {
  std::uint32_t trial = NextStamp();
  char v = P.s1[i];
  std::int16_t L = static_cast<std::int16_t>(P.l1 - 1);
  std::int32_t share = 0;
  std::int16_t taken = 0;
  const std::uint32_t at = P.At;
  const std::int32_t room = P.Bound - P.c;  // the share at which the trial stops
  const char* s1 = P.s1;
  const unsigned char vv = static_cast<unsigned char>(v);
  if (Reaches(P, trial, vv, vv, -1, room)) return static_cast<std::int16_t>(P.Bound);
  for (int k = i + 1, l1 = P.l1; k < l1; k++) {
    const Worked& c = s1[k] == v ? P.Prev[k] : P.Own[k];
    taken = static_cast<std::int16_t>(taken + c.far);
    share += RecordWorked(at, trial, c);
    if (share >= room) return static_cast<std::int16_t>(P.Bound);  // shares only grow
  }
  return Total(P, share, L, taken);
}

// The character w at place i, then the rest of s1 moved by shift places:
// an INS (shift 1) keeps s1's character at i after w, a CHN (shift 0)
// takes it, and its byte u loses a character.
std::int16_t Put(const Pass& P, std::int16_t i, char w, std::int16_t shift) {
  std::uint32_t trial = NextStamp();
  unsigned char wv = static_cast<unsigned char>(w);
  std::int16_t L = static_cast<std::int16_t>(P.l1 + shift);
  const Worked put = Work(state.CursorAt[wv] == P.At ? P.Cursor[wv] : P.t->First[wv], i, L);
  std::int16_t taken = put.far;
  const std::uint32_t at = P.At;
  const std::int32_t room = P.Bound - P.c;
  std::int32_t share = RecordWorked(at, trial, put);
  char u = shift == 0 ? P.s1[i] : w;  // a CHN frees u's partner; an INS frees none
  const char* s1 = P.s1;
  if (Reaches(P, trial, static_cast<unsigned char>(w), static_cast<unsigned char>(u), put.pays ? put.slot : -1,
              room - share))
    return static_cast<std::int16_t>(P.Bound);
  for (int k = i + 1 - shift, l1 = P.l1; k < l1; k++) {
    char x = s1[k];
    const Worked& c = x == w ? P.Next[k] : x == u ? P.Prev[k] : P.Own[k];
    taken = static_cast<std::int16_t>(taken + c.far);
    share += RecordWorked(at, trial, c);
    if (share >= room) return static_cast<std::int16_t>(P.Bound);
  }
  return Total(P, share, L, taken);
}

// Takes the character at i into the prefix; returns the entry of SeenAt it
// newly recorded, or -1.
int Advance(Pass& P, std::int16_t i) {
  unsigned char v = static_cast<unsigned char>(P.s1[i]);
  std::int16_t p = P.Partner[i];
  P.Cursor[v] = p >= 0 ? P.t->Next[p] : static_cast<std::int16_t>(-1);
  state.CursorAt[v] = P.At;
  std::int16_t Sdvig = 1;
  if (p >= 0) {
    Sdvig = static_cast<std::int16_t>(p - i);
    if (Sdvig != 0 && state.SeenAt[Sdvig + STRSIZE] == P.At) Sdvig = 0;
    for (int from = 0; from < 3; from++)
      if (p >= P.l1 - 1 + from) P.TakenFrom[from]++;
  }
  if (Sdvig != 0) state.SeenAt[Sdvig + STRSIZE] = P.At;
  P.c += std::abs(Sdvig);
  return Sdvig != 0 ? Sdvig + STRSIZE : -1;
}

// Each character's partner in s1 itself, the partner of the character of
// the same byte before it and the position after its partner, and the
// next character of the same byte.
void Pair(Pass& P) {
  const char* s1 = P.s1;
  const Chains& t = *P.t;
  std::int16_t Last[kByteValues];
  for (std::int16_t& x : Last) x = -1;
  std::int16_t Cur[kByteValues];
  std::memcpy(Cur, t.First, sizeof Cur);
  for (std::int16_t k = 0; k < P.l1; k++) {
    unsigned char v = static_cast<unsigned char>(s1[k]);
    P.Partner[k] = Cur[v];
    P.NextPartner[k] = Cur[v] >= 0 ? t.Next[Cur[v]] : static_cast<std::int16_t>(-1);
    Cur[v] = P.NextPartner[k];
    P.PrevPartner[k] = Last[v] >= 0 ? P.Partner[Last[v]] : static_cast<std::int16_t>(-1);
    if (Last[v] >= 0) P.NextSame[Last[v]] = k;
    P.NextSame[k] = -1;
    Last[v] = k;
  }
}

// A sweep of one kind of trial. shift: the places a character after a
// trial's place moves by (DEL -1, INS +1, CHN 0); L: the trial copies'
// length; after: where the suffix starts, from the trial's place (DEL and
// CHN 1, INS 0). How each character records with each of its partners,
// what the first trial's suffix must pay at least, and an empty prefix.
void StartSweep(Pass& P, int shift, int L, int after) {
  for (int k = 0; k < P.l1; k++) {
    P.Own[k] = Work(P.Partner[k], k + shift, L);
    P.Prev[k] = Work(P.PrevPartner[k], k + shift, L);
    P.Next[k] = Work(P.NextPartner[k], k + shift, L);
  }
  P.At = NextStamp();
  for (std::int16_t& f : P.SuffixFirst) f = -1;
  std::memset(P.Count, 0, sizeof P.Count);
  P.Sum = 0;
  for (int k = P.l1 - 1; k >= after; k--) {
    P.SuffixFirst[static_cast<unsigned char>(P.s1[k])] = static_cast<std::int16_t>(k);
    if (P.Own[k].pays && P.Count[P.Own[k].slot]++ == 0) P.Sum += P.Own[k].cost;
  }
  P.c = 0;
  P.TakenFrom[0] = P.TakenFrom[1] = P.TakenFrom[2] = 0;
}

// After trial i: the prefix takes character i, and a shift it records
// newly is no longer any trial's to pay; the suffix of the next trial
// starts one later.
void PassOn(Pass& P, std::int16_t i, int after) {
  int recorded = Advance(P, i);
  if (recorded >= 0 && P.Count[recorded] > 0) P.Sum -= std::abs(recorded - STRSIZE);
  int q = i + after;
  if (q < P.l1) {
    P.SuffixFirst[static_cast<unsigned char>(P.s1[q])] = P.NextSame[q];
    if (P.Own[q].pays && --P.Count[P.Own[q].slot] == 0 && state.SeenAt[P.Own[q].slot] != P.At)
      P.Sum -= P.Own[q].cost;
  }
}

// The n trials of a sweep by position, each weighed (trial, handed the
// pass) against the lowest measure before it, best, which it lowers when
// it goes below.
template <typename Trial>
void Sweep(Pass& P, std::int16_t n, int shift, int L, int after, std::int16_t& best, Trial trial) {
  StartSweep(P, shift, L, after);
  for (std::int16_t i = 0; i < n; i++) {
    P.Bound = best;
    std::int16_t m = trial(P, i);
    if (m < best) best = m;
    PassOn(P, i, after);
  }
}

// The measures of a pass's trials, and that of s1 itself.
std::int16_t Weigh(const char* s1, const char* s2, std::int16_t* del, std::int16_t* ins, std::int16_t* chn) {
  Chains t;
  Link(s2, t);
  Restamp();
  Pass& P = state.P;
  P.s1 = s1;
  P.l1 = static_cast<std::int16_t>(std::strlen(s1));
  P.t = &t;
  std::int16_t c = Measure(s1, P.l1, t);  // a CHN to the same byte leaves s1 as it is
  Pair(P);
  // The trials in the order the pass weighs them, DEL, INS, then CHN, each
  // by position, so that each knows the lowest measure before it: one
  // sweep of the prefix for each kind.
  std::int16_t l = P.l1 < t.l2 ? P.l1 : t.l2;
  std::int16_t best = c;
  Sweep(P, P.l1, -1, P.l1 - 1, 1, best, [&](const Pass& p, std::int16_t i) { return del[i] = Del(p, i); });
  Sweep(P, l, 1, P.l1 + 1, 0, best, [&](const Pass& p, std::int16_t i) { return ins[i] = Put(p, i, s2[i], 1); });
  Sweep(P, l, 0, P.l1, 1, best,
        [&](const Pass& p, std::int16_t i) { return chn[i] = s1[i] == s2[i] ? c : Put(p, i, s2[i], 0); });
  return c;
}

}  // namespace

void TrialMeasures(const char* s1, const char* s2, std::int16_t* del, std::int16_t* ins,
                   std::int16_t* chn) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1)), l2 = static_cast<std::int16_t>(std::strlen(s2));
  std::size_t dels = sizeof del[0] * static_cast<std::size_t>(l1);
  std::size_t puts = sizeof ins[0] * static_cast<std::size_t>(l1 < l2 ? l1 : l2);
  if (const Weighed* kept = Find(s1, l1, s2, l2)) {
    std::memcpy(del, kept->del, dels);
    std::memcpy(ins, kept->ins, puts);
    std::memcpy(chn, kept->chn, puts);
    return;
  }
  std::int16_t c = Weigh(s1, s2, del, ins, chn);
  Weighed& k = state.Kept[state.NextKept];
  state.NextKept = (state.NextKept + 1) % kKept;
  k.l1 = l1;
  k.l2 = l2;
  k.c = c;
  std::memcpy(k.s1, s1, static_cast<std::size_t>(l1));
  std::memcpy(k.s2, s2, static_cast<std::size_t>(l2));
  std::memcpy(k.del, del, dels);
  std::memcpy(k.ins, ins, puts);
  std::memcpy(k.chn, chn, puts);
}

}  // namespace textfix::shift
