// The page as visitors reach it (Debian's Chromium, headless): links that
// ask for what is not there, a run that cannot start, a phone, a keyboard
// alone, a UTF-8 file, a link that carries a file, the page offline, many
// runs in one page, a page opened from a file or without WebAssembly.
//
// Run by web/tests/run.sh (node --test), as browser.test.mjs is.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  assertNativeScreen, browserSuite, catalogue, chooseFile, downloads, nativeRun, openSite, outcome, samplesDir,
  serveSite, siteDir, statusLine, statusSays, step, tempDir, typeKeys, until, waitingNow, withPage,
} from './harness.mjs';

const web = browserSuite();

// The page still runs a program after whatever went before: zerozone on
// its sample, to its end.
async function stillRuns(page) {
  await page.selectOption('#program', 'zerozone');
  await page.selectOption('#sample', 'zeros.txt');
  await page.click('#run');
  await step(page, 'exit');
  assert.equal((await outcome(page)).status, 0);
}

// At each of count waits for input one press (a tap, a key), the run
// reading it before the next wait.
async function pressAtWaits(page, count, press) {
  for (let waits = 0; waits < count; ++waits) {
    await until(page, waitingNow);
    const reads = await page.evaluate(() => window.app.run.reads);
    await press();
    await until(page, (n) => window.app.run.reads > n, reads);
  }
}

// Until the site's service worker is ready and controls the page.
async function untilWorkerControls(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await until(page, () => !!navigator.serviceWorker.controller);
}

const refusedLinks = [
  { query: '?program=tiles&sample=..%2Fbin%2Ftiles.wasm', says: /no sample \.\.\/bin\/tiles\.wasm/ },
  { query: '?program=tiles&sample=pair.txt', says: /no sample pair\.txt \(its sample is board\.txt\)/ },
  { query: '?program=tiles&sample=%00user', says: /no sample/ },
  { query: '?program=constructor', says: /no program constructor/ },
  { query: '?program=__proto__', says: /no program __proto__/ },
  { query: '?program=toString', says: /no program toString/ },
  { query: '#program=zerozone&name=..%2Fx&data=MiAy', says: /damaged/ },
  { query: '#program=zerozone&name=x.txt&data=%%%', says: /damaged/ },
];
for (const c of refusedLinks) {
  test(`a link to ${c.query}: refused with a line on the page, which still runs`, async () => {
    await web.onPage(c.query, async ({ page, errors }) => {
      await statusSays(page, c.says);
      await stillRuns(page);
      assert.deepEqual(errors, []);
    });
  });
}

// Each way a run can fail to start ends it with a message, Run and Stop
// working after it.
const failures = [
  { what: 'an instantiation the browser rejects', setup: () => {
    const real = WebAssembly.instantiate;
    WebAssembly.instantiate = function once() {
      WebAssembly.instantiate = real;
      return Promise.reject(new RangeError('Out of memory: Cannot allocate Wasm memory for new instance'));
    };
    window.app.start('zerozone', 'zeros.txt');
  }, says: /Out of memory/ },
  { what: 'a file the page cannot write', setup: async () => {
    const { Run } = await import('./run.js');
    const run = new Run({ program: 'zerozone', args: ['a/b'], files: { 'a/b': new Uint8Array(1) },
                          term: window.app.term });
    window.app.run = run;
    run.start();
  }, says: /a file cannot be named "a\/b"/ },
];
for (const f of failures) {
  test(`${f.what}: the run ends with a message, the page runs again`, async () => {
    await web.onPage('', async ({ page }) => {
      await page.evaluate(f.setup);
      await until(page, () => window.app.run && window.app.run.ended);
      const got = await outcome(page);
      assert.match(got.crash, f.says);
      assert.equal(got.status, 134);
      await stillRuns(page);
    });
  });
}

test('a phone, 390 x 844 by touch: the screen fits, textfix2 runs to its end by the on-screen Enter', async () => {
  const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
  await web.onPage('', async ({ page }) => {
    const box = await page.locator('#terminal .xterm-screen').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= 390, `the screen spans ${box.x} to ${box.x + box.width}`);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 390, 'the page scrolls sideways');
    for (const name of ['Enter', 'Esc', 'Space', 'Backspace', 'Tab', 'Left', 'Up', 'Right', 'Down', 'Ctrl-C', 'Ctrl-D']) {
      assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), `no ${name} key`);
    }
    await page.selectOption('#program', 'textfix2');
    await page.getByRole('button', { name: 'Run' }).tap();
    await pressAtWaits(page, 2, () => page.getByRole('button', { name: 'Enter', exact: true }).tap());
    await step(page, 'exit');
    const got = await outcome(page);
    assert.equal(got.status, 0);
    assert.deepEqual(got.links, ['txtfix.txt']);
  }, phone);
});

