// A plain static server for the built site on a free port of the loopback, as any web host
// would serve it. It can be stopped and started again on the same port (the network cut).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ogg': 'audio/ogg',
  '.aac': 'audio/aac',
  '.ttf': 'font/ttf',
};

// What a web host compresses on the way (pictures and sounds are compressed already).
const COMPRESSED = new Set(['.html', '.js', '.css', '.json', '.webmanifest', '.wasm', '.ttf']);

export class SiteServer {
  // `gzip`: compress what a host would, for browsers that ask (the figures' real-host case).
  constructor(root, { gzip = false } = {}) {
    this.root = path.resolve(root);
    this.gzip = gzip;
    this.zipped = new Map();
    this.port = 0;
    this.requests = [];
    this.refused = new Set();  // paths answered "not found" as if the file were not there
    // As some hosts do: a ".gz" file sent as the file itself, gzip-encoded on the way, which
    // the browser unpacks before the page sees it.
    this.gzEncoded = false;
    this.server = null;
  }

  get url() {
    return `http://127.0.0.1:${this.port}/`;
  }

  start() {
    this.server = http.createServer((req, res) => this.serve(req, res));
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(this.port, '127.0.0.1', () => {
        this.port = this.server.address().port;
        resolve(this);
      });
    });
  }

  stop() {
    const server = this.server;
    this.server = null;
    if (!server) return Promise.resolve();
    server.closeAllConnections?.();
    return new Promise((resolve) => server.close(() => resolve()));
  }

  serve(req, res) {
    const url = new URL(req.url, 'http://localhost');
    let file = decodeURIComponent(url.pathname);
    if (file.endsWith('/')) file += 'index.html';
    const full = path.resolve(this.root, '.' + path.posix.normalize(file));
    this.requests.push(file);
    if (this.refused.has(file) || !full.startsWith(this.root + path.sep) || !fs.existsSync(full) ||
        !fs.statSync(full).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    // As a plain static server does: the file's date, and "not modified" when asked again.
    const stat = fs.statSync(full);
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (!Number.isNaN(since) && since >= modified.getTime()) {
      res.writeHead(304);
      res.end();
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream',
      'Last-Modified': modified.toUTCString(),
    };
    if (this.gzEncoded && full.endsWith('.gz')) {
      headers['Content-Type'] = TYPES[path.extname(full.slice(0, -3))] || 'application/octet-stream';
      headers['Content-Encoding'] = 'gzip';
    }
    if (this.gzip && COMPRESSED.has(path.extname(full)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const key = full + ' ' + stat.mtimeMs;
      if (!this.zipped.has(key)) this.zipped.set(key, zlib.gzipSync(fs.readFileSync(full)));
      const body = this.zipped.get(key);
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
      res.end(body);
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Length': stat.size });
    fs.createReadStream(full).pipe(res);
  }
}
