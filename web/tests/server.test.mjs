// The site's server (web/server.mjs) asked what a browser would not ask:
// malformed paths, a NUL, paths outside the site and into a folder beside
// it whose name begins the same; and what a browser would: a file it has
// already (ETag, 304), gzipped. The server stays up through all of it; on
// a port that is taken it says so in one line and ends with status 1.
//
// Run by web/tests/run.sh (node --test); it needs no browser.
import test, { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../server.mjs';

const serverScript = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'server.mjs');
let dir;
let site;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-server-'));
  fs.mkdirSync(path.join(dir, 'site'));
  fs.mkdirSync(path.join(dir, 'site-secret'));
  fs.writeFileSync(path.join(dir, 'site', 'index.html'), `<!DOCTYPE html><title>t</title>${'x'.repeat(4000)}`);
  fs.writeFileSync(path.join(dir, 'site', 'icon.svg'), '<svg xmlns="http://www.w3.org/2000/svg"/>');
  fs.writeFileSync(path.join(dir, 'site-secret', 'key.txt'), 'secret');
  fs.writeFileSync(path.join(dir, 'site', '..notes.txt'), 'notes');
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'secret');
  site = await serve(path.join(dir, 'site'));
});

after(() => {
  site?.server.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

// The raw request line as a client may send it; the answer's status and
// headers.
function ask(rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(site.server.address().port, '127.0.0.1', () => {
      const lines = Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('');
      socket.write(`GET ${rawPath} HTTP/1.1\r\nHost: 127.0.0.1\r\n${lines}Connection: close\r\n\r\n`);
    });
    const chunks = [];
    socket.on('data', (d) => chunks.push(d));
    socket.on('error', reject);
    socket.on('end', () => {
      const text = Buffer.concat(chunks);
      const head = text.subarray(0, text.indexOf('\r\n\r\n')).toString('latin1');
      const [statusLine, ...rest] = head.split('\r\n');
      const got = Object.fromEntries(rest.map((l) => [l.slice(0, l.indexOf(':')).toLowerCase(),
                                                      l.slice(l.indexOf(':') + 1).trim()]));
      resolve({ status: Number(statusLine.split(' ')[1]), headers: got, body: text.subarray(text.indexOf('\r\n\r\n') + 4) });
    });
  });
}

const refused = [
  ['/%', 400], ['/%E0%A4%A', 400], ['/%00', 400], ['/index.html%00.txt', 400], ['/samples/%00user', 400],
  ['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404], ['/..%2fsecret.txt', 403], ['/..%2Fsite-secret%2Fkey.txt', 403],
  ['/%2e%2e%2fsite-secret/key.txt', 403], ['/nothing.txt', 404],
];
// A name that only begins with two dots is the site's own.
test('GET /..notes.txt: the file inside the site', async () => {
  const got = await ask('/..notes.txt');
  assert.equal(got.status, 200);
  assert.equal(got.body.toString('latin1'), 'notes');
});

for (const [p, status] of refused) {
  test(`GET ${p}: ${status}, and the server answers the next request`, async () => {
    const got = await ask(p);
    assert.equal(got.status, status);
    assert.doesNotMatch(got.body.toString('latin1'), /secret/);
    assert.equal((await ask('/')).status, 200);
  });
}

test('a file the browser has: 304 for its ETag, 200 with it changed; gzip where asked', async () => {
  const first = await ask('/');
  assert.equal(first.status, 200);
  assert.ok(first.headers.etag);
  assert.ok(first.headers['last-modified']);
  assert.equal((await ask('/', { 'If-None-Match': first.headers.etag })).status, 304);
  const later = new Date(Date.now() + 5000);
  fs.utimesSync(path.join(dir, 'site', 'index.html'), later, later);
  assert.equal((await ask('/', { 'If-None-Match': first.headers.etag })).status, 200);
  const zipped = await ask('/index.html', { 'Accept-Encoding': 'gzip, deflate' });
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.equal(zlib.gunzipSync(zipped.body).toString(), fs.readFileSync(path.join(dir, 'site', 'index.html'), 'utf8'));
});

test('the icon a browser asks for by itself: the site\'s own', async () => {
  const got = await ask('/favicon.ico');
  assert.equal(got.status, 200);
  assert.equal(got.headers['content-type'], 'image/svg+xml');
});

test('a port that is taken: one line naming it and a free one, status 1', async () => {
  const taken = http.createServer();
  await new Promise((resolve) => taken.listen(0, '127.0.0.1', resolve));
  const { port } = taken.address();
  try {
    const result = await new Promise((resolve) => {
      execFile(process.execPath, [serverScript, path.join(dir, 'site'), String(port)], { timeout: 60_000 },
               (err, stdout, stderr) => resolve({ status: err ? err.code : 0, stdout, stderr }));
    });
    assert.equal(result.status, 1);
    assert.equal(result.stdout, '');
    const lines = result.stderr.trim().split('\n');
    assert.equal(lines.length, 1, result.stderr);
    assert.match(lines[0], new RegExp(`port ${port} is taken; try bash web/serve\\.sh \\d+$`));
  } finally {
    taken.close();
  }
});
