// The page's wiring: the controls, the terminal and the outcome view, for
// runs of web/run.js. The catalogue (each program's sample, what it reads,
// its result file) is the build's programs.json; the words for visitors
// are the page's own. A link starts a run: ?program=NAME&sample=FILE, or
// #program=NAME&name=FILE&data=BASE64URL with the file in it.
import { Run } from './run.js';
import { plainName } from './program.js';
import { describe, fromBase64Url, isUtf8Text, textOf, toBase64Url } from './text.js';

const ABOUT = new Map([
  ['zerozone', ['counts the regions of zeros in a matrix of integers (cells touching in any of 8 directions).',
                'It reads a file: the number of rows, the number of columns (2 to 100 each), then the numbers row by row.']],
  ['tiles', ['solves the 3 x 3 sliding-tile puzzle by a search, showing every move.',
             'It reads a file: 3, 3, then the board: 0 for the empty cell and the tiles 1 to 8.']],
  ['wordlink2', ['tries orders of a word list, laying each word over the end of the one before, and keeps the shortest line.',
                 'It reads a file: one word per line, at most 49.']],
  ['textfix2', ['turns the first line of a file into the second by single-character edits, each lowering the shift measure.',
                'It reads a file of two lines: the source, then the target.']],
  ['textfix', ['does what textfix2 does with the position measure (how many characters differ).',
               'It reads a file of two lines: the source, then the target.']],
  ['choosek', ['asks for m and k and counts the ways to choose k of m, printing every step of Pascal\'s rule.',
               'It asks for two numbers, typed at the screen; a file gives them a line each.']],
  ['samesum', ['lists the two-digit numbers whose multiples by 2 to 9 all have the same digit sum.',
               'It reads nothing.']],
]);

// The keys under the screen, for a touch screen: label, what they send.
const KEYS = [['Enter', '\r'], ['Esc', '\x1b'], ['Space', ' '], ['Backspace', '\x7f'], ['Tab', '\t'],
              ['Left', '\x1b[D', '\u2190'], ['Up', '\x1b[A', '\u2191'], ['Down', '\x1b[B', '\u2193'],
              ['Right', '\x1b[C', '\u2192'], ['Ctrl-C', '\x03'], ['Ctrl-D', '\x04']];
const LINK_LIMIT = 8 * 1024;

// The PC's text-mode palette, in the terminal's (ANSI) order.
const THEME = {
  foreground: '#AAAAAA', background: '#000000', cursor: '#AAAAAA',
  black: '#000000', red: '#AA0000', green: '#00AA00', yellow: '#AA5500',
  blue: '#0000AA', magenta: '#AA00AA', cyan: '#00AAAA', white: '#AAAAAA',
  brightBlack: '#555555', brightRed: '#FF5555', brightGreen: '#55FF55', brightYellow: '#FFFF55',
  brightBlue: '#5555FF', brightMagenta: '#FF55FF', brightCyan: '#55FFFF', brightWhite: '#FFFFFF',
};

const $ = (id) => document.getElementById(id);
const app = { term: null, run: null, user: null, programs: new Map(), urls: [] };
window.app = app;

function say(text) { $('status').textContent = text; }

// --- the terminal ---------------------------------------------------------------

function openTerminal() {
  const term = new window.Terminal({
    cols: 80, rows: 25, theme: THEME, fontSize: 16, scrollback: 0,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    allowProposedApi: true, convertEol: false,
  });
  term.open($('terminal'));
  // Tab and Shift+Tab move between the page's controls: no program reads Tab.
  term.attachCustomKeyEventHandler((e) => e.key !== 'Tab');
  term.textarea.setAttribute('aria-label', 'The program\'s keyboard input');
  term.onData((data) => { if (app.run) app.run.type(data); });
  // When the first frame of a program's output was drawn (the benchmarks).
  term.onRender(() => {
    if (app.firstFrameAt === undefined && app.run && app.run.tty.frames > 0) app.firstFrameAt = performance.now();
  });
  app.term = term;
}

