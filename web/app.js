// The page: pick a program and its input (a bundled sample, a file opened
// or dropped), run it on the terminal, see how it ended and take its
// result file. ?program=NAME&sample=FILE starts a run at once.
import { Run } from './run.js';

// What each program reads: a file named on its command line, or lines
// typed at the terminal (standard input), and the sample it is shown with.
const PROGRAMS = {
  zerozone: { reads: 'file', sample: 'zeros.txt', about: 'counts the regions of zeros in an integer matrix' },
  tiles: { reads: 'file', sample: 'board.txt', about: 'solves the 3 x 3 sliding-tile puzzle, showing every move' },
  wordlink2: { reads: 'file', sample: 'words.txt', about: 'keeps the shortest line that lays each word over the end of the one before' },
  textfix2: { reads: 'file', sample: 'pair.txt', about: 'turns line 1 into line 2 by greedy edits (shift measure)' },
  textfix: { reads: 'file', sample: 'pair.txt', about: 'turns line 1 into line 2 by greedy edits (position measure)' },
  choosek: { reads: 'typed', sample: '', about: 'asks for m and k and counts the combinations (a file is typed at its prompts)' },
  samesum: { reads: 'nothing', sample: '', about: 'lists the two-digit numbers whose multiples by 2..9 share one digit sum' },
};

// The PC's text-mode palette, in the terminal's (ANSI) order.
const THEME = {
  foreground: '#AAAAAA', background: '#000000', cursor: '#AAAAAA',
  black: '#000000', red: '#AA0000', green: '#00AA00', yellow: '#AA5500',
  blue: '#0000AA', magenta: '#AA00AA', cyan: '#00AAAA', white: '#AAAAAA',
  brightBlack: '#555555', brightRed: '#FF5555', brightGreen: '#55FF55', brightYellow: '#FFFF55',
  brightBlue: '#5555FF', brightMagenta: '#FF55FF', brightCyan: '#55FFFF', brightWhite: '#FFFFFF',
};

const $ = (id) => document.getElementById(id);
const term = new window.Terminal({
  cols: 80, rows: 25, theme: THEME, fontSize: 16, scrollback: 0,
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
  allowProposedApi: true, convertEol: false,
});
term.open($('terminal'));

const app = { term, run: null, user: null, samples: [] };
// A program's exit unwinds it by a throw, which may surface here; it is
// how a run ends, not a fault.
window.addEventListener('unhandledrejection', (e) => {
  if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
});
window.addEventListener('error', (e) => {
  if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
});
window.app = app;

// The terminal as large as the window lets it be, 80 x 25 cells always,
// with room beside it for how the run ended where the window is wide.
function fit() {
  const beside = window.innerWidth >= 1000 ? 380 : 0;
  const width = Math.max(320, Math.min(window.innerWidth - 40 - beside, 1400));
  const height = Math.max(200, window.innerHeight - $('screen').getBoundingClientRect().top - 40);
  let size = Math.floor(Math.min(width / (80 * 0.6), height / (25 * 1.2)));
  size = Math.max(8, Math.min(size, 32));
  if (term.options.fontSize !== size) term.options.fontSize = size;
}
window.addEventListener('resize', fit);

term.onData((data) => { if (app.run) app.run.type(data); });
// When the first frame of a program's output was drawn (the benchmarks).
term.onRender(() => {
  if (app.firstFrameAt === undefined && app.run && app.run.frames > 0) app.firstFrameAt = performance.now();
});

function fillPrograms() {
  for (const name of Object.keys(PROGRAMS)) $('program').add(new Option(name, name));
}

function fillSamples(program) {
  const select = $('sample');
  select.length = 0;
  const info = PROGRAMS[program];
  if (info.reads === 'nothing') {
    select.add(new Option('(reads nothing)', ''));
    select.disabled = true;
  } else {
    select.disabled = false;
    if (info.reads === 'typed') select.add(new Option('(none: type at the terminal)', ''));
    for (const name of app.samples) select.add(new Option(name, name));
    select.value = info.sample;
  }
  if (app.user) select.add(new Option(`your file: ${app.user.name}`, '\0user'), 0);
  if (app.user && info.reads !== 'nothing') select.value = '\0user';
  $('about').textContent = `${program}: ${info.about}`;
}

