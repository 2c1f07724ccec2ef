// Each variant's measure and the measures of every trial of an edit pass,
// byte for byte against the plain measure of each trial copy, over many
// pairs: random and near ones, few and many letters, Cyrillic and high
// bytes, working sources up to MAXLEN.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "edits.h"
#include "reference/edit_measures.h"
#include "textfix.h"

namespace {

using textfix::delchar;
using textfix::inschar;
using textfix::MAXLEN;
using textfix::STRSIZE;

// A variant's measure and its trial measures, with the plain measure.
struct Measure {
  const textfix::Variant& v;
  std::int16_t (*PlainStrcomp)(const char* s1, const char* s2);
};

std::int16_t PlainPositionStrcomp(const char* s1, const char* s2) {
  return static_cast<std::int16_t>(reference::PositionMeasure(s1, s2));
}

const Measure kMeasures[] = {{textfix::kTextfix2, reference::PlainShiftMeasure},
                             {textfix::kTextfix, PlainPositionStrcomp}};

struct Source {
  const char* name;
  std::string letters;
};

const Source kLetters[] = {
    {"one letter", "a"},
    {"two letters", "ab"},
    {"three letters", "abc"},
    {"eight letters", "abcdefgh"},
    {"Cyrillic and high bytes", "\xa0\xa1\xae\xe0\x80\xff\x01 "},
};

std::string Random(std::mt19937& gen, const std::string& letters, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += letters[gen() % letters.size()];
  return s;
}

// The target with a few single-character edits, as the search meets them.
std::string Near(std::mt19937& gen, const std::string& letters, std::string t, int edits) {
  for (int e = 0; e < edits; e++) {
    std::size_t at = t.empty() ? 0 : gen() % (t.size() + 1);
    char c = letters[gen() % letters.size()];
    switch (gen() % 3) {
      case 0:
        if (!t.empty()) t.erase(at == t.size() ? at - 1 : at, 1);
        break;
      case 1:
        if (t.size() < static_cast<std::size_t>(MAXLEN)) t.insert(at, 1, c);
        break;
      default:
        if (at < t.size()) t[at] = c;
    }
  }
  return t;
}

// Every trial of a pass on s1 towards s2, measured plainly on its copy, in
// the order the pass weighs them: a trial below the lowest measure before
// it (that of s1 to begin with) exactly, any other (which the pass never
// chooses) at or above that lowest one.
void ExpectTrialsOf(const Measure& m, const std::string& s1, const std::string& s2) {
  auto PlainStrcomp = m.PlainStrcomp;
  std::int16_t del[STRSIZE], ins[STRSIZE], chn[STRSIZE];
  m.v.TrialMeasures(s1.c_str(), s2.c_str(), del, ins, chn);
  std::int16_t best = PlainStrcomp(s1.c_str(), s2.c_str());
  ASSERT_EQ(m.v.strcomp(s1.c_str(), s2.c_str()), best) << s1 << " against " << s2;
  auto expect = [&best](std::int16_t got, std::int16_t plain) {
    bool ok = plain < best ? got == plain : got >= best;
    if (plain < best) best = plain;
    return ok;
  };
  std::size_t l = std::min(s1.size(), s2.size());
  char s[STRSIZE];
  for (std::size_t i = 0; i < s1.size(); i++) {
    std::strcpy(s, s1.c_str());
    delchar(s, static_cast<std::int16_t>(i));
    ASSERT_TRUE(expect(del[i], PlainStrcomp(s, s2.c_str()))) << "DEL " << i << " of " << s1 << " against " << s2;
  }
  for (std::size_t i = 0; i < l; i++) {
    std::strcpy(s, s1.c_str());
    inschar(s, static_cast<std::int16_t>(i), s2[i]);
    ASSERT_TRUE(expect(ins[i], PlainStrcomp(s, s2.c_str()))) << "INS " << i << " of " << s1 << " against " << s2;
  }
  for (std::size_t i = 0; i < l; i++) {
    std::strcpy(s, s1.c_str());
    s[i] = s2[i];
    ASSERT_TRUE(expect(chn[i], PlainStrcomp(s, s2.c_str()))) << "CHN " << i << " of " << s1 << " against " << s2;
  }
}

// The same under each variant's measure.
void ExpectTrials(const std::string& s1, const std::string& s2) {
  for (const Measure& m : kMeasures) {
    SCOPED_TRACE(m.v.Own.Name);
    ExpectTrialsOf(m, s1, s2);
  }
}

TEST(TrialMeasures, TheEdgeCases) {
  const char* const pairs[][2] = {
      {"", ""},     {"", "abc"},   {"abc", ""},   {"a", "a"},       {"a", "b"},
      {"ab", "ccb"}, {"bba", "bdda"}, {"aaa", "a"}, {"a", "aaa"},   {"abcd", "bcda"},
      {"axby", "qazbyx"}, {"flaw", "lawn"}, {"abab", "baba"},
  };
  for (const auto& p : pairs) ExpectTrials(p[0], p[1]);
}

TEST(TrialMeasures, RandomAndNearPairs) {
  std::mt19937 gen(15);
  for (const Source& src : kLetters) {
    SCOPED_TRACE(src.name);
    for (int round = 0; round < 120; round++) {
      std::string s2 = Random(gen, src.letters, static_cast<int>(gen() % 128));
      std::string s1 = round % 2 == 0 ? Random(gen, src.letters, static_cast<int>(gen() % 128))
                                      : Near(gen, src.letters, s2, 1 + static_cast<int>(gen() % 8));
      ExpectTrials(s1, s2);
    }
  }
}

// Pairs weighed again, as a search that goes round a few working sources
// weighs them: each time as the plain measure has it, also when only the
// target differs, when the source differs in one character (its last too)
// or in its length, and when more pairs have come between than are kept.
TEST(TrialMeasures, PairsWeighedAgain) {
  std::mt19937 gen(21);
  for (const Source& src : kLetters) {
    SCOPED_TRACE(src.name);
    std::string s2 = Random(gen, src.letters, 60), other = Near(gen, src.letters, s2, 2);
    std::string s1 = Near(gen, src.letters, s2, 5);
    std::string changed = s1, last = s1, shorter = s1.substr(0, s1.size() - 1), longer = s1 + src.letters[0];
    auto other_letter = [&](char c) { return c == src.letters[0] ? src.letters.back() : src.letters[0]; };
    changed[changed.size() / 2] = other_letter(changed[changed.size() / 2]);
    last.back() = other_letter(last.back());
    const std::pair<const std::string*, const std::string*> turns[] = {
        {&s1, &s2}, {&s1, &s2}, {&s1, &other}, {&s1, &s2}, {&changed, &s2}, {&s1, &s2},
        {&shorter, &s2}, {&longer, &s2}, {&s1, &s2}, {&changed, &other}, {&shorter, &other},
        {&longer, &other}, {&s2, &s1}, {&s1, &s2}, {&last, &s2}, {&s1, &other}, {&last, &other}};
    for (const auto& [a, b] : turns) ExpectTrials(*a, *b);
  }
}

// A working source grown past both inputs, up to the longest the search
// keeps, against short and full targets.
TEST(TrialMeasures, LongWorkingSources) {
  std::mt19937 gen(254);
  for (const Source& src : kLetters) {
    SCOPED_TRACE(src.name);
    for (int n : {128, 200, MAXLEN}) {
      std::string s1 = Random(gen, src.letters, n);
      ExpectTrials(s1, Random(gen, src.letters, 127));
      ExpectTrials(s1, s1.substr(0, 5));
      ExpectTrials(s1, s1.substr(n - 127));
    }
  }
}

}  // namespace
