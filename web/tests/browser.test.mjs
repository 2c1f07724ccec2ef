// The page in a real browser (Debian's Chromium, headless): each program's
// sample run and the bad inputs show, at each wait and at the end, cell by
// cell, the screen the native program shows on the pty + libvterm harness;
// the downloaded result file is the native one byte for byte; the exit
// status and standard-error line are the native ones; Stop and Ctrl-C end
// a run as SIGINT does; a second run sees none of the first's files; and
// the page asks for nothing beyond its own server.
//
// Run by web/tests/run.sh (node --test). Nothing here depends on the
// machine's speed: every wait polls for its condition with a generous
// bound, and a run to be stopped is first held where it cannot go on by
// itself.
import test from 'node:test';
import assert from 'node:assert/strict';
import {
  assertNativeScreen, browserSuite, catalogue, chooseFile, downloads, endedNow, glyphRows, nativeRun, outcome,
  picture, samplesDir, statusSays, step, tempDir, typeKeys, until, untilOwnInput,
} from './harness.mjs';
import { badInputs, hintScene, sampleScenes } from './scenes.mjs';
import fs from 'node:fs';
import path from 'node:path';

const web = browserSuite();

// The steps of a scene on the page, its screen compared with the native
// one after every read and exit step.
async function compareScreens(page, scene, native) {
  for (let i = 0; i < scene.steps.length; ++i) {
    const s = scene.steps[i];
    await step(page, s);
    if (s !== 'read' && s !== 'exit' && !s.startsWith('show=')) continue;
    const upTo = scene.steps.slice(0, i + 1);
    await assertNativeScreen(page, { ...native, steps: upTo }, `the screen after ${upTo.join(', ')}`);
  }
}

// A sample scene's steps: its own, or for one that takes a key at each
// wait, a wait and its key for as many waits as the run takes.
async function sampleSteps(page, scene, native) {
  if (!scene.waits) return compareScreens(page, scene, native);
  const steps = [];
  for (const k of scene.waits) {
    await step(page, 'idle');
    if (await page.evaluate(endedNow)) break;
    steps.push('read', `keys=${k}`);
    await assertNativeScreen(page, { ...native, steps: steps.slice(0, -1) },
                             `the screen after ${steps.slice(0, -1).join(', ')}`);
    await step(page, steps.at(-1));
  }
  steps.push('exit');
  await step(page, 'exit');
  await assertNativeScreen(page, { ...native, steps }, `the screen at the end`);
}

const sampleArgs = (scene) => (scene.sample && !scene.typed ? [scene.sample] : []);
const linkTo = (scene) => `?program=${scene.program}${scene.sample ? `&sample=${scene.sample}` : ''}`;

for (const scene of sampleScenes) {
  test(`${scene.program} on its sample: the native screens, status, standard error, result`, async () => {
    await web.onPage(linkTo(scene), async ({ page, requests, errors }) => {
      await sampleSteps(page, scene, { program: scene.program, args: sampleArgs(scene),
                                       files: scene.sample ? [scene.sample] : [] });
      const sample = scene.sample ? fs.readFileSync(path.join(samplesDir, scene.sample)) : null;
      const native = await nativeRun({
        program: scene.program, args: sampleArgs(scene),
        files: sample && !scene.typed ? { [scene.sample]: sample } : {},
        input: scene.typed ? sample : '',
      });
      const got = await outcome(page);
      assert.equal(got.status, native.status);
      assert.equal(got.stderr, native.stderr);
      const files = await downloads(page);
      assert.deepEqual(Object.keys(files).sort(), Object.keys(native.results).sort());
      for (const [name, bytes] of Object.entries(native.results)) {
        assert.ok(Buffer.compare(files[name], bytes) === 0, `${name}: the native bytes`);
        const shown = got.decoded[got.links.indexOf(name)];
        assert.equal(shown, new TextDecoder('ibm866').decode(bytes).replace(/\r\n/g, '\n'), `${name} decoded`);
        // What the bytes are: code page 866, and their line ends (wordlink2's
        // one line has none).
        const ends = bytes.includes('\r\n') ? 'CR LF line ends' : bytes.includes('\n') ? 'LF line ends' : 'no line end';
        assert.match(got.notes[got.links.indexOf(name)], new RegExp(`^ \\(${bytes.length} bytes, code page 866, ${ends}\\)`));
      }
      assert.deepEqual(errors, []);
      for (const url of requests) assert.ok(url.startsWith(web.site.url), `a request outside the site: ${url}`);
    });
  });
}

