// Where the programs' output goes, decided here and asked by everything
// that writes or waits: the direct console (conio), the standard streams
// and the key waits.
//
// Standard output is a terminal or not, read at the first ask. What the
// direct console shows is chosen once, at its first call, so that a run
// that never uses it never loads the terminal's description:
//   kDrawn   a terminal the display can drive (TERM set, known, not
//            "dumb", with cursor addressing): the screen model drawn on it
//            from then on; standard-output text goes into the model too;
//   kGlyphs  a terminal it cannot drive: the transcript, each byte shown as
//            its glyph, a line at a time;
//   kPlain   a file or a pipe: the transcript, the bytes as they stand;
//   kQuiet   nothing at all, for a build that runs the programs' logic
//            without anyone watching (Quiet).
// Until the direct console's first call, standard-output text at a
// terminal is shown as glyphs, and a key wait blocks only where standard
// output is a terminal: where its prompt is seen.
#pragma once

#include <cstddef>

namespace output {

enum class Target { kUndecided, kDrawn, kGlyphs, kPlain, kQuiet };

// From now on nothing is shown and every key wait ends at once, as at the
// end of input. For a build that runs the programs' logic alone; before any
// output.
void Quiet();
// True once Quiet was called: the direct console need not even form its
// text.
inline bool IsQuiet();

// Standard output is a terminal (not so once Quiet): a key wait's prompt
// is seen there.
bool AtTerminal();

// Where standard-output text goes now: kDrawn while the screen is drawn,
// else kGlyphs at a terminal, kPlain into a file or a pipe, or kQuiet.
Target Stream();

// The direct console's target, chosen at the first call: kDrawn takes the
// terminal over there and then. Every later call only reads the choice,
// inline, since the console asks at every call.
inline Target Console();

// The screen is drawn: the direct console has taken the terminal over, and
// the end has not given it back yet.
inline bool Drawn();

// Text to where it goes now, the one place that sends it: the direct
// console's (cputn; its first call makes the console's choice) or
// standard output's (printf). On the drawn screen the console's text goes
// into the active window, standard output's at the shared cursor; at a
// terminal the display cannot drive each byte as its glyph (the console's
// tab and backspace too); into a file or a pipe as it stands.
enum class From { kConsole, kStandardOutput };
void Send(From from, const char* s, std::size_t n);

namespace detail {

struct OutputState {
  Target console;   // the direct console's target
  bool drawn;       // the screen is drawn now
  int at_terminal;  // standard output is a terminal: -1 until asked
  bool quiet;
};
extern OutputState state;

Target ChooseConsole();

}  // namespace detail

inline Target Console() {
  return detail::state.console != Target::kUndecided ? detail::state.console : detail::ChooseConsole();
}

inline bool Drawn() { return detail::state.drawn; }

inline bool IsQuiet() { return detail::state.quiet; }

}  // namespace output
