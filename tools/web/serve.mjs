// Serves a folder (the web build, web/dist) on 127.0.0.1 only, gzip-compressed where the
// browser accepts it, as a web host would: compressed once, before the first request, as a
// host serves files compressed ahead (each file again when it changes). Counts the bytes it
// sends, so that tests can tell the size of a page's download.
//
//   node tools/web/serve.mjs DIR [--port N]      (0 or none: a free port; the address is printed)
import { createServer } from 'node:http';
import { readFile, readdir, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Starts serving `folder`; resolves to {url, sent(), close()}. sent() is the number of body
// bytes sent so far, as they went over the wire.
export async function serve(folder, port = 0) {
  const root = resolve(folder);
  const compressed = new Map(); // path -> {mtimeMs, bytes}
  const compress = (file, info, body) => {
    let entry = compressed.get(file);
    if (!entry || entry.mtimeMs !== info.mtimeMs) {
      entry = { mtimeMs: info.mtimeMs, bytes: gzipSync(body, { level: 9 }) };
      compressed.set(file, entry);
    }
    return entry.bytes;
  };
  for (const entry of await readdir(root, { withFileTypes: true }))
    if (entry.isFile()) {
      const file = join(root, entry.name);
      compress(file, await stat(file), await readFile(file));
    }
  let sent = 0;
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
      // Nothing outside the folder, whatever the request names.
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      const info = await stat(file);
      if (!info.isFile()) throw Object.assign(new Error(), { code: 'ENOENT' });
      let body = await readFile(file);
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = compress(file, info, body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') return response.end();
      sent += body.length;
      response.end(body);
    } catch (e) {
      const missing = e.code === 'ENOENT' || e.code === 'ENOTDIR' || e instanceof URIError;
      response.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain' });
      response.end(missing ? 'not found\n' : 'server error\n');
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent: () => sent,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const folder = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
  const at = args.indexOf('--port');
  const port = at >= 0 ? Number(args[at + 1]) : 0;
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node tools/web/serve.mjs DIR [--port N]');
    process.exit(2);
  }
  const site = await serve(folder, port);
  console.log(`serving ${resolve(folder)} at ${site.url} (Ctrl+C stops)`);
}