test(`${hintScene.program} on its sample, no key pressed at its wait: the native hint`, async () => {
  await web.onPage(linkTo(hintScene), async ({ page }) => {
    await compareScreens(page, hintScene, { program: hintScene.program, args: [hintScene.sample],
                                            files: [hintScene.sample] });
  });
});

for (const c of badInputs) {
  test(`${c.program}, ${c.what} opened: the native screens, status, standard error`, async () => {
    await web.onPage('', async ({ page }) => {
      const bytes = typeof c.bytes === 'string' ? Buffer.from(c.bytes) : Buffer.from(c.bytes);
      await chooseFile(page, c.program, 'in.txt', bytes);
      await page.click('#run');
      const dir = tempDir();
      fs.writeFileSync(path.join(dir, 'in.txt'), bytes);
      try {
        await compareScreens(page, c, { program: c.program, args: ['in.txt'], files: ['in.txt'], samplesDir: dir });
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
      const native = await nativeRun({ program: c.program, args: ['in.txt'], files: { 'in.txt': bytes } });
      const got = await outcome(page);
      assert.equal(got.status, native.status);
      assert.equal(got.stderr, native.stderr);
      assert.equal(got.stderrLine, native.stderr);
      assert.deepEqual(got.links.sort(), Object.keys(native.results).sort());
    });
  });
}

// Stop and Ctrl-C in the middle of the longest runs. The run is held
// where it cannot go on by itself: tiles in its first pause, made one that
// never ends, wordlink2 at its first frame, in a turn of the page's event
// loop that never comes back; then the way out, which must end it with
// status 130, no result file and no temporary file.
async function holdAt(page, kind) {
  await page.evaluate(async (method) => {
    const { Run } = await import('./run.js');
    const { STOPPED } = await import('./page_codes.js');
    Run.prototype[method] = function hold() {
      return new Promise((resolve) => {
        this.held = true;
        this.waiter = (v) => { if (v === STOPPED) resolve(v); };
      });
    };
  }, kind === 'pause' ? 'sleep' : 'yieldTurn');
}
const longRuns = [
  { program: 'tiles', input: '3 3\n5 6 0\n4 3 7\n2 8 1\n', hold: 'pause' },
  { program: 'wordlink2', input: 'alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\niota\nkappa\n', hold: 'turn' },
];
const stops = longRuns.flatMap((r) => ['Stop', 'Ctrl-C'].map((by) => ({ ...r, by })));
for (const s of stops) {
  test(`${s.program}'s long run, ended by ${s.by}: status 130, no result, no temporary file`, async () => {
    await web.onPage('', async ({ page }) => {
      await chooseFile(page, s.program, 'in.txt', Buffer.from(s.input));
      await holdAt(page, s.hold);
      await page.click('#run');
      await until(page, () => window.app.run && window.app.run.held === true, null, 'the run held');
      if (s.by === 'Stop') await page.click('#stop');
      else {
        await page.focus('.xterm-helper-textarea');
        await page.keyboard.press('Control+C');
      }
      await until(page, endedNow, null, 'the end');
      const got = await outcome(page);
      assert.equal(got.status, 130);
      assert.deepEqual(got.links, []);
      assert.deepEqual(got.files, ['in.txt']);
      assert.match(got.statusLine, /exit status 130/);
      // The screen given back, as a terminal's is at SIGINT.
      assert.equal(await page.evaluate(() => window.app.term.buffer.active.type), 'normal');
    });
  });
}

// Every program the build declares (programs.json, beside its bin/) is on
// the page, in its order, each listing its own sample alone.
test('every program the build declares: on the page, each with its own sample only', async () => {
  await web.onPage('', async ({ page }) => {
    const options = await page.$$eval('#program option', (all) => all.map((o) => o.value));
    assert.deepEqual(options, catalogue.map((p) => p.name));
    for (const p of catalogue) {
      await page.selectOption('#program', p.name);
      const samples = await page.$$eval('#sample option', (all) => all.map((o) => o.value).filter((v) => v));
      assert.deepEqual(samples, p.sample && p.reads !== 'nothing' ? [p.sample] : [], p.name);
    }
  });
});

test('a second run sees none of the first\'s files', async () => {
  await web.onPage('?program=zerozone&sample=zeros.txt', async ({ page }) => {
    await step(page, 'exit');
    assert.deepEqual((await outcome(page)).files.sort(), ['zeros.txt', 'zerozone.txt']);
    await page.selectOption('#program', 'samesum');
    await page.click('#run');
    await step(page, 'exit');
    const got = await outcome(page);
    assert.equal(got.status, 0);
    assert.deepEqual(got.files, []);
    assert.deepEqual(got.links, []);
  });
});

test('choosek reads m and k typed as at a terminal, Backspace taking one back', async () => {
  await web.onPage('?program=choosek', async ({ page }) => {
    await step(page, 'read');
    await typeKeys(page, '59');
    await page.keyboard.press('Backspace');
    await typeKeys(page, '\r');
    await step(page, 'read');
    await typeKeys(page, '3\r');
    await step(page, 'exit');
    await assertNativeScreen(page, { program: 'choosek', steps: ['keys=5\\r', 'keys=3\\r', 'exit'] });
    assert.equal((await outcome(page)).status, 0);
  });
});

test('a file dropped on the terminal is the next run\'s input, under its own name', async () => {
  const input = '2 2\n0 1\n1 0\n';
  await web.onPage('', async ({ page }) => {
    await page.selectOption('#program', 'zerozone');
    const drop = await page.evaluateHandle((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'dropped.txt', { type: 'text/plain' }));
      return data;
    }, input);
    await page.dispatchEvent('#screen', 'drop', { dataTransfer: drop });
    await untilOwnInput(page);
    await page.click('#run');
    await step(page, 'exit');
    const got = await outcome(page);
    assert.equal(got.status, 0);
    assert.deepEqual(got.files.sort(), ['dropped.txt', 'zerozone.txt']);
    const native = await nativeRun({ program: 'zerozone', args: ['dropped.txt'],
                                     files: { 'dropped.txt': Buffer.from(input) } });
    const files = await downloads(page);
    assert.ok(Buffer.compare(files['zerozone.txt'], native.results['zerozone.txt']) === 0);
  });
});

