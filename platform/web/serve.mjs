// Serves the built site on this machine only (127.0.0.1): the files under one folder with their
// types, compressed with gzip for browsers that take it, never anything outside that folder. Run as
// `node serve.mjs SITE_DIR [PORT]`; the browser test imports serve() and adds routes of its own.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.css': 'text/css; charset=utf-8',
};
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.css']);

// Starts the server; resolves with {server, port, url}. routes maps a path to (req, res) => void.
export function serve(root, {port = 0, routes = {}} = {}) {
  const base = fs.realpathSync(root);
  const cache = new Map();  // path -> {mtime, gzip}
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (routes[url.pathname]) return routes[url.pathname](req, res, url);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(url.pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      const ext = path.extname(file);
      const headers = {'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache'};
      const gzip = COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      let body = fs.readFileSync(file);
      if (gzip) {
        let hit = cache.get(file);
        if (!hit || hit.mtime !== st.mtimeMs) {
          hit = {mtime: st.mtimeMs, gzip: zlib.gzipSync(body, {level: 9})};
          cache.set(file, hit);
        }
        body = hit.gzip;
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const p = server.address().port;
      resolve({server, port: p, url: `http://127.0.0.1:${p}/`});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2];
  const wanted = Number(process.argv[3] || 8765);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]  (SITE_DIR holds the built index.html)');
    process.exit(2);
  }
  // The first free port from the one asked for.
  const tryPort = (p, left) => serve(root, {port: p}).then(
      ({url}) => {
        console.log(`==> Tavolani is served at ${url} (Ctrl+C stops it)`);
      },
      (e) => {
        if (e.code === 'EADDRINUSE' && left > 0) return tryPort(p + 1, left - 1);
        console.error(`cannot serve on port ${p}: ${e.message}`);
        process.exit(1);
      });
  tryPort(wanted, 20);
}