test('the keyboard alone: the controls in order, a run, Tab and Shift+Tab out of the terminal', async () => {
  await web.onPage('', async ({ page }) => {
    await until(page, () => !document.getElementById('link').hidden);
    const order = [];
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
    }
    assert.deepEqual(order.slice(0, 6), ['program', 'sample', 'file', 'text', 'run', 'link']);
    // Every control is named.
    const unnamed = await page.$$eval('select, input, button', (all) => all.filter((e) => !e.labels?.length &&
      !e.getAttribute('aria-label') && !e.textContent.trim()).map((e) => e.outerHTML));
    assert.deepEqual(unnamed, []);
    assert.equal(await page.getAttribute('#status', 'aria-live'), 'polite');
    assert.equal(await page.getAttribute('#results', 'aria-live'), 'polite');
    await page.focus('#program');
    await page.keyboard.press('ArrowDown');  // tiles
    await page.keyboard.press('ArrowDown');  // wordlink2
    await page.keyboard.press('ArrowDown');  // textfix2
    assert.equal(await page.inputValue('#program'), 'textfix2');
    await page.focus('#run');
    await page.keyboard.press('Enter');
    await until(page, () => window.app.run && window.app.run.waiting);
    assert.equal(await page.evaluate(() => document.activeElement === window.app.term.textarea), true);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement === window.app.term.textarea), false);
    await page.focus('.xterm-helper-textarea');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement === window.app.term.textarea), false);
    await page.keyboard.press('Shift+Tab');  // back into the terminal
    assert.equal(await page.evaluate(() => document.activeElement === window.app.term.textarea), true);
    await pressAtWaits(page, 2, () => page.keyboard.press('Enter'));
    await step(page, 'exit');
    assert.match(await statusLine(page), /exit status 0/);
  });
});

