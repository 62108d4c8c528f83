// A static file server for the browser build, on 127.0.0.1 only: `make serve`
// and the browser test use it. usage: node web/serve.mjs FOLDER [PORT]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

/**
 * The request's path, decoded; null when it is not a path (a bad escape
 * such as `%ZZ`, or a NUL).
 * @param {string} url
 * @returns {string|null}
 */
function pathOf(url) {
  try {
    const name = decodeURIComponent(new URL(url, 'http://x').pathname);
    return name.includes('\0') ? null : name;
  } catch {
    return null;
  }
}

/**
 * Serves the files of `folder` (no listing, nothing outside it) to GET and
 * HEAD; a path that is none gets 400, any other method 405, and the server
 * goes on serving.
 * @param {string} folder
 * @param {number} port 0 for any free port
 * @returns {Promise<{server: import('node:http').Server, url: string}>}
 */
export function serve(folder, port = 0) {
  const top = path.resolve(folder);
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const name = pathOf(request.url);
    if (name === null) {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(top, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(top + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

/**
 * Why the server could not start, in one line for `make serve`: a stack
 * trace says nothing to someone who only has to pick another port.
 * @param {Error & {code?: string}} error
 * @param {number} port
 * @returns {string}
 */
function listenProblem(error, port) {
  if (error.code === 'EADDRINUSE') return `port ${port} is in use; try PORT=${port + 1} make serve`;
  if (error.code === 'EACCES') return `port ${port} needs privileges; try PORT=8080 make serve`;
  return `cannot serve on port ${port}: ${error.message}`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder = 'build-web/dist', given = '8080'] = process.argv.slice(2);
  const port = Number(given);
  if (!/^\d+$/.test(given) || port > 65535) {
    console.error(`serve.mjs: the port must be a number from 0 to 65535, not '${given}'`);
    process.exit(2);
  }
  try {
    const { url } = await serve(folder, port);
    console.log(`serving ${folder} on ${url}`);
  } catch (error) {
    console.error(`serve.mjs: ${listenProblem(error, port)}`);
    process.exit(2);
  }
}
