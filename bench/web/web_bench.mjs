// The web page's benchmark (bench/web/run.sh), in Debian's Chromium,
// headless, on the site served from 127.0.0.1:
//   - page load to the first frame of a program drawn on the terminal;
//   - each sample run in the page (from its start, the module's instance
//     included, to its end with all it wrote on the terminal) against the
//     same run native on a pseudo-terminal (web_native_bench), as a ratio;
//     tiles with its pauses dropped, wordlink2 on 9 words;
//   - the page never freezing: during tiles' longest search (5 6 0 / 4 3 7
//     / 2 8 1, pauses dropped) and wordlink2 on 10 words, the longest gap
//     between two frames the page drew, and how long Stop takes to end the
//     run;
//   - the runs that change the screen far more often than a terminal shows
//     it (tiles on 5 6 0 / 4 3 7 / 2 8 1, pauses dropped; wordlink2 on 12
//     words): in the page, native on a pseudo-terminal and native with
//     the output thrown away (a drained pipe, /dev/null), alternated round
//     by round (NATIVE_BENCH runs one native run at a time);
//   - the site's size, each file gzipped.
// Goals: first frame within 1 s; every run within 3x of native; frames at
// least every 50 ms and Stop within 100 ms; the frequent-frame runs in the
// page within 1.5x of native on the terminal; the site within 2 MB gzipped.
// Nothing passes or fails here.
//
//   node bench/web/web_bench.mjs NATIVE_TIMES_FILE [rounds [NATIVE_BENCH]]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { catalogue, openBrowser, openPage, openSite, root } from '../../web/tests/harness.mjs';

const [nativeFile, roundsArg, nativeBench] = process.argv.slice(2);
const rounds = Number(roundsArg || 7);
const native = Object.fromEntries(fs.readFileSync(nativeFile, 'utf8').trim().split('\n')
  .map((line) => line.split('\t')).map(([name, s]) => [name, Number(s)]));

const sample = (name) => [...fs.readFileSync(path.join(root, 'samples', name))];
const text = (s) => [...Buffer.from(s)];
const nine = 'alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\niota\n';
const twelve = `${nine}kappa\nlambda\nmu\n`;
const ten = `${nine}kappa\n`;

// The runs, as the page's Run takes them: each program of the build's
// catalogue on its sample, typed a line at each wait for a key or a line:
// its keys (an empty line is Enter), or the sample itself where it is
// typed at the prompts; hurry: a key typed at the start, which drops
// tiles' pauses; wordlink2 on 9 words.
const own = { tiles: { hurry: true }, wordlink2: { file: ['nine.txt', text(nine)] } };
const lines = (s) => s.split('\n').slice(0, -1);
const workloads = catalogue.map((p) => {
  const typed = p.reads === 'typed' ? lines(Buffer.from(sample(p.sample)).toString()) : lines(p.keys);
  const file = p.reads === 'file' && p.sample ? [p.sample, sample(p.sample)] : undefined;
  return { name: p.name, program: p.name, file, typed, ...own[p.name] };
});

