// Whole keys out of the bytes a terminal sends for them: a character in
// UTF-8 or in the locale's 8-bit charset (charset.h), an escape sequence
// (arrow, function key, Alt + key) or a lone Escape. The bytes come from
// the caller, who owns the terminal and the waiting (terminal::ReadKey).
#pragma once

namespace keys {

// The next byte within timeout_ms (-1: no limit), or a negative value when
// none came (the end of input, a time out, a redraw the caller must do).
using ByteSource = int (*)(int timeout_ms);

// How long the rest of a key's bytes are waited for once its first came:
// the bytes of one key arrive together.
constexpr int kKeyGapMs = 25;

// One whole key: a character as its code page 866 byte, 0 when the page has
// none; an escape sequence or a lone Escape as 27. Its first byte within
// timeout_ms; a negative value from source in its place is returned as it
// is. A byte read past the key's end (a character that breaks off a UTF-8
// sequence) is kept as the first of the next key.
int Decode(ByteSource source, int timeout_ms);

// Forgets the byte kept for the next key, as the keys typed ahead are dropped.
void Forget();

}  // namespace keys
