// What a Unix terminal's driver (its line discipline) does between the
// page's terminal (xterm.js) and a program:
//   - output: a line feed goes out as CR LF, the program's writes handed
//     to the terminal in one write a turn of the page's event loop;
//   - input: the bytes the terminal sends for each key, as they come, for
//     a program that reads keys; for one that reads a line, the line typed
//     at the terminal, echoed and edited as in a terminal's normal mode
//     (Backspace, Ctrl-U, Ctrl-D; a control key echoed as ^X and passed on
//     as its bytes, an arrow as ^[[A);
//   - Ctrl-C, which drops what was typed ahead and interrupts the run.
// A file read as standard input is typed a line at a time, the next line
// whenever the program wants input and nothing typed is left.

import { concat } from './text.js';

const encoder = new TextEncoder();
const ERASE = new Uint8Array([8, 32, 8]);

export class Tty {
  // term: the xterm.js terminal; typed: lines to type, one at each wait.
  constructor(term, { typed = [], onInterrupt = () => {}, onInput = () => {} } = {}) {
    this.term = term;
    this.typed = [...typed];
    this.onInterrupt = onInterrupt;
    this.onInput = onInput;
    this.input = [];        // bytes typed and not yet read
    this.line = new LineEditor((bytes) => this.write(bytes));
    this.lineLeft = null;   // bytes of a finished line beyond what a read took
    this.out = [];          // output not yet handed to the terminal
    this.outBytes = 0;
    this.pendingWrites = 0; // writes the terminal has not yet processed
    this.frames = 0;        // the program's writes so far
    this.onDrained = () => {};
  }

  // --- input --------------------------------------------------------------

  // What the terminal sends for keys typed (xterm.js onData).
  type(data) {
    const bytes = encoder.encode(data);
    const intr = bytes.indexOf(3);
    if (intr >= 0) {
      this.input.length = 0;
      this.line.clear();
      this.lineLeft = null;
      this.onInterrupt();
      return;
    }
    for (const b of bytes) this.input.push(b);
    this.onInput();
  }

  // Types the next line of a file read as standard input, when nothing
  // typed is left.
  typeAhead() {
    if (this.input.length === 0 && this.typed.length > 0) {
      for (const b of encoder.encode(this.typed.shift())) this.input.push(b);
      this.input.push(13);
    }
  }

  // The next byte typed, or -1 when there is none yet.
  byte() {
    this.typeAhead();
    return this.input.length > 0 ? this.input.shift() : -1;
  }

  bytesWaiting() {
    return this.input.length;
  }

  discard() {
    this.input.length = 0;
  }

  // At most n bytes of the line typed with its line end; 0 at the end of
  // input (Ctrl-D at a line's start); null while the line is not finished
  // (the caller waits for more input and asks again).
  readLine(n) {
    if (this.lineLeft === null) {
      const finished = this.line.edit(() => this.byte());
      if (finished === null) return null;
      if (finished === 0) return 0;
      this.lineLeft = finished;
    }
    const part = this.lineLeft.slice(0, n);
    this.lineLeft = this.lineLeft.length > n ? this.lineLeft.slice(n) : null;
    return part;
  }

  // --- output -------------------------------------------------------------

  write(bytes) {
    const data = withCrLf(bytes);
    this.out.push(data);
    this.outBytes += data.length;
    ++this.frames;
    if (this.outBytes >= 1 << 20) this.flush();
  }

  // What was written so far, to the terminal (at each wait and turn).
  flush() {
    if (this.out.length === 0) return;
    const data = concat(this.out);
    this.out = [];
    this.outBytes = 0;
    ++this.pendingWrites;
    this.term.write(data, () => {
      --this.pendingWrites;
      if (this.drained()) this.onDrained();
    });
  }

  // All output so far is in the terminal's buffer.
  drained() {
    return this.pendingWrites === 0 && this.out.length === 0;
  }
}

// A line in a terminal's normal (canonical) mode: the bytes typed taken in,
// edited and echoed through echo.
class LineEditor {
  constructor(echo) {
    this.echo = echo;
    this.chars = [];  // each character's bytes
  }

  clear() {
    this.chars = [];
  }

  // The bytes of next() (-1 when none is left) taken into the line; the
  // finished line's bytes, 0 for the end of input, or null while it goes on.
  edit(next) {
    for (let b = next(); b >= 0; b = next()) {
      if (b === 13 || b === 10) {  // Enter (CR, mapped to LF as ICRNL does)
        this.echo(new Uint8Array([10]));
        return this.finish([10]);
      }
      if (b === 4) {  // Ctrl-D: the line so far, or the end of input
        return this.chars.length === 0 ? 0 : this.finish([]);
      }
      if (b === 127 || b === 8) {
        this.erase();
      } else if (b === 21) {  // Ctrl-U: the whole line
        while (this.chars.length > 0) this.erase();
      } else if (b >= 0x80 && b < 0xC0 && this.chars.length > 0 && this.chars.at(-1)[0] >= 0xC0) {
        this.chars.at(-1).push(b);  // a UTF-8 character's next byte: one to erase
        this.echo(new Uint8Array([b]));
      } else {
        this.chars.push([b]);
        this.echo(b < 32 && b !== 9 ? new Uint8Array([94, b + 64]) : new Uint8Array([b]));
      }
    }
    return null;
  }

  erase() {
    const ch = this.chars.pop();
    if (!ch) return;
    this.echo(ERASE);
    if (ch[0] < 32 && ch[0] !== 9) this.echo(ERASE);  // shown as ^X
  }

  finish(end) {
    const bytes = Uint8Array.from([...this.chars.flat(), ...end]);
    this.chars = [];
    return bytes;
  }
}

function withCrLf(bytes) {
  let lf = 0;
  for (const b of bytes) if (b === 10) ++lf;
  if (lf === 0) return bytes;
  const out = new Uint8Array(bytes.length + lf);
  let j = 0;
  for (const b of bytes) {
    if (b === 10) out[j++] = 13;
    out[j++] = b;
  }
  return out;
}
