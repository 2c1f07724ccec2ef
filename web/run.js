// One run of a program on the page: a fresh instance of its module (fresh
// memory, a fresh file system holding only the run's input files), its
// standard streams and screen on the page's terminal, and what a
// terminal's driver does for a program at a Unix terminal:
//   - output processing: a line feed goes out as CR LF;
//   - keys one at a time while the program waits for a key, a line at a
//     time, echoed and edited (Backspace, Ctrl-D), while it reads a line;
//   - Ctrl-C, and the page's Stop button, end the run as SIGINT does.
// The program's side is platform/web/page.js.

const STOPPED = -3;
const NO_KEY = -4;

// The compiled modules, by program, so that a second run compiles nothing.
const compiled = new Map();

async function factory(program) {
  const url = new URL(`bin/${program}.js`, import.meta.url);
  const module = await import(url.href);
  return module.default;
}

async function wasmModule(program) {
  if (!compiled.has(program)) {
    const url = new URL(`bin/${program}.wasm`, import.meta.url);
    compiled.set(program, WebAssembly.compileStreaming(fetch(url)));
  }
  return compiled.get(program);
}

// Keys as xterm.js hands them over: an escape sequence (an arrow, a
// function key, Alt with a key) is one key, Escape; anything else a key
// a character, by its code point.
function keysOf(data) {
  if (data.startsWith('\x1b')) return [0x1b];
  return Array.from(data, (ch) => ch.codePointAt(0));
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

export class Run {
  // program: a program's name; args: its arguments; files: {name: Uint8Array}
  // laid in its working directory; typed: lines typed one at each wait for
  // input (a file read as standard input); term: the xterm.js terminal.
  constructor({ program, args = [], files = {}, typed = [], term }) {
    this.program = program;
    this.args = args;
    this.inputs = files;
    this.typed = [...typed];
    this.term = term;
    this.keys = [];
    this.waiter = null;     // resolves the wait for a key, the sleep or the turn
    this.stopped = false;
    this.waiting = false;   // the program waits for a key or a line
    this.reads = 0;         // keys and lines it has taken so far
    this.pendingWrites = 0; // writes xterm.js has not yet processed
    this.out = [];          // output not yet handed to xterm.js
    this.outBytes = 0;
    this.stderr = [];
    this.lineLeft = null;   // bytes of a line beyond what the last read took
    this.ended = false;
    this.status = null;
    this.results = [];      // [{name, bytes}]: the files it wrote
    this.frames = 0;
    this.done = new Promise((resolve) => { this.finish = resolve; });
  }

  // --- the page's side --------------------------------------------------

  // Keys typed at the terminal (xterm.js onData).
  type(data) {
    if (this.ended) return;
    for (const k of keysOf(data)) {
      if (k === 3) { this.stop(); return; }
      this.keys.push(k);
    }
    this.wake(0);
  }

  stop() {
    if (this.ended || this.stopped) return;
    this.stopped = true;
    this.wake(STOPPED);
  }

  // The program's wait hears of a key (0) or of the end (STOPPED); a
  // pause or a turn hears only of the end.
  wake(value) {
    if (this.waiter) this.waiter(value);
  }

  // All output so far has reached the terminal's buffer.
  drained() {
    return this.pendingWrites === 0 && this.out.length === 0;
  }

  // --- the program's side (Module.page) -----------------------------------

  // Output is handed to the terminal in one write a turn of the page's
  // event loop: whenever the program hands control back (or a megabyte has
  // gathered), so that a run of many small frames costs the terminal few
  // writes.
  write(fd, bytes) {
    if (fd === 2) this.stderr.push(bytes);
    const data = withCrLf(bytes);
    this.out.push(data);
    this.outBytes += data.length;
    ++this.frames;
    if (this.outBytes >= 1 << 20) this.flush();
  }

  flush() {
    if (this.out.length === 0) return;
    const data = this.out.length === 1 ? this.out[0] : concat(this.out);
    this.out = [];
    this.outBytes = 0;
    ++this.pendingWrites;
    this.term.write(data, () => {
      --this.pendingWrites;
      this.settle();
    });
  }

  // The next line of a file read as standard input, typed at a wait.
  typeAhead() {
    if (this.keys.length === 0 && this.typed.length > 0) {
      const line = this.typed.shift();
      for (const ch of line) this.keys.push(ch.codePointAt(0));
      this.keys.push(13);
    }
  }

  // The next key; with timeoutMs (not -1), NO_KEY when none came by then.
  async nextKey(timeoutMs = -1) {
    for (;;) {
      if (this.stopped) return STOPPED;
      this.typeAhead();
      if (this.keys.length > 0) return this.keys.shift();
      this.flush();
      this.waiting = true;
      const v = await new Promise((resolve) => {
        const timer = timeoutMs >= 0 ? setTimeout(() => { this.waiter = null; resolve(NO_KEY); }, timeoutMs) : null;
        this.waiter = (value) => {
          this.waiter = null;
          if (timer !== null) clearTimeout(timer);
          resolve(value);
        };
      });
      this.waiting = false;
      if (v === STOPPED || v === NO_KEY) return v;
    }
  }

  async key(timeoutMs) {
    const k = await this.nextKey(timeoutMs);
    if (k >= 0) ++this.reads;
    return k;
  }

  keysWaiting() {
    return this.keys.length;
  }

  discardKeys() {
    this.keys.length = 0;
  }

  sleep(ms) {
    this.flush();
    if (this.stopped) return Promise.resolve(STOPPED);
    return new Promise((resolve) => {
      const timer = setTimeout(() => { this.waiter = null; resolve(0); }, ms);
      this.waiter = (v) => {
        if (v !== STOPPED) return;
        this.waiter = null;
        clearTimeout(timer);
        resolve(STOPPED);
      };
    });
  }

  // A turn of the page's event loop: a task of its own (a message to
  // itself), so the page draws and handles its events meanwhile.
  yieldTurn() {
    this.flush();
    if (this.stopped) return Promise.resolve(STOPPED);
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { this.waiter = null; resolve(this.stopped ? STOPPED : 0); };
      this.waiter = (v) => {
        if (v !== STOPPED) return;
        this.waiter = null;
        resolve(STOPPED);
      };
      channel.port2.postMessage(0);
    });
  }

  // A line typed, echoed and edited as a terminal in its normal mode does;
  // at most n bytes of it, the rest kept for the next read.
  async line(n) {
    if (this.lineLeft === null) {
      const encoder = new TextEncoder();
      const chars = [];
      let ended = false;
      for (;;) {
        const k = await this.nextKey();
        if (k === STOPPED) return STOPPED;
        if (k === 13 || k === 10) {
          this.write(1, new Uint8Array([10]));
          chars.push('\n');
          break;
        }
        if (k === 4) {  // Ctrl-D: the line so far, or the end of input
          ended = chars.length === 0;
          break;
        }
        if (k === 127 || k === 8) {
          if (chars.length > 0) {
            chars.pop();
            this.write(1, new Uint8Array([8, 32, 8]));
          }
          continue;
        }
        if (k < 0x20) continue;
        const ch = String.fromCodePoint(k);
        chars.push(ch);
        this.write(1, encoder.encode(ch));
      }
      ++this.reads;
      if (ended) return 0;
      this.lineLeft = encoder.encode(chars.join(''));
    }
    const part = this.lineLeft.slice(0, n);
    this.lineLeft = this.lineLeft.length > n ? this.lineLeft.slice(n) : null;
    return part;
  }

  // --- running ----------------------------------------------------------------

  async start() {
    const [create, wasm] = await Promise.all([factory(this.program), wasmModule(this.program)]);
    this.module = await create({
      page: this,
      files: this.inputs,
      thisProgram: this.program,
      print: () => {},
      printErr: () => {},
      onExit: (status) => this.exitedWith(status),
      onAbort: (what) => this.exitedWith({ crash: String(what) }),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
        return {};
      },
    });
    this.exitedWith = () => {};
    const status = await this.callMain();
    this.end(status);
    return this;
  }

  async callMain() {
    const M = this.module;
    const argv = [this.program, ...this.args];
    const ptrs = argv.map((s) => {
      const size = M.lengthBytesUTF8(s) + 1;
      const p = M._malloc(size);
      M.stringToUTF8(s, p, size);
      return p;
    });
    const array = M._malloc(4 * (ptrs.length + 1));
    ptrs.forEach((p, i) => { M.HEAP32[(array >> 2) + i] = p; });
    M.HEAP32[(array >> 2) + ptrs.length] = 0;
    // The status comes from the program's exit (onExit), whether the run
    // ends before its first wait or after its last; the ExitStatus thrown
    // to unwind it is no error.
    const exited = new Promise((resolve) => { this.exitedWith = resolve; });
    try {
      M._page_run(argv.length, array);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) this.exitedWith({ crash: String(e) });
    }
    const how = await exited;
    if (typeof how === 'number') return how;
    this.crash = how.crash;
    return 134;
  }

  // Once ended and all it wrote is on the terminal, the run is settled.
  settle() {
    if (!this.ended || this.settled || this.pendingWrites > 0 || !this.finish) return;
    this.settled = true;
    this.finish(this);
  }

  end(status) {
    this.flush();
    this.ended = true;
    this.waiting = false;
    this.status = status;
    this.stderrText = new TextDecoder().decode(concat(this.stderr));
    this.results = [];
    const FS = this.module.FS;
    for (const name of FS.readdir('/run')) {
      if (name === '.' || name === '..') continue;
      const bytes = FS.readFile(`/run/${name}`);
      const input = this.inputs[name];
      if (input && equal(input, bytes)) continue;
      this.results.push({ name, bytes });
    }
    this.settle();
  }
}

function concat(parts) {
  const n = parts.reduce((sum, p) => sum + p.length, 0);
  const out = new Uint8Array(n);
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out;
}

function equal(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}
