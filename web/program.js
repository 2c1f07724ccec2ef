// A program's module on the page: its compiled code (fetched and compiled
// once a page), an instance of it for each run with a file system that
// holds only the run's input files, and what the run left: its exit
// status, its standard error and the files it wrote.
//
// A run's standard streams, keys and waits are the caller's (`io`, the
// module's Module.page; see platform/web/page.js.in). Each run gets a
// memory no other run is using: a program's last run's memory, zeroed, or
// a new one. A browser lets a page hold only so many memories, and frees
// those it is done with only at its garbage collector's leisure.

import { concat } from './text.js';

const compiled = new Map();  // program: Promise of {create, wasm}
const memories = new Map();  // program: memories of ended runs, free again

// A program's exit unwinds it by a throw, which may surface as the page's
// error or rejection; it is how a run ends, not a fault.
const isExit = (e) => e && e.name === 'ExitStatus';
window.addEventListener('unhandledrejection', (e) => { if (isExit(e.reason)) e.preventDefault(); });
window.addEventListener('error', (e) => { if (isExit(e.error)) e.preventDefault(); });

function load(name) {
  if (!compiled.has(name)) {
    const js = new URL(`bin/${name}.js`, import.meta.url);
    const wasm = new URL(`bin/${name}.wasm`, import.meta.url);
    const loading = Promise.all([import(js.href), WebAssembly.compileStreaming(fetch(wasm))])
      .then(([module, code]) => ({ create: module.default, wasm: code }));
    // A failed load is tried again by the next run.
    loading.catch(() => compiled.delete(name));
    compiled.set(name, loading);
  }
  return compiled.get(name);
}

// A name the run's working directory can hold as it stands.
export function plainName(name) {
  return typeof name === 'string' && name !== '' && name !== '.' && name !== '..' && !/[/\0]/.test(name);
}

export class Program {
  constructor(name) {
    this.name = name;
    this.module = null;  // the emscripten module of the run, once it has one
  }

  // One run: args its arguments, files {name: Uint8Array} laid in its
  // working directory, env variables beyond the page's own (TERM, LANG),
  // io its streams and waits. Resolves with {status, stderr, results,
  // crash}: results the files it wrote ([{name, bytes}]; an input it left
  // as it was is none), crash what went wrong where it could not run or
  // ended without an exit status (status 134 then). Never rejects.
  async run({ args = [], files = {}, env = {}, io }) {
    const stderr = [];
    let memory = null;
    try {
      for (const name of Object.keys(files)) {
        if (!plainName(name)) throw new Error(`a file cannot be named ${JSON.stringify(name)} here`);
      }
      const { create, wasm } = await load(this.name);
      memory = (memories.get(this.name) || []).pop() || null;
      if (memory) new Uint8Array(memory.buffer).fill(0);
      const status = await this.main({ create, wasm, memory, args, files, env, stderr, io,
                                       took: (m) => { memory = m; } });
      return { status, stderr: text(stderr), results: this.results(files) };
    } catch (e) {
      return { status: 134, stderr: text(stderr), results: [], crash: String(e && e.message ? e.message : e) };
    } finally {
      // The instance is done with its memory: no code of it runs again.
      if (memory) {
        if (!memories.has(this.name)) memories.set(this.name, []);
        memories.get(this.name).push(memory);
      }
    }
  }

  // The module made and its main run; resolves with the exit status,
  // rejects with what kept it from one.
  main({ create, wasm, memory, args, files, env, stderr, io, took }) {
    return new Promise((resolve, reject) => {
      const fail = (what) => reject(what instanceof Error ? what : new Error(String(what)));
      const page = {
        write: (fd, bytes) => {
          if (fd === 2) stderr.push(bytes);
          io.write(fd, bytes);
        },
        key: (timeoutMs) => io.key(timeoutMs),
        keysWaiting: () => io.keysWaiting(),
        discardKeys: () => io.discardKeys(),
        sleep: (ms) => io.sleep(ms),
        yieldTurn: () => io.yieldTurn(),
        line: (n) => io.line(n),
      };
      const settings = {
        page, files, pageEnv: env, thisProgram: this.name,
        print: () => {}, printErr: () => {},
        onExit: resolve,
        onAbort: fail,
        instantiateWasm: (imports, receive) => {
          try {
            took(memoryOf(imports));
            WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), fail);
          } catch (e) {
            fail(e);
          }
          return {};
        },
      };
      if (memory) settings.wasmMemory = memory;
      create(settings).then((module) => {
        this.module = module;
        this.callMain(args);
      }, fail).catch(fail);
    });
  }

  // main with its argv, through page_run (platform/web/run.c). The status
  // comes from the program's exit (onExit), whether the run ends before
  // its first wait or after its last; the ExitStatus thrown to unwind it
  // is no error.
  callMain(args) {
    const M = this.module;
    const argv = [this.name, ...args];
    const ptrs = argv.map((s) => {
      const size = M.lengthBytesUTF8(s) + 1;
      const p = M._malloc(size);
      M.stringToUTF8(s, p, size);
      return p;
    });
    const array = M._malloc(4 * (ptrs.length + 1));
    ptrs.forEach((p, i) => { M.HEAP32[(array >> 2) + i] = p; });
    M.HEAP32[(array >> 2) + ptrs.length] = 0;
    try {
      M._page_run(argv.length, array);
    } catch (e) {
      if (!isExit(e)) throw e;
    }
  }

  // The files the run left in its working directory, but for the inputs
  // it left as they were.
  results(inputs) {
    const FS = this.module.FS;
    const out = [];
    for (const name of FS.readdir('/run')) {
      if (name === '.' || name === '..') continue;
      const bytes = FS.readFile(`/run/${name}`);
      if (Object.hasOwn(inputs, name) && equal(inputs[name], bytes)) continue;
      out.push({ name, bytes });
    }
    return out;
  }
}

// The memory among a module's imports (their names are the build's, minified).
function memoryOf(imports) {
  for (const space of Object.values(imports)) {
    for (const value of Object.values(space)) if (value instanceof WebAssembly.Memory) return value;
  }
  return null;
}

function text(parts) {
  return new TextDecoder().decode(concat(parts));
}

function equal(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}
