// One run of a program on the page's terminal: its module (Program), the
// terminal's driver between them (Tty), and the run's waits: for a key or a
// line, a pause, a turn of the page's event loop, each handing control back
// to the page until its answer comes (the routines of
// platform/web/page.js.in, Module.page). Ctrl-C and stop() end the run as
// SIGINT does (status 130, no result file).
//
// Events: 'wait' when the program waits for input with all it wrote on
// the terminal, 'end' once it has ended with all it wrote on the terminal.
// outcome resolves then with {program, status, stderr, results, crash}.
import { NO_KEY, STOPPED } from './page_codes.js';
import { Program } from './program.js';
import { Tty } from './tty.js';

export class Run extends EventTarget {
  // program: a program's name; args: its arguments; files: {name:
  // Uint8Array} laid in its working directory; env: its environment beyond
  // the page's own; typed: lines typed one at each wait for input (a file
  // read as standard input); term: the xterm.js terminal.
  constructor({ program, args = [], files = {}, env = {}, typed = [], term }) {
    super();
    this.program = new Program(program);
    this.options = { args, files, env };
    this.tty = new Tty(term, { typed, onInterrupt: () => this.stop(), onInput: () => this.wake(0) });
    this.tty.onDrained = () => this.settle();
    this.waiter = null;     // resolves the wait for a key, the pause or the turn
    this.stopped = false;
    this.inputWait = false; // the program waits for a key or a line
    this.reads = 0;         // bytes of keys and lines it has taken so far
    this.result = null;     // the program's outcome, once it has ended
    this.ended = false;     // ... and all it wrote is on the terminal
    this.outcome = new Promise((resolve) => { this.resolveOutcome = resolve; });
  }

  // The program waits for input, all it wrote on the terminal.
  get waiting() { return this.inputWait && this.tty.drained(); }

  // --- the page's side ------------------------------------------------------

  start() {
    this.program.run({ ...this.options, io: this }).then((result) => {
      this.tty.flush();
      this.result = { program: this.program.name, ...result };
      this.inputWait = false;
      this.settle();
    });
    return this;
  }

  // Keys typed at the terminal (xterm.js onData).
  type(data) {
    if (!this.result) this.tty.type(data);
  }

  stop() {
    if (this.result || this.stopped) return;
    this.stopped = true;
    this.wake(STOPPED);
  }

  // A wait hears of input (0) or of the end (STOPPED); a pause or a turn
  // hears only of the end.
  wake(value) {
    if (this.waiter) this.waiter(value);
  }

  settle() {
    if (this.result && !this.ended && this.tty.drained()) {
      this.ended = true;
      this.dispatchEvent(new Event('end'));
      this.resolveOutcome(this.result);
    } else if (this.waiting) {
      this.dispatchEvent(new Event('wait'));
    }
  }

  // --- the program's side (Module.page) ---------------------------------------

  write(fd, bytes) { this.tty.write(bytes); }
  flush() { this.tty.flush(); }
  keysWaiting() { return this.tty.bytesWaiting(); }
  discardKeys() { this.tty.discard(); }

  // Until input comes (0), the time is up (NO_KEY) or the run is to end.
  waitForInput(timeoutMs = -1) {
    return this.until((done) => {
      this.inputWait = true;
      this.settle();
      const timer = timeoutMs >= 0 ? setTimeout(() => done(NO_KEY), timeoutMs) : null;
      return () => clearTimeout(timer);
    }, true).finally(() => { this.inputWait = false; });
  }

  // The next byte of a key; with timeoutMs (not -1), NO_KEY when none
  // came by then.
  async key(timeoutMs = -1) {
    for (;;) {
      if (this.stopped) return STOPPED;
      const b = this.tty.byte();
      if (b >= 0) {
        ++this.reads;
        return b;
      }
      const v = await this.waitForInput(timeoutMs);
      if (v === STOPPED || v === NO_KEY) return v;
    }
  }

  // At most n bytes of a line typed (Tty.readLine), 0 at the end of input.
  async line(n) {
    for (;;) {
      if (this.stopped) return STOPPED;
      const r = this.tty.readLine(n);
      if (r !== null) {
        ++this.reads;
        return r;
      }
      if (await this.waitForInput() === STOPPED) return STOPPED;
    }
  }

  sleep(ms) {
    return this.until((done) => {
      const timer = setTimeout(() => done(0), ms);
      return () => clearTimeout(timer);
    });
  }

  // A turn of the page's event loop: a task of its own (a message to
  // itself), so the page draws and handles its events meanwhile.
  yieldTurn() {
    return this.until((done) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done(this.stopped ? STOPPED : 0);
      channel.port2.postMessage(0);
    });
  }

  // What begin starts, until it calls done or the run is to end (STOPPED),
  // or with input too, until input comes (0); begin's return, if any,
  // cancels what it started then.
  until(begin, input = false) {
    this.tty.flush();
    if (this.stopped) return Promise.resolve(STOPPED);
    return new Promise((resolve) => {
      const cancel = begin((value) => {
        this.waiter = null;
        resolve(value);
      });
      this.waiter = (v) => {
        if (v !== STOPPED && !input) return;
        this.waiter = null;
        if (cancel) cancel();
        resolve(v);
      };
    });
  }
}
