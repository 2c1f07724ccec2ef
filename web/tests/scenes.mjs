// The scenes the browser tests run on the page and natively, in the steps
// of tools/screens/scene.h: each program of the build's catalogue on its
// sample (the README's pictures' scenes, with the screen at every wait),
// and the bad inputs, given through the page's file picker.
//
// A scene's screen is compared after each "read", "show" and "exit" step,
// the steps before it run anew natively each time. A show step is used only
// where the screen then stays as it is (a key wait's hint), since the page
// draws in frames at other moments than a terminal does.
import { catalogue } from './harness.mjs';

// A key of the catalogue's as a step's text: Enter as a terminal sends it.
const asStep = (k) => (k === '\n' ? '\\r' : k === '\\' ? '\\\\' : k);

// A program that reads a file takes its sample's keys one at each wait
// (waits: the keys, as many as the run takes; it may end before them);
// one that reads typed lines has its sample typed at its prompts.
export const sampleScenes = catalogue.map((p) => {
  if (p.reads === 'typed') return { program: p.name, sample: p.sample, steps: [`type=${p.sample}`, 'exit'], typed: true };
  if (p.reads === 'nothing' || !p.sample) return { program: p.name, sample: '', steps: ['exit'] };
  return { program: p.name, sample: p.sample, waits: [...p.keys].map(asStep) };
});

// The hint a key wait shows when no key comes for a while (a timed wait):
// textfix2's first wait, the note on its result file.
const textfix2 = catalogue.find((p) => p.name === 'textfix2');
export const hintScene = { program: 'textfix2', sample: textfix2.sample, steps: ['read', 'show=Any key goes on'] };

const binary = () => Uint8Array.from({ length: 256 }, (_, i) => i);
const words = (n) => Array.from({ length: n }, (_, i) => `w${i}`).join('\n') + '\n';

// Bad input, as an opened file named in.txt.
export const badInputs = [
  { what: 'an empty file', program: 'zerozone', bytes: '', steps: ['read', 'keys=\\r', 'exit'] },
  { what: 'an empty file', program: 'textfix2', bytes: '', steps: ['read', 'keys=\\r', 'exit'] },
  { what: 'one line', program: 'textfix', bytes: 'abc\n', steps: ['read', 'keys=\\r', 'exit'] },
  { what: 'a bad matrix size', program: 'zerozone', bytes: '1 5\n0 0 0 0 0\n', steps: ['read', 'keys=\\r', 'exit'] },
  { what: 'a bad matrix size', program: 'tiles', bytes: '4 4\n1 2 3 4\n', steps: ['read', 'keys=\\r', 'exit'] },
  { what: 'binary bytes', program: 'tiles', bytes: binary(), steps: ['read', 'keys=\\r', 'exit'] },
  { what: 'binary bytes', program: 'wordlink2', bytes: binary(), steps: ['read', 'keys=\\r', 'read', 'keys=\\r', 'exit'] },
  { what: 'more words than it reads', program: 'wordlink2', bytes: words(60), steps: ['read', 'keys=\\r', 'exit'] },
];
