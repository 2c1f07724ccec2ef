// The string transformer, in its two variants: textfix2 (the shift
// measure) and textfix (the position measure). One library holds both;
// what tells them apart is a Variant, a value each program's main hands
// over. The names are the description's own:
//   s1: the working source, turned towards the target one edit a pass;
//   s2: the target; l1, l2: their lengths, l: the smaller;
//   strcomp: the dissimilarity measure an edit must lower (c, c0);
//   Sdvig: a character's shift, how far it moved to its partner in s2;
//   DEL, INS, CHN: the three edits (op 0, 1, 2), at pos, with sym;
//   Command: the text of the edit line being written;
//   All: the edit passes so far, which the pass limit bounds.
#pragma once

#include <cstdint>

#include "settings.h"

namespace textfix {

// What makes one program of the two.
struct Variant {
  // Its own settings: its name, its usage's lines and its status bar
  // (SettingsOf adds what both share).
  Settings Own;
  // The measure (edits.h) and the measures of a pass's trials under it.
  std::int16_t (*strcomp)(const char* s1, const char* s2);
  void (*TrialMeasures)(const char* s1, const char* s2, std::int16_t* del, std::int16_t* ins,
                        std::int16_t* chn);
  const char* ResultName;   // the edit script file
  const char* ClosingLine;  // the note that names it
  const char* DelFormat;    // the command of a chosen DEL
  bool PassLimit;           // end after more than l1 + l2 passes
};

extern const Variant kTextfix2;  // the shift measure
extern const Variant kTextfix;   // the position measure

// The settings the variant hands to the shared routines: its own, with
// the input, the message table and the form of Error both share.
Settings SettingsOf(const Variant& v);

// The program: reads the source and the target line from the file the
// first argument names, runs the Processor (processor.h) and ends through
// Error. Returns only after answering --help or --version.
int Main(const Variant& v, int argc, char* argv[]);

}  // namespace textfix