async function input(program, sample) {
  if (sample === '\0user' && app.user) return app.user;
  if (!sample) return null;
  const response = await fetch(`samples/${encodeURIComponent(sample)}`);
  if (!response.ok) throw new Error(`no sample ${sample}`);
  return { name: sample, bytes: new Uint8Array(await response.arrayBuffer()) };
}

function useFile(file) {
  file.arrayBuffer().then((buffer) => {
    app.user = { name: file.name, bytes: new Uint8Array(buffer) };
    fillSamples($('program').value);
  });
}

// A run's input: for a program that reads a file, the file under its own
// name in the working directory and its name as the argument; for one that
// reads standard input, the file's lines typed one at each prompt.
function runOptions(program, file) {
  const info = PROGRAMS[program];
  if (!file || info.reads === 'nothing') return { program };
  if (info.reads === 'typed') {
    const text = new TextDecoder().decode(file.bytes).replace(/\r/g, '');
    const lines = text.split('\n');
    if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    return { program, typed: lines };
  }
  return { program, args: [file.name], files: { [file.name]: file.bytes } };
}

async function start(program, sample) {
  if (app.run && !app.run.ended) {
    app.run.stop();
    await app.run.done;
  }
  let file;
  try {
    file = await input(program, sample);
  } catch (e) {
    $('status').textContent = `${program}: ${e.message}`;
    return null;
  }
  term.reset();
  showOutcome(null);
  const run = new Run({ ...runOptions(program, file), term });
  app.run = run;
  $('stop').disabled = false;
  $('run').textContent = 'Run again';
  $('status').textContent = `${program} is running`;
  term.focus();
  run.start().catch((e) => {
    run.crash = String(e);
    run.ended = true;
    run.finish(run);
  });
  run.done.then(() => { if (app.run === run) showOutcome(run); });
  return run;
}
app.start = start;

function showOutcome(run) {
  $('results').textContent = '';
  $('stderr').textContent = '';
  if (!run) return;
  $('stop').disabled = true;
  const how = run.status === 130 ? ' (stopped, as by Ctrl-C)' : '';
  $('status').textContent = run.crash ? `${run.program} failed: ${run.crash}`
                                      : `${run.program} ended with exit status ${run.status}${how}`;
  $('stderr').textContent = run.stderrText || '';
  for (const { name, bytes } of run.results) {
    const box = document.createElement('div');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    link.textContent = `Download ${name}`;
    link.className = 'result';
    const note = document.createElement('span');
    note.textContent = ` (${bytes.length} bytes, code page 866, CR LF); as text:`;
    const view = document.createElement('pre');
    view.className = 'decoded';
    view.textContent = new TextDecoder('ibm866').decode(bytes).replace(/\r\n/g, '\n');
    box.append(link, note, view);
    $('results').append(box);
  }
}

$('program').addEventListener('change', () => fillSamples($('program').value));
$('file').addEventListener('change', () => { if ($('file').files[0]) useFile($('file').files[0]); });
$('run').addEventListener('click', () => start($('program').value, $('sample').value));
$('stop').addEventListener('click', () => { if (app.run) app.run.stop(); });

const screen = $('screen');
screen.addEventListener('dragover', (e) => { e.preventDefault(); screen.classList.add('dragging'); });
screen.addEventListener('dragleave', () => screen.classList.remove('dragging'));
screen.addEventListener('drop', (e) => {
  e.preventDefault();
  screen.classList.remove('dragging');
  if (e.dataTransfer.files[0]) useFile(e.dataTransfer.files[0]);
});

async function main() {
  fillPrograms();
  const list = await fetch('samples/index.json');
  app.samples = list.ok ? await list.json() : [];
  const params = new URLSearchParams(location.search);
  const program = params.get('program');
  if (program && PROGRAMS[program]) $('program').value = program;
  fillSamples($('program').value);
  if (params.has('sample')) $('sample').value = params.get('sample');
  fit();
  app.ready = true;
  if (program && PROGRAMS[program]) start(program, params.has('sample') ? params.get('sample') : $('sample').value);
}
main();
