// What the browser tests and the web benchmarks share: the built site
// served on 127.0.0.1, Debian's Chromium driven headless through the
// DevTools protocol (playwright-core), the steps of a scene carried out on
// the page, the page's screen read from xterm.js's buffer, and the same
// scene run natively on the pty + libvterm harness (screen_picture) for
// the screen to compare with; and for the test files, a suite's site and
// browser, a page for the length of a test and the checks they make alike.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { promisify } from 'node:util';
import { chromium } from 'playwright-core';
import { serve } from '../server.mjs';

const run = promisify(execFile);
export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const samplesDir = path.join(root, 'samples');

// Generous: CI may have 2 cores and other work.
export const TIMEOUT_MS = Number(process.env.WEB_TEST_TIMEOUT_MS || 120_000);

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, name);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch {}
  }
  return null;
}

// The browser: Debian's Chromium from PATH, never one downloaded; a fresh
// profile (playwright makes one a launch), and nothing that would reach
// out of the machine.
export async function openBrowser() {
  const executablePath = onPath('chromium') || onPath('chromium-browser');
  if (!executablePath) throw new Error('no chromium on PATH (tools/install-deps.sh tests installs it)');
  return chromium.launch({
    executablePath,
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

export const siteDir = process.env.WEB_SITE || path.join(root, 'build/web/site');

export async function openSite(site = siteDir) {
  return serve(site);
}

// A server of the site of its own (a test that stops it, or counts what it
// could not answer: failed, [status, path]).
export async function serveSite() {
  return serve(siteDir);
}

// A page of the site, every request it makes recorded; options for the
// browser's context (a phone's viewport and touch screen).
export async function openPage(browser, url, query = '', options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 }, ...options });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.app && window.app.ready, null, { timeout: TIMEOUT_MS });
  return { page, context, requests, errors };
}

// A page of the site (url with its query) for the length of fn, which gets
// what openPage gives; its context closed after, however fn ends.
export async function withPage(browser, url, fn, options = {}) {
  const opened = await openPage(browser, url, '', options);
  try {
    return await fn(opened);
  } finally {
    await opened.context.close();
  }
}

// A test file's site and browser, up before its first test and gone after
// its last; onPage(query, fn, options) is withPage on that site.
export function browserSuite() {
  const suite = {
    browser: null,
    site: null,
    onPage: (query, fn, options) => withPage(suite.browser, suite.site.url + query, fn, options),
  };
  before(async () => {
    suite.site = await openSite();
    suite.browser = await openBrowser();
  });
  after(async () => {
    await suite.browser?.close();
    suite.site?.server.close();
  });
  return suite;
}

// --- Steps on the page (the vocabulary of tools/screens/scene.h) ---------

export function unescape(text) {
  return text.replace(/\\(x[0-9a-fA-F]{2}|.)/g, (_, e) => {
    switch (e[0]) {
      case 'r': return '\r';
      case 'n': return '\n';
      case 't': return '\t';
      case 'e': return '\x1b';
      case '\\': return '\\';
      case 'x': return String.fromCharCode(parseInt(e.slice(1), 16));
      default: throw new Error(`a bad escape \\${e}`);
    }
  });
}

// The page's run (web/run.js) waits for input, or has ended, with all it
// wrote on the terminal.
const waitingNow = () => window.app.run && window.app.run.waiting;
const endedNow = () => window.app.run && window.app.run.ended === true;
const waitingOrEnded = () => window.app.run && (window.app.run.waiting || window.app.run.ended);

// Until fn (run in the page, given arg) holds, polled; at the bound, an
// error that says what was waited for and shows the screen.
export async function until(page, fn, arg = null, what = 'a condition on the page') {
  try {
    await page.waitForFunction(fn, arg, { timeout: TIMEOUT_MS, polling: 10 });
  } catch (e) {
    throw new Error(`${what}: not within ${TIMEOUT_MS / 1000} s; the screen:\n${glyphRows(await picture(page))}`);
  }
}

// The page's status line, and a wait until it says what re matches.
export const statusLine = (page) => page.evaluate(() => document.getElementById('status').textContent);
export const statusSays = (page, re) =>
  until(page, ([source, flags]) => new RegExp(source, flags).test(document.getElementById('status').textContent),
        [re.source, re.flags], `the status line to say ${re}`);

// A program picked and a file given to it through the page's file picker,
// which the page then takes as the visitor's own input.
export async function chooseFile(page, program, name, bytes) {
  await page.selectOption('#program', program);
  await page.setInputFiles('#file', { name, mimeType: 'text/plain', buffer: bytes });
  await untilOwnInput(page);
}