test('a UTF-8 file: read as today\'s text, the result in it as native DOSCLASSICS_TEXT=unix writes it', async () => {
  const bytes = Buffer.from('котёнок\nкошка\n');
  await web.onPage('', async ({ page }) => {
    await chooseFile(page, 'textfix', 'cats.txt', bytes);
    assert.match(await page.textContent('#input-view'), /котёнок/);
    await page.click('#run');
    await statusSays(page, /in today's text \(UTF-8, LF\): your file is UTF-8/);
    await step(page, 'read');
    await typeKeys(page, '\r');
    await step(page, 'read');
    await typeKeys(page, '\r');
    await step(page, 'exit');
    const native = await nativeRun({ program: 'textfix', args: ['cats.txt'], files: { 'cats.txt': bytes },
                                     env: { DOSCLASSICS_TEXT: 'unix', LC_ALL: 'C.UTF-8' } });
    const got = await outcome(page);
    assert.equal(got.status, native.status);
    const files = await downloads(page);
    assert.ok(Buffer.compare(files['textfix.txt'], native.results['textfix.txt']) === 0, 'the native bytes');
    assert.match(got.decoded[0], /^котёнок\n/);
    assert.match(await page.textContent('#results'), /UTF-8, LF line ends/);
    // The same file as DOS text, when the visitor says so: its bytes as
    // code page 866, as natively.
    await page.selectOption('#text', 'dos');
    await page.click('#run');
    for (let waits = 0; waits < 2; ++waits) await step(page, 'keys=\\r');
    await step(page, 'exit');
    const dos = await nativeRun({ program: 'textfix', args: ['cats.txt'], files: { 'cats.txt': bytes } });
    const again = await downloads(page);
    assert.ok(Buffer.compare(again['textfix.txt'], dos.results['textfix.txt']) === 0, 'the native DOS bytes');
    assert.match(await page.textContent('#results'), /code page 866, CR LF line ends/);
  });
});

test('Link to this run carries the file (up to 8 KB) in the fragment, which the server never sees; opening it runs it', async () => {
  const bytes = Buffer.from('3 3\n0 1 0\n1 1 1\n0 1 0\n');
  const link = await web.onPage('', async ({ page }) => {
    await chooseFile(page, 'zerozone', 'cross.txt', bytes);
    await until(page, () => !document.getElementById('link').hidden &&
                            document.getElementById('link').href.includes('data='));
    const carried = await page.evaluate(() => document.getElementById('link').href);
    // A file over 8 KB makes no link, and the page says why.
    await page.setInputFiles('#file', { name: 'big.txt', mimeType: 'text/plain', buffer: Buffer.alloc(8193, 48) });
    await until(page, () => /over 8 KB/.test(document.getElementById('link').textContent));
    assert.equal(await page.getAttribute('#link', 'href'), null);
    return carried;
  });
  assert.match(link, /#program=zerozone&name=cross\.txt&data=[A-Za-z0-9_-]+$/);
  await withPage(web.browser, link, async ({ page }) => {
    await step(page, 'exit');
    const native = await nativeRun({ program: 'zerozone', args: ['cross.txt'], files: { 'cross.txt': bytes } });
    const got = await outcome(page);
    assert.equal(got.status, native.status);
    assert.deepEqual(got.files.sort(), ['cross.txt', 'zerozone.txt']);
    const files = await downloads(page);
    assert.ok(Buffer.compare(files['zerozone.txt'], native.results['zerozone.txt']) === 0);
    assert.ok(!web.site.requests.some((r) => r.includes('data=') || r.includes('cross')), 'the file reached the server');
  });
});

test('once visited, the page loads and runs its samples with the server gone', async () => {
  const own = await serveSite();
  await withPage(web.browser, own.url, async ({ page }) => {
    await untilWorkerControls(page);
    own.server.closeAllConnections();
    await new Promise((resolve) => own.server.close(resolve));
    await page.goto(`${own.url}?program=zerozone&sample=zeros.txt`);
    await step(page, 'exit');
    assert.equal((await outcome(page)).status, 0);
    assert.deepEqual((await outcome(page)).links, ['zerozone.txt']);
  });
});

test('a new build of the site: its worker takes over, the page says to reload, and the old cache goes', async () => {
  const dir = tempDir();
  fs.cpSync(siteDir, dir, { recursive: true });
  const own = await openSite(dir);
  try {
    await withPage(web.browser, own.url, async ({ page }) => {
      await untilWorkerControls(page);
      const before = await page.evaluate(() => caches.keys());
      const worker = path.join(dir, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await until(page, () => !document.getElementById('update').hidden);
      await until(page, () => caches.keys().then((k) => k.length === 1 && k[0] === 'dosclassics-next'));
      assert.equal(before.length, 1);
      assert.notEqual(before[0], 'dosclassics-next');
    });
  } finally {
    own.server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('300 runs in one page: each ends, in a memory of an earlier run, its result link the only one, the page no larger', async () => {
  await web.onPage('', async ({ page }) => {
    const got = await page.evaluate(async () => {
      const { Run } = await import('./run.js');
      // Each memory made: a browser lets a page hold only so many, however
      // many it has done with, so the runs must share them.
      let memories = 0;
      const Memory = WebAssembly.Memory;
      WebAssembly.Memory = function counted(...args) {
        ++memories;
        return new Memory(...args);
      };
      WebAssembly.Memory.prototype = Memory.prototype;
      const statuses = new Set();
      // The page's elements beside the terminal's, which depend on what it shows.
      const elements = () => document.getElementsByTagName('*').length -
                             document.getElementById('terminal').getElementsByTagName('*').length;
      let nodes = 0;
      for (let i = 0; i < 300; ++i) {
        if (i % 3 === 2) {
          const run = await window.app.start('zerozone', 'zeros.txt');
          statuses.add((await run.outcome).status);
        } else {
          const run = new Run({ program: 'samesum', term: window.app.term }).start();
          statuses.add((await run.outcome).status);
        }
        if (i === 11) nodes = elements();
      }
      return { statuses: [...statuses], grew: elements() - nodes, urls: window.app.urls.length, memories };
    });
    assert.deepEqual(got.statuses, [0]);
    assert.ok(got.grew <= 0, `the page grew by ${got.grew} elements`);
    assert.equal(got.urls, 1);
    assert.ok(got.memories <= 2, `${got.memories} memories made for the runs of two programs`);
  });
});

test('at a line prompt an arrow key reaches choosek as a terminal sends it: echoed ^[[A, the same screen', async () => {
  await web.onPage('?program=choosek', async ({ page }) => {
    await step(page, 'keys=5\\e[A\\r');
    await step(page, 'keys=3\\r');
    await step(page, 'exit');
    await assertNativeScreen(page, { program: 'choosek', steps: ['keys=5\\e[A\\r', 'keys=3\\r', 'exit'] });
  });
});

test('a new program clears the last run\'s outcome; the input and its form are shown beside the picker', async () => {
  await web.onPage('?program=zerozone&sample=zeros.txt', async ({ page }) => {
    await step(page, 'exit');
    assert.match(await page.textContent('#results'), /code page 866, CR LF line ends/);
    await page.selectOption('#program', 'tiles');
    assert.equal(await page.textContent('#results'), '');
    assert.doesNotMatch(await statusLine(page), /exit status/);
    const sample = fs.readFileSync(path.join(samplesDir, catalogue.find((p) => p.name === 'tiles').sample), 'latin1');
    await until(page, (s) => document.getElementById('input-view').textContent === s, sample);
    assert.match(await page.textContent('#input-form'), /\S/);
  });
});

test('opened from a file: it says to serve it; without WebAssembly: it says so in words', async () => {
  const local = await web.browser.newContext();
  try {
    const page = await local.newPage();
    await page.goto(`file://${path.join(siteDir, 'index.html')}`);
    assert.match(await statusLine(page), /bash web\/serve\.sh/);
    const bare = await local.newPage();
    await bare.addInitScript(() => { delete window.WebAssembly; });
    await bare.goto(web.site.url);
    assert.match(await statusLine(bare), /no WebAssembly/);
  } finally {
    await local.close();
  }
});

test('the page loads with no request the server cannot answer (its icon too)', async () => {
  const own = await serveSite();
  try {
    await withPage(web.browser, `${own.url}?program=samesum`, async ({ page }) => {
      await step(page, 'exit');
      assert.deepEqual(own.failed, []);
      const icon = await page.evaluate(() => fetch(document.querySelector('link[rel=icon]').href).then((r) => r.status));
      assert.equal(icon, 200);
    });
  } finally {
    own.server.close();
  }
});