// The 80 x 25 screen as large as the window lets it be, never wider: the
// font made smaller until it fits.
function fit() {
  const term = app.term;
  const beside = window.innerWidth >= 1000 ? 380 : 0;
  const width = Math.max(160, Math.min(document.documentElement.clientWidth - 28 - beside, 1400));
  const height = Math.max(200, window.innerHeight - $('screen').getBoundingClientRect().top - 40);
  // In half pixels, so that a phone's screen loses little of its width.
  let size = Math.floor(2 * Math.min(width / (80 * 0.6), height / (25 * 1.2))) / 2;
  size = Math.max(4, Math.min(size, 32));
  for (;;) {
    if (term.options.fontSize !== size) term.options.fontSize = size;
    const drawn = term.element.querySelector('.xterm-screen').getBoundingClientRect().width;
    if (drawn <= width || size <= 4) break;
    size -= 0.5;
  }
}

function fillKeys() {
  for (const [name, data, glyph] of KEYS) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = glyph || name;
    button.setAttribute('aria-label', name);
    // The terminal keeps the focus (and a phone its keyboard).
    button.addEventListener('pointerdown', (e) => e.preventDefault());
    button.addEventListener('click', () => { if (app.run) app.run.type(data); });
    $('keys').append(button);
  }
  const keyboard = document.createElement('button');
  keyboard.type = 'button';
  keyboard.id = 'keyboard';
  keyboard.textContent = 'Keyboard';
  keyboard.addEventListener('click', () => app.term.focus());
  $('keys').append(keyboard);
}

// --- the choice of program and input ------------------------------------------------

function fillPrograms() {
  for (const name of app.programs.keys()) $('program').add(new Option(name, name));
}

function fillSamples() {
  const info = app.programs.get($('program').value);
  const select = $('sample');
  select.length = 0;
  if (app.user) select.add(new Option(`your file: ${app.user.name}`, '\0user'));
  if (info.reads === 'typed') select.add(new Option('none: type at the screen', ''));
  if (info.sample && info.reads !== 'nothing') select.add(new Option(`${info.sample} (bundled)`, info.sample));
  if (info.reads === 'nothing') select.add(new Option('none: it reads nothing', ''));
  select.disabled = info.reads === 'nothing';
  select.value = info.reads === 'nothing' ? '' : app.user ? '\0user' : defaultInput(info);
  const [what, form] = ABOUT.get(info.name) || ['', ''];
  $('about').textContent = what && `${info.name} ${what}`;
  $('input-form').textContent = form;
  showInput();
}

// A program that reads typed lines starts with none (the visitor types);
// one that reads a file with its sample.
function defaultInput(info) {
  return info.reads === 'typed' || !info.sample ? '' : info.sample;
}

// The chosen input, shown as text beside the picker.
async function showInput() {
  const box = $('input-view-box');
  const program = $('program').value;
  let file = null;
  try {
    file = await input(program, $('sample').value);
  } catch {}
  if (program !== $('program').value) return;
  updateLink();
  box.hidden = !file;
  if (!file) return;
  $('input-view-title').textContent = `${file.name} (${describe(file.bytes, textOf(file.bytes))})`;
  $('input-view').textContent = decodeShown(file.bytes, textOf(file.bytes));
}

// A program's input: the visitor's file, or its own sample by exact name
// (anything else is refused, never fetched).
async function input(program, sample) {
  const info = app.programs.get(program);
  if (sample === '\0user' && app.user) return app.user;
  if (!sample || info.reads === 'nothing') return null;
  const shown = sample.replace(/[\0-\x1f\x7f]/g, '?');
  if (sample !== info.sample) throw new Error(`no sample ${shown} (its sample is ${info.sample || 'none'})`);
  const response = await fetch(`samples/${encodeURIComponent(sample)}`);
  if (!response.ok) throw new Error(`no sample ${shown} on this site`);
  return { name: sample, bytes: new Uint8Array(await response.arrayBuffer()), sample: true };
}

