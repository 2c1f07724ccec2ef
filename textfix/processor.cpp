#include "processor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "conio.h"
#include "edits.h"
#include "frame.h"
#include "result.h"
#include "textline.h"

namespace textfix {

namespace {

// The edit an edit pass applies: the last trial that improved, which is
// still the previous pass's edit when no trial of this pass improved.
struct Edit {
  std::int16_t op = -1;  // 0 DEL, 1 INS, 2 CHN; -1 before any improvement
  std::int16_t pos = 0;
  char sym = 0;
};

// The processor's state: the text of the edit line being written.
struct ProcessorState {
  char Command[STRSIZE];
};

ProcessorState state;

// Removes everything past the target's length, the removed characters
// named by the places they held before the tail began.
void DelTail(dos::FILE* w, char* s1, std::int16_t l1, std::int16_t l2) {
  for (std::int16_t i = l2; i < l1; i++) {
    std::snprintf(state.Command, sizeof state.Command, "DEL %d", i);
    delchar(s1, i);
    cprintf("\r %s\n", state.Command);
    textline::WriteStr(w, state.Command);
  }
}

// Appends the rest of the target.
void InsTail(dos::FILE* w, char* s1, const char* s2, std::int16_t l1, std::int16_t l2) {
  for (std::int16_t i = l1; i < l2; i++) {
    std::snprintf(state.Command, sizeof state.Command, "INS %d %c", i, s2[i]);
    inschar(s1, i, s2[i]);
    cprintf("\r %s\n", state.Command);
    textline::WriteStr(w, state.Command);
  }
}

// Tries every DEL, then INS and CHN of the target's character below l,
// and keeps in e the first trial with the smallest measure below c; each
// improvement shows its note over the last one.
void Trials(const Variant& v, const char* s1, const char* s2, std::int16_t l1, std::int16_t l, std::int16_t c,
            Edit& e) {
  std::int16_t del[STRSIZE], ins[STRSIZE], chn[STRSIZE];
  v.TrialMeasures(s1, s2, del, ins, chn);
  std::int16_t c0;
  for (std::int16_t i = 0; i < l1; i++) {
    if ((c0 = del[i]) < c) {
      c = c0;
      e.op = 0;  // sym keeps what the last INS or CHN left
      e.pos = i;
      cprintf("\r DEL %d", i);
    }
  }
  for (std::int16_t i = 0; i < l; i++) {
    if ((c0 = ins[i]) < c) {
      c = c0;
      e = {1, i, s2[i]};
      cprintf("\r INS %d %c", i, s2[i]);
    }
  }
  for (std::int16_t i = 0; i < l; i++) {
    if ((c0 = chn[i]) < c) {
      c = c0;
      e = {2, i, s2[i]};
      cprintf("\r CHN %d %c", i, s2[i]);
    }
  }
}

// Applies e to s1 and forms its command line. False, with s1 unchanged,
// when there is no edit yet or an INS would go past MAXLEN.
bool Apply(const Variant& v, const Edit& e, char* s1, std::int16_t& l1) {
  switch (e.op) {
    case 0:
      std::snprintf(state.Command, sizeof state.Command, v.DelFormat, e.pos);
      delchar(s1, e.pos);
      l1--;
      return true;
    case 1:
      if (l1 >= MAXLEN) return false;
      std::snprintf(state.Command, sizeof state.Command, "INS %d %c", e.pos, e.sym);
      inschar(s1, e.pos, e.sym);
      l1++;
      return true;
    case 2:
      std::snprintf(state.Command, sizeof state.Command, "CHN %d %c", e.pos, e.sym);
      s1[e.pos] = e.sym;
      return true;
  }
  return false;
}

}  // namespace

void Processor(const Variant& v, char* s1, const char* s2) {
  dos::FILE* w = OpenResult(v.ResultName);
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  std::int16_t l2 = static_cast<std::int16_t>(std::strlen(s2));
  textline::WriteStr(w, s1);
  clrscr();
  cprintf("%s -> %s\r\n", s1, s2);
  std::int16_t All = 0;
  Edit e;
  for (;;) {
    std::int16_t c = v.strcomp(s1, s2);
    if (c == 0) break;
    std::int16_t l = l1 < l2 ? l1 : l2;
    if (l1 > l2 && std::strncmp(s1, s2, l2) == 0) {
      DelTail(w, s1, l1, l2);
      break;
    }
    if (l1 < l2 && std::strncmp(s1, s2, l1) == 0) {
      InsTail(w, s1, s2, l1, l2);
      break;
    }
    Trials(v, s1, s2, l1, l, c, e);
    // With nothing to repeat, the working source would stay as it is and
    // every later pass would find no improvement either; an INS past
    // MAXLEN has no room. Either way the search ends short of the target.
    if (!Apply(v, e, s1, l1)) break;
    textline::WriteStr(w, state.Command);
    cprintf("  (%s)\n", s1);
    if (v.PassLimit && All++ > l1 + l2) break;
  }
  textline::WriteStr(w, s2);
  FinishResult(w, v.ResultName);
}

}  // namespace textfix
