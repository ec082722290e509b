// A static server for build/web on the loopback address, as a web server would send the game:
// the right types (WebAssembly needs its own for streaming compilation) and gzip when asked for.
// `node serve.js [folder] [port]` prints the address; tests start it on a free port.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json', '.css': 'text/css',
};

function startServer(root, port = 0) {
  root = path.resolve(root);
  const packed = new Map();  // file -> [mtime, gzip bytes]
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    // Only files inside the folder: no way out through ".." or a link elsewhere.
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found'); return; }
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let entry = packed.get(file);
        if (!entry || entry[0] !== st.mtimeMs) {
          entry = [st.mtimeMs, zlib.gzipSync(fs.readFileSync(file), { level: 9 })];
          packed.set(file, entry);
        }
        res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': entry[1].length });
        res.end(req.method === 'HEAD' ? undefined : entry[1]);
        return;
      }
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') res.end(); else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

module.exports = { startServer };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web');
  const port = Number(process.argv[3] || process.env.PORT || 8018);
  startServer(root, port).then(({ url }) => {
    console.log(`Brakenfell is served at ${url} (Ctrl+C stops)`);
  }, (err) => { console.error(`cannot serve on 127.0.0.1:${port}: ${err.message}`); process.exit(1); });
}