function useFile(file) {
  return file.arrayBuffer().then((buffer) => {
    app.user = { name: file.name, bytes: new Uint8Array(buffer) };
    fillSamples();
  });
}

// The text the run is to use: the visitor's choice, else today's for a
// file that is UTF-8 with letters beyond ASCII.
function textFor(file) {
  const chosen = $('text').value;
  if (chosen !== 'auto') return { text: chosen, why: 'as chosen' };
  if (file && isUtf8Text(file.bytes)) return { text: 'unix', why: 'your file is UTF-8' };
  return { text: 'dos', why: '' };
}

// A run's input: for a program that reads a file, the file under its own
// name in the working directory and its name as the argument; for one that
// reads standard input, the file's lines typed one at each prompt.
function runOptions(program, file, text) {
  const info = app.programs.get(program);
  const env = text === 'unix' ? { DOSCLASSICS_TEXT: 'unix' } : {};
  if (!file || info.reads === 'nothing') return { program, env };
  if (info.reads === 'typed') {
    const lines = new TextDecoder().decode(file.bytes).replace(/\r/g, '').split('\n');
    if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    return { program, env, typed: lines };
  }
  return { program, env, args: [file.name], files: { [file.name]: file.bytes } };
}

// --- a run ------------------------------------------------------------------------

async function start(program, sample) {
  if (!app.programs.has(program)) { say(`There is no program ${program} here.`); return null; }
  // The last run is gone from the moment a new one is asked for.
  const last = app.run;
  app.run = null;
  if (last && !last.result) {
    last.stop();
    await last.outcome;
  }
  let file;
  try {
    file = await input(program, sample);
  } catch (e) {
    say(`${program}: ${e.message}`);
    return null;
  }
  const { text, why } = textFor(file);
  app.term.reset();
  showOutcome(null);
  const run = new Run({ ...runOptions(program, file, text), term: app.term });
  run.text = text;
  app.run = run;
  $('stop').disabled = false;
  $('run').textContent = 'Run again';
  const said = text === 'unix' ? 'today\'s text (UTF-8, LF)' : 'DOS text (code page 866, CR LF)';
  say(`${program} is running, in ${said}${why ? `: ${why}` : ''}`);
  app.term.focus();
  run.start();
  run.outcome.then((outcome) => { if (app.run === run) showOutcome(outcome, text); });
  return run;
}
app.start = start;

function clearOutcome() {
  for (const url of app.urls) URL.revokeObjectURL(url);
  app.urls = [];
  $('results').textContent = '';
  $('stderr').textContent = '';
}

function showOutcome(outcome, text) {
  clearOutcome();
  if (!outcome) return;
  $('stop').disabled = true;
  const how = outcome.status === 130 ? ' (stopped, as by Ctrl-C)' : outcome.status === 0 ? ' (success)' : '';
  const said = text === 'unix' ? 'today\'s text' : 'DOS text';
  say(outcome.crash ? `${outcome.program} failed: ${outcome.crash}`
                    : `${outcome.program} ended with exit status ${outcome.status}${how}, in ${said}`);
  $('stderr').textContent = outcome.stderr || '';
  for (const { name, bytes } of outcome.results) {
    const box = document.createElement('div');
    const link = document.createElement('a');
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    app.urls.push(url);
    link.href = url;
    link.download = name;
    link.textContent = `Download ${name}`;
    link.className = 'result';
    const note = document.createElement('span');
    note.textContent = ` (${bytes.length} bytes, ${describe(bytes, text)}); as text:`;
    const view = document.createElement('pre');
    view.className = 'decoded';
    view.textContent = decodeShown(bytes, text);
    box.append(link, note, view);
    $('results').append(box);
  }
}