// Until the page takes a file the visitor gave (picked or dropped) as the
// next run's input.
export const untilOwnInput = (page) =>
  until(page, () => document.getElementById('sample').value === '\0user', null, 'the file taken as input');

// Keys typed into the terminal as a person types them.
export async function typeKeys(page, text) {
  await page.focus('.xterm-helper-textarea');
  for (const ch of text) {
    if (ch === '\r') await page.keyboard.press('Enter');
    else if (ch === '\x1b') await page.keyboard.press('Escape');
    else await page.keyboard.type(ch);
  }
}

async function keys(page, text) {
  await until(page, waitingOrEnded, null, 'a wait for input');
  if (await page.evaluate(endedNow)) throw new Error('ended before a wait for input');
  const reads = await page.evaluate(() => window.app.run.reads);
  await typeKeys(page, text);
  await until(page, (n) => window.app.run.reads > n || window.app.run.ended, reads, 'the keys read');
}

// One step. A type=FILE step is the page's own: a run started on a sample
// that a program reads as standard input types its lines at each wait.
export async function step(page, s) {
  if (s.startsWith('keys=')) return keys(page, unescape(s.slice(5)));
  if (s.startsWith('type=')) return undefined;
  if (s === 'read') {
    await until(page, waitingOrEnded, null, 'a wait for input');
    if (await page.evaluate(endedNow)) throw new Error('ended instead of waiting for input');
    return undefined;
  }
  if (s === 'exit') return until(page, endedNow, null, 'the end');
  if (s.startsWith('show=')) {
    // These lines, one below the other from one column, on the screen.
    const lines = unescape(s.slice(5)).split('\n');
    const deadline = Date.now() + TIMEOUT_MS;
    for (;;) {
      const rows = glyphRows(await picture(page)).split('\n');
      const shown = rows.some((row, r) => {
        for (let c = row.indexOf(lines[0]); c >= 0; c = row.indexOf(lines[0], c + 1)) {
          if (lines.every((l, i) => (rows[r + i] || '').slice(c, c + l.length) === l)) return true;
        }
        return false;
      });
      if (shown) return undefined;
      if (Date.now() > deadline) throw new Error(`never shown: ${lines.join(' / ')}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
  if (s === 'idle') return until(page, waitingOrEnded, null, 'a wait or the end');
  throw new Error(`not a step: ${s}`);
}

export { waitingNow, endedNow, waitingOrEnded };

// --- The screen ------------------------------------------------------------

// Every cell of the terminal's screen: glyph, palette index (-1 for the
// default colour), bold.
export async function picture(page) {
  return page.evaluate(() => {
    const b = window.app.term.buffer.active;
    const cell = b.getNullCell();
    const rows = [];
    for (let y = 0; y < 25; ++y) {
      const line = b.getLine(b.viewportY + y);
      const row = [];
      for (let x = 0; x < 80; ++x) {
        const c = line ? line.getCell(x, cell) : null;
        if (!c) { row.push({ glyph: ' ', fg: -1, bg: -1, bold: false }); continue; }
        const colour = (def, palette, value) => (def ? -1 : palette ? value : -2);
        row.push({
          glyph: c.getChars() || ' ',
          fg: colour(c.isFgDefault(), c.isFgPalette(), c.getFgColor()),
          bg: colour(c.isBgDefault(), c.isBgPalette(), c.getBgColor()),
          bold: c.isBold() !== 0,
        });
      }
      rows.push(row);
    }
    return rows;
  });
}

const NAMES = ['black', 'red', 'green', 'brown', 'blue', 'magenta', 'cyan', 'light grey', 'dark grey', 'light red',
               'light green', 'yellow', 'light blue', 'light magenta', 'light cyan', 'white'];
const inPalette = (i) => i >= 0 && i < 16;
const foreground = (c) => {
  const fg = inPalette(c.fg) ? c.fg : 7;
  return c.bold && fg < 8 ? fg + 8 : fg;
};
const background = (c) => (inPalette(c.bg) ? c.bg : 0);

export function glyphRows(rows) {
  return rows.map((r) => r.map((c) => c.glyph).join('').replace(/ +$/, '')).join('\n') + '\n';
}

// The plain-text form of tools/screens/picture.cpp (PlainText), so that
// the page's screen and the native one compare as text.
export function plainText(rows) {
  const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789';
  const pairs = [];
  let colours = '';
  for (const row of rows) {
    for (const c of row) {
      const pair = foreground(c) * 16 + background(c);
      let k = pairs.indexOf(pair);
      if (k < 0) { k = pairs.length; pairs.push(pair); }
      colours += k < letters.length ? letters[k] : '+';
    }
    colours += '\n';
  }
  let s = `The screen, 80 x 25 (blanks at the ends of rows left out):\n${glyphRows(rows)}\n`;
  const legend = (k) => `${NAMES[pairs[k] >> 4]} on ${NAMES[pairs[k] & 15]}`;
  if (pairs.length === 1) return `${s}Every cell ${legend(0)}.\n`;
  s += `Its colours, a letter a cell:\n${colours}\n`;
  for (let k = 0; k < pairs.length && k < letters.length; ++k) s += `${letters[k]}  ${legend(k)}\n`;
  if (pairs.length > letters.length) s += '+  the colours beyond these\n';
  return s;
}

// --- The native side ---------------------------------------------------------

export const nativeBin = process.env.NATIVE_BIN || path.join(root, 'build/release/bin');

// The programs the build declares (programs.json beside its bin/): each
// one's name, sample, what it reads, its result file and the keys of its
// sample run.
export const catalogue = JSON.parse(fs.readFileSync(path.join(nativeBin, '..', 'programs.json'), 'utf8')).programs;

// The native screen after the steps: the program run by screen_picture on
// a pty read back by libvterm, the files of samplesDir given to it.
export async function nativeScreen({ program, args = [], files = [], steps, samplesDir: samples = samplesDir }) {
  const argv = ['--samples', samples];
  for (const f of files) argv.push('--file', f);
  for (const s of steps) argv.push('--step', s);
  argv.push(program, ...args);
  const { stdout } = await run(path.join(nativeBin, 'screen_picture'), argv,
                               { maxBuffer: 1 << 24, timeout: TIMEOUT_MS });
  return stdout;
}

// The page's screen, cell by cell, is the native one after the same steps.
export async function assertNativeScreen(page, native, message) {
  const expected = await nativeScreen(native);
  assert.equal(plainText(await picture(page)), expected, message);
}

export function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-'));
}

// The native program run as a user would into a pipe, in a scratch
// directory holding the input files: its status, its standard error and
// the files it wrote.
export function nativeRun({ program, args = [], files = {}, input = '', env = {} }) {
  const dir = tempDir();
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(nativeBin, program), args, { cwd: dir, stdio: ['pipe', 'ignore', 'pipe'],
                                                              env: { ...process.env, ...env } });
    const stderr = [];
    child.stderr.on('data', (d) => stderr.push(d));
    child.stdin.on('error', () => {});
    child.stdin.end(input);
    const timer = setTimeout(() => child.kill('SIGKILL'), TIMEOUT_MS);
    child.on('error', reject);
    child.on('close', (status) => {
      clearTimeout(timer);
      const results = {};
      for (const name of fs.readdirSync(dir)) {
        const bytes = fs.readFileSync(path.join(dir, name));
        if (files[name] && Buffer.compare(Buffer.from(files[name]), bytes) === 0) continue;
        results[name] = bytes;
      }
      fs.rmSync(dir, { recursive: true, force: true });
      resolve({ status, stderr: Buffer.concat(stderr).toString('utf8'), results });
    });
  });
}

// --- The outcome on the page ---------------------------------------------------

export async function outcome(page) {
  return page.evaluate(() => ({
    status: window.app.run.result.status,
    stderr: window.app.run.result.stderr,
    crash: window.app.run.result.crash,
    statusLine: document.getElementById('status').textContent,
    stderrLine: document.getElementById('stderr').textContent,
    links: [...document.querySelectorAll('#results a.result')].map((a) => a.getAttribute('download')),
    decoded: [...document.querySelectorAll('#results pre.decoded')].map((p) => p.textContent),
    notes: [...document.querySelectorAll('#results a.result + span')].map((n) => n.textContent),
    // Every file in the run's working directory, temporary ones too.
    files: window.app.run.program.module
      ? window.app.run.program.module.FS.readdir('/run').filter((n) => n !== '.' && n !== '..') : [],
  }));
}

// Each result file as the page's download link gives it: {name: bytes}.
export async function downloads(page) {
  const out = {};
  const links = await page.$$('#results a.result');
  for (const link of links) {
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    out[download.suggestedFilename()] = fs.readFileSync(await download.path());
  }
  return out;
}