// One run in the page; its milliseconds, or with watch, the longest gap
// between two drawn frames while it ran and how long Stop took once
// stopAfterMs had passed.
function runInPage(w, watch = null) {
  return async ({ w, watch }) => {
    const { Run } = await import('./run.js');
    const options = { program: w.program, typed: w.typed, term: window.app.term };
    if (w.file) {
      options.args = [w.file[0]];
      options.files = { [w.file[0]]: Uint8Array.from(w.file[1]) };
    }
    window.app.term.reset();
    const run = new Run(options);
    window.app.run = run;
    if (w.hurry) run.type('x');
    let longest = 0;
    let last = performance.now();
    let frames = true;
    const tick = (t) => {
      longest = Math.max(longest, t - last);
      last = t;
      if (frames) requestAnimationFrame(tick);
    };
    if (watch) requestAnimationFrame(tick);
    const t0 = performance.now();
    let stopAt = null;
    if (watch) setTimeout(() => { stopAt = performance.now(); run.stop(); }, watch.stopAfterMs);
    run.start();
    const { status } = await run.outcome;
    const t1 = performance.now();
    frames = false;
    return { ms: t1 - t0, longest, stopMs: stopAt === null ? null : t1 - stopAt, status };
  };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (x, d = 1) => x.toFixed(d);

const site = await openSite();
const browser = await openBrowser();
try {
  // Page load to first frame, a fresh context (no cache) each time.
  const loads = [];
  for (let i = 0; i < rounds; ++i) {
    const { page, context } = await openPage(browser, site.url, '?program=zerozone&sample=zeros.txt');
    await page.waitForFunction(() => window.app.firstFrameAt !== undefined, null, { timeout: 60_000 });
    loads.push(await page.evaluate(() => window.app.firstFrameAt));
    await context.close();
  }
  console.log(`page load to first frame: median ${fmt(median(loads))} ms of ${rounds} (goal 1000 ms)`);

  const { page, context } = await openPage(browser, site.url);
  console.log('\nsample runs, the page against native on a pseudo-terminal, medians:');
  console.log('| run | page | native | ratio |\n|---|---|---|---|');
  for (const w of workloads) {
    const times = [];
    for (let i = 0; i <= rounds; ++i) {
      const r = await page.evaluate(runInPage(w), { w });
      if (r.status !== 0) throw new Error(`${w.name}: status ${r.status}`);
      if (i > 0) times.push(r.ms);  // the first compiles the module
    }
    const ms = median(times);
    const nat = native[w.name] * 1000;
    console.log(`| ${w.name} | ${fmt(ms)} ms | ${fmt(nat)} ms | ${fmt(ms / nat, 2)}x |`);
  }

  if (nativeBench) {
    console.log('\nframes, not displays: the page against native on a pseudo-terminal and native with the output');
    console.log('thrown away, alternated, medians (goals: the page 1.5x of native; native 2x the pipe for tiles,');
    console.log('3x /dev/null for wordlink2):');
    console.log('| run | page | native | page / native | thrown away | native / thrown away |\n|---|---|---|---|---|---|');
    const frequent = [
      { name: 'tiles-hard', thrown: 'tiles-hard-pipe', program: 'tiles',
        file: ['board.txt', text('3 3\n5 6 0\n4 3 7\n2 8 1\n')], typed: [''], hurry: true, status: 6 },
      { name: 'wordlink2-twelve', thrown: 'wordlink2-twelve-null', program: 'wordlink2',
        file: ['twelve.txt', text(twelve)], typed: ['', ''], status: 0 },
    ];
    const nativeRun = (name) => Number(execFileSync(nativeBench, ['samples', '1', name], { cwd: root })
      .toString().trim().split('\t')[1]) * 1000;
    for (const w of frequent) {
      const inPage = [];
      const onTerminal = [];
      const thrown = [];
      for (let i = 0; i <= rounds; ++i) {
        const r = await page.evaluate(runInPage(w), { w });
        if (r.status !== w.status) throw new Error(`${w.name}: status ${r.status}`);
        if (i > 0) inPage.push(r.ms);  // the first compiles the module
        onTerminal.push(nativeRun(w.name));
        thrown.push(nativeRun(w.thrown));
      }
      const [p, n, t] = [median(inPage), median(onTerminal), median(thrown)];
      console.log(`| ${w.name} | ${fmt(p)} ms | ${fmt(n)} ms | ${fmt(p / n, 2)}x | ${fmt(t)} ms | ${fmt(n / t, 2)}x |`);
    }
  }

  console.log('\nthe longest searches: longest gap between drawn frames, Stop after 50 ms (goals 50 and 100 ms):');
  const long = [
    { name: 'tiles, 5 6 0 / 4 3 7 / 2 8 1, pauses dropped', program: 'tiles',
      file: ['board.txt', text('3 3\n5 6 0\n4 3 7\n2 8 1\n')], typed: [''], hurry: true },
    { name: 'wordlink2, 10 words', program: 'wordlink2', file: ['ten.txt', text(ten)], typed: ['', ''] },
  ];
  for (const w of long) {
    const gaps = [];
    const stops = [];
    let whole = null;
    for (let i = 0; i < rounds; ++i) {
      const r = await page.evaluate(runInPage(w, { stopAfterMs: 50 }), { w, watch: { stopAfterMs: 50 } });
      gaps.push(r.longest);
      if (r.status === 130) stops.push(r.stopMs);
      else whole = r.ms;
    }
    const stopped = stops.length ? `Stop took ${fmt(median(stops))} ms (worst ${fmt(Math.max(...stops))})`
                                 : `ended by itself in ${fmt(whole)} ms, before the Stop`;
    console.log(`${w.name}: longest gap ${fmt(median(gaps))} ms (worst ${fmt(Math.max(...gaps))}); ${stopped}`);
  }
  await context.close();

  let raw = 0;
  let gz = 0;
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else {
        const bytes = fs.readFileSync(p);
        raw += bytes.length;
        gz += zlib.gzipSync(bytes, { level: 9 }).length;
      }
    }
  };
  walk(process.env.WEB_SITE || path.join(root, 'build/web/site'));
  console.log(`\nthe site: ${fmt(raw / 1024)} KiB, ${fmt(gz / 1024)} KiB gzipped (goal 2048 KiB)`);
} finally {
  await browser.close();
  site.server.close();
}