function decodeShown(bytes, text) {
  return new TextDecoder(text === 'unix' ? 'utf-8' : 'ibm866').decode(bytes).replace(/\r\n/g, '\n');
}

// --- links ------------------------------------------------------------------------------

// The address that starts this run again: the visitor's file in its
// fragment (never sent to a server), a sample by name.
function updateLink() {
  const link = $('link');
  const program = $('program').value;
  const sample = $('sample').value;
  const params = new URLSearchParams({ program });
  link.hidden = false;
  link.textContent = 'Link to this run';
  if (sample === '\0user' && app.user) {
    if (app.user.bytes.length > LINK_LIMIT) {
      link.removeAttribute('href');
      link.textContent = 'No link to this run: your file is over 8 KB';
      return;
    }
    params.set('name', app.user.name);
    params.set('data', toBase64Url(app.user.bytes));
  } else if (sample) {
    params.set('sample', sample);
  }
  link.href = `#${params}`;
}

// A run a link asks for, as a fragment or a query; null when it asks none.
function linked() {
  const hash = new URLSearchParams(location.hash.slice(1));
  const query = new URLSearchParams(location.search);
  const params = hash.has('program') ? hash : query;
  if (!params.has('program')) return null;
  const program = params.get('program');
  if (!app.programs.has(program)) return { error: `There is no program ${program} here.` };
  if (params.has('data')) {
    const name = params.get('name') || 'input.txt';
    const bytes = fromBase64Url(params.get('data'));
    if (!plainName(name) || bytes === null) return { error: 'The link\'s file is damaged; pick an input.' };
    return { program, file: { name, bytes } };
  }
  const info = app.programs.get(program);
  return { program, sample: params.has('sample') ? params.get('sample') : defaultInput(info) };
}

async function followLink() {
  const want = linked();
  if (!want) return;
  if (want.error) { say(want.error); return; }
  $('program').value = want.program;
  if (want.file) app.user = want.file;
  fillSamples();
  await start(want.program, want.file ? '\0user' : want.sample);
}

// --- the page ----------------------------------------------------------------------------

function wire() {
  $('program').addEventListener('change', () => {
    fillSamples();
    clearOutcome();
    say(`${$('program').value}: press Run.`);
  });
  $('sample').addEventListener('change', showInput);
  $('file').addEventListener('change', () => { if ($('file').files[0]) useFile($('file').files[0]); });
  $('run').addEventListener('click', () => {
    // Within the press itself, so that a phone opens its keyboard.
    app.term.focus();
    start($('program').value, $('sample').value);
  });
  $('stop').addEventListener('click', () => { if (app.run) app.run.stop(); });
  $('link').addEventListener('click', () => { updateLink(); });
  window.addEventListener('hashchange', followLink);
  window.addEventListener('resize', fit);
  const screen = $('screen');
  screen.addEventListener('dragover', (e) => { e.preventDefault(); screen.classList.add('dragging'); });
  screen.addEventListener('dragleave', () => screen.classList.remove('dragging'));
  screen.addEventListener('drop', (e) => {
    e.preventDefault();
    screen.classList.remove('dragging');
    if (e.dataTransfer.files[0]) useFile(e.dataTransfer.files[0]);
  });
}

// The site kept for offline use (sw.js); a new build's worker, once it
// has taken over from an older one, is said on the page.
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  let worker = navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (worker) $('update').hidden = false;
    worker = navigator.serviceWorker.controller;
  });
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

async function main() {
  if (window.pageUnusable) return;
  openTerminal();
  fillKeys();
  wire();
  const list = await fetch('programs.json').then((r) => (r.ok ? r.json() : null)).catch(() => null);
  if (!list) { say('The list of programs could not be loaded; reload the page.'); return; }
  for (const p of list.programs) app.programs.set(p.name, p);
  fillPrograms();
  fillSamples();
  fit();
  keepOffline();
  app.ready = true;
  await followLink();
}
main();
