// A static file server for the built site, on 127.0.0.1 only: what
// web/serve.sh runs and what the browser tests and benchmarks load the page
// from. Every request it is asked is counted by path, and each it could not
// answer, so that a test can see that the page asks for nothing outside
// the site and nothing that is not there.
//
// A path that cannot be decoded, or holds a NUL, is answered 400; one
// outside the site's folder (compared by whole path components) 403. Each
// file goes with an ETag (its size and time), answered 304 when the
// browser has it already, and gzipped where the browser takes that.
//
//   node web/server.mjs SITE [PORT]   (PORT 0: any free port; "Serving the
//                                      page at URL ..." is the first line)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
  '.txt': 'text/plain; charset=ibm866', '.svg': 'image/svg+xml',
};

// The file a path names inside root, or an HTTP status for one it cannot.
export function resolvePath(root, pathname) {
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    return 400;
  }
  if (decoded.includes('\0')) return 400;
  const file = path.join(root, decoded);
  const inside = path.relative(root, file);
  if (inside === '..' || inside.startsWith(`..${path.sep}`) || path.isAbsolute(inside)) return 403;
  if (decoded.endsWith('/')) return path.join(file, 'index.html');
  return file;
}

// The compressed forms made so far, by file and ETag.
const gzipped = new Map();

function send(req, res, file, stat) {
  const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache', ETag: etag, 'Last-Modified': stat.mtime.toUTCString(), Vary: 'Accept-Encoding',
  };
  if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers).end(); return; }
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404).end('not found'); return; }
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && data.length > 256) {
      const key = `${file}\0${etag}`;
      if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(data));
      data = gzipped.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = data.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : data);
  });
}

export function serve(root, port = 0, host = '127.0.0.1') {
  root = path.resolve(root);
  const requests = [];
  const failed = [];
  const server = http.createServer((req, res) => {
    res.on('finish', () => { if (res.statusCode >= 400) failed.push([res.statusCode, req.url]); });
    let url;
    try {
      url = new URL(req.url, 'http://localhost');
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    requests.push(url.pathname);
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { Allow: 'GET, HEAD' }).end(); return; }
    // The icon a browser asks for by itself is the site's own.
    const file = resolvePath(root, url.pathname === '/favicon.ico' ? '/icon.svg' : url.pathname);
    if (typeof file === 'number') { res.writeHead(file).end(file === 400 ? 'bad request' : 'forbidden'); return; }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) { res.writeHead(404).end('not found'); return; }
      send(req, res, file, stat);
    });
  });
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const { port: p } = server.address();
      resolve({ server, url: `http://${host}:${p}/`, requests, failed });
    });
  });
}

// A port next to port that is free now, for the message on a taken one.
async function freePort(port, host) {
  for (let p = port + 1; p < port + 50 && p < 65536; ++p) {
    const free = await new Promise((resolve) => {
      const probe = http.createServer();
      probe.once('error', () => resolve(false));
      probe.listen(p, host, () => probe.close(() => resolve(true)));
    });
    if (free) return p;
  }
  return 0;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, portArg] = process.argv.slice(2);
  const port = Number(portArg || 8000);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`web/server.mjs: not a port: ${portArg}`);
    process.exit(2);
  }
  try {
    const { url } = await serve(root || 'build/web/site', port);
    console.log(`Serving the page at ${url} (Ctrl-C stops)`);
  } catch (e) {
    if (e.code !== 'EADDRINUSE') throw e;
    const other = await freePort(port, '127.0.0.1');
    console.error(`web/serve.sh: port ${port} is taken${other ? `; try bash web/serve.sh ${other}` : ''}`);
    process.exit(1);
  }
}
