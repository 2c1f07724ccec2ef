// The standard streams as the programs knew them.
//
// Output: where the output module says (output.h): bytes unchanged into a
// file or a pipe; at a terminal shown as code page 866 glyphs (stdout_writer);
// while the direct console's screen is drawn, into the screen model at the
// shared cursor.
//
// Input: "%d" numbers, single characters and key presses from standard
// input; at the end of input every read returns at once, and so does every
// key wait whose prompt goes into a file or a pipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>  // EOF

namespace dos {

[[gnu::format(printf, 1, 2)]] int printf(const char* format, ...);
// n bytes of output as they stand, the same way as printf's: for text a
// program has formed itself, a block at a time.
void fwrite_stdout(const char* s, std::size_t n);

// "%d" on standard input: 1 with *value set (clamped to 32 bits), 0 when
// the next text is no number (it stays unread), EOF at the end of input.
int scanint(std::int32_t* value);
// One byte of standard input, or EOF.
int getchar();
// Where standard input ended with a failed read (choosek < .: EISDIR),
// that read's errno; 0 where it is at its end or has not ended.
int stdin_failure();
// Discards what is waiting unread at a terminal: the rest of the line
// already read. Lines typed or pasted ahead stay for the next read of a
// line; the next key wait (getkey) drops them, so that a closing message
// cannot flash by unseen. Redirected input is not touched.
void fflush_stdin();
// The waits for a key. Each blocks only where its prompt is seen: where
// standard output is not a terminal it returns at once, as at the end of
// input, reads nothing and leaves the terminal's modes alone.
//
// On a drawn screen with the keys coming from the terminal, a wait that
// goes on for kHintAfterMs without a key, while the screen does not say
// which key ends it, says so on the bottom row as keyhint does (conio.h),
// until the key: getkey "Any key goes on" unless its prompt is kShown;
// waitchar, whose prompt asks for a key while only Enter ends the wait,
// "Enter goes on" once another key was typed (kHintAfterMs after the last
// key). A quick key leaves the screen as the program drew it; the
// transcript, the result files and the last screen never hold the hint.
// Where no screen is drawn (a glyph transcript at the terminal) nothing is
// added: what is written there stays, and the terminal's own line editing
// shows no key to the program before Enter.
constexpr int kHintAfterMs = 3000;
// Whether the screen shows the program's own prompt for a getkey.
enum class Prompt { kNone, kShown };
//
// The character a prompt waits for, as getchar: at a terminal the wait
// ends with Enter.
int waitchar();
// One key press without echo: at a terminal without waiting for Enter; a
// key that sends several bytes counts once. Otherwise the next byte.
// -1 at the end of input.
int getkey(Prompt prompt = Prompt::kNone);

}  // namespace dos
