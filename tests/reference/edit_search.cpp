/*
 * Turns a source into a target by greedy single-character edits, logging each command with the
 * string and measure it leads to. Each pass first looks for equality or a prefix, which finish the
 * job directly; otherwise it measures every trial on a copy and applies the best. Edits must be
 * applied before record is called, since it reads the working string.
 */
#include "reference/edit_search.h"

#include <algorithm>
#include <cstdio>

#include "reference/edit_measures.h"

namespace reference {

namespace {

enum Kind { kDel, kIns, kChn };

struct Edit {
  Kind kind;
  std::size_t pos;
  char sym;
};

std::string Apply(std::string s, const Edit& e) {
  switch (e.kind) {
    case kDel: s.erase(std::min(e.pos, s.size() - 1), 1); break;
    case kIns: s.insert(e.pos, 1, e.sym); break;
    case kChn: s[e.pos] = e.sym; break;
  }
  return s;
}

std::string Command(const Edit& e, const char* del) {
  char text[32];
  if (e.kind == kDel)
    std::snprintf(text, sizeof text, del, static_cast<int>(e.pos));
  else
    std::snprintf(text, sizeof text, e.kind == kIns ? "INS %d %c" : "CHN %d %c", static_cast<int>(e.pos), e.sym);
  return text;
}

}  // namespace

Search RunSearch(const std::string& source, const std::string& t, const Variant& v) {
  auto measure = [&](const std::string& s) { return v.shift ? ShiftMeasure(s, t) : PositionMeasure(s, t); };
  Search r{{}, source};
  std::string& s = r.left;
  auto record = [&](const std::string& command) { r.steps.push_back({command, s, measure(s)}); };

  bool have = false;
  Edit last{kDel, 0, 0};
  for (int passes = 0;; passes++) {
    int c = measure(s);
    if (c == 0) break;
    if (s.size() > t.size() && s.compare(0, t.size(), t) == 0) {
      const std::size_t l1 = s.size();
      // The positions rise although the string shrinks, and Apply's clamp to the last character
      // makes that work: from "abcde" to "ab", DEL 2, 3 and 4 leave "abde", "abd" and "ab".
      for (std::size_t i = t.size(); i < l1; i++) {
        s = Apply(s, {kDel, i, 0});
        record(Command({kDel, i, 0}, "DEL %d"));
      }
      break;
    }
    if (s.size() < t.size() && t.compare(0, s.size(), s) == 0) {
      for (std::size_t i = s.size(); i < t.size(); i++) {
        s = Apply(s, {kIns, i, t[i]});
        record(Command({kIns, i, t[i]}, "DEL %d"));
      }
      break;
    }
    std::vector<Edit> trials;
    const std::size_t l = std::min(s.size(), t.size());
    for (std::size_t i = 0; i < s.size(); i++) trials.push_back({kDel, i, 0});
    for (std::size_t i = 0; i < l; i++) trials.push_back({kIns, i, t[i]});
    for (std::size_t i = 0; i < l; i++) trials.push_back({kChn, i, t[i]});
    std::vector<int> measures;
    for (const Edit& e : trials) measures.push_back(measure(Apply(s, e)));
    auto best = std::min_element(measures.begin(), measures.end());
    // If no trial improves on c, last keeps the edit of an earlier pass, which is then applied
    // again.
    if (best != measures.end() && *best < c) {
      last = trials[static_cast<std::size_t>(best - measures.begin())];
      have = true;
    }
    if (!have || (last.kind == kIns && s.size() >= v.max_len)) break;
    s = Apply(s, last);
    record(Command(last, v.del));
    // A repeated CHN leaves the string as it was, so this limit is what ends such a run. With
    // lengths staying at 2 and 3, the search stops after the seventh edit, when passes is 6.
    if (v.shift && passes > static_cast<int>(s.size() + t.size())) break;
  }
  return r;
}

}  // namespace reference