test('Ctrl-C at a prompt that reads a line ends the run as SIGINT does', async () => {
  await web.onPage('?program=choosek', async ({ page }) => {
    await step(page, 'read');
    await typeKeys(page, '4');
    await page.keyboard.press('Control+C');
    await step(page, 'exit');
    const got = await outcome(page);
    assert.equal(got.status, 130);
    assert.equal(got.stderr, '');
  });
});

test('a link to a sample that is not there says so and runs nothing', async () => {
  await web.onPage('?program=tiles&sample=none.txt', async ({ page }) => {
    await statusSays(page, /no sample none\.txt/);
    assert.equal(await page.evaluate(() => window.app.run), null);
  });
});

// The README's picture of tiles' search: the screen at the first display
// that shows the board. The page draws at other moments than a terminal
// does, so the run is paced: held at each pause (after each display) until
// the screen has been looked at.
test('tiles during its search: the native screen at the first display of a board', async () => {
  const scene = { program: 'tiles', args: ['board.txt'], files: ['board.txt'], steps: ['show=1 2 3\\n5 0 6\\n4 7 8'] };
  const rows = ['1 2 3', '5 0 6', '4 7 8'];
  await web.onPage('', async ({ page }) => {
    await page.evaluate(async () => {
      const { Run } = await import('./run.js');
      Run.prototype.sleep = function paced() {
        this.flush();
        return new Promise((resolve) => {
          this.paused = () => { this.paused = null; resolve(0); };
        });
      };
      window.app.start('tiles', 'board.txt');
    });
    let shown = false;
    for (let displays = 0; displays < 10_000 && !shown; ++displays) {
      await until(page, () => window.app.run && ((window.app.run.paused && window.app.run.tty.drained()) ||
                                                 window.app.run.ended), null, 'a pause or the end');
      const screen = glyphRows(await picture(page)).split('\n');
      shown = screen.some((row, r) => rows.every((want, i) => (screen[r + i] || '').startsWith(want)));
      if (!shown) {
        const ended = await page.evaluate(() => {
          if (window.app.run.paused) window.app.run.paused();
          return window.app.run.ended;
        });
        assert.ok(!ended, 'the run ended without showing the board');
      }
    }
    assert.ok(shown, 'the board was never shown');
    await assertNativeScreen(page, scene);
  });
});
