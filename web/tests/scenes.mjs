// The scenes the browser tests run on the page and natively, in the steps
// of tools/screens/scene.h: each program on its bundled sample (the
// README's pictures' scenes, with the screen at every wait), and the bad
// inputs, given through the page's file picker.
//
// A scene's screen is compared after each "read", "show" and "exit" step,
// the steps before it run anew natively each time. A show step is used only
// where the screen then stays as it is (a key wait's hint), since the page
// draws in frames at other moments than a terminal does.

export const sampleScenes = [
  { program: 'zerozone', sample: 'zeros.txt', steps: ['exit'] },
  { program: 'tiles', sample: 'board.txt', steps: ['read', 'keys=\\r', 'exit'] },
  { program: 'wordlink2', sample: 'words.txt', steps: ['read', 'keys=\\r', 'read', 'keys=\\r', 'exit'] },
  { program: 'textfix2', sample: 'pair.txt', steps: ['read', 'keys=\\r', 'read', 'keys=\\r', 'exit'] },
  { program: 'textfix', sample: 'pair.txt', steps: ['read', 'keys=\\r', 'read', 'keys=\\r', 'exit'] },
  // Its sample is typed at its prompts, a line at each.
  { program: 'choosek', sample: 'choosek.txt', steps: ['type=choosek.txt', 'exit'], typed: true },
  { program: 'samesum', sample: '', steps: ['exit'] },
  // The hint a key wait shows when no key comes for a while (a timed wait).
  { program: 'textfix2', sample: 'pair.txt', steps: ['read', 'show=Any key goes on'], hint: true },
];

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
