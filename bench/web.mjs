// The browser build's benchmark: make of our pair through pictor.mjs in node
// and in headless Chromium against the native command, the first picture's
// time on the page, and the sizes of pictor.wasm and pictor.mjs. Prints
// Markdown. usage: node bench/web.mjs (make bench-web)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { serve } from '../web/serve.mjs';
import { root, nativeBuild, webPage } from '../web/test/support.mjs';

const RUNS = Number(process.env.RUNS ?? 50);
const first = readFileSync(path.join(root, 'shapes/first.txt'), 'utf8');
const second = readFileSync(path.join(root, 'shapes/second.txt'), 'utf8');

/**
 * Median, first and third quartile of `times`.
 * @param {number[]} times
 * @returns {{median:number, q1:number, q3:number}}
 */
function quartiles(times) {
  const s = [...times].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { median: at(0.5), q1: at(0.25), q3: at(0.75) };
}

/**
 * Times `run` RUNS times after 3 warm-up runs, in ms.
 * @param {() => any} run
 * @returns {Promise<{median:number, q1:number, q3:number}>}
 */
async function time(run) {
  for (let k = 0; k < 3; ++k) await run();
  const times = [];
  for (let k = 0; k < RUNS; ++k) {
    const start = performance.now();
    await run();
    times.push(performance.now() - start);
  }
  return quartiles(times);
}

/** make of the pair by the native pictor, as a whole process. */
function nativeProcess() {
  execFileSync(path.join(nativeBuild, 'pictor'), ['make', 'shapes/first.txt', 'shapes/second.txt'],
    { cwd: root, stdio: 'ignore' });
}

/** The browser's numbers: make through the worker, and the first picture. */
async function inBrowser() {
  const require = createRequire(path.join(root, 'web/package.json'));
  const puppeteer = (await import(pathToFileURL(require.resolve('puppeteer-core')).href)).default;
  const { server, url } = await serve(webPage);
  const profile = mkdtempSync(path.join(tmpdir(), 'pictor-bench-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('version').textContent !== '');
    const times = await page.evaluate(async (masks, runs) => {
      const { call } = await import('./core_client.js');
      const out = [];
      for (let k = 0; k < runs + 3; ++k) {
        const start = performance.now();
        await call('make', masks[0], masks[1], {});
        if (k >= 3) out.push(performance.now() - start);
      }
      return out;
    }, [first, second], RUNS);
    const dir = path.join(root, 'shapes/gallery/sun-moon');
    const shown = [];
    for (let k = 0; k < 5; ++k) {
      await page.reload();
      await page.waitForFunction(() => document.getElementById('version').textContent !== '');
      await (await page.$('#file-first')).uploadFile(path.join(dir, 'sun.png'));
      await (await page.$('#file-second')).uploadFile(path.join(dir, 'moon.png'));
      await page.waitForFunction(() => document.body.dataset.firstPictureMs !== undefined);
      shown.push(Number(await page.$eval('body', (b) => b.dataset.firstPictureMs)));
    }
    return { make: quartiles(times), shown: quartiles(shown), version: await browser.version() };
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const { createPictor } = await import(pathToFileURL(path.join(webPage, 'pictor.mjs')).href);
const api = await createPictor();
const native = await time(nativeProcess);
const node = await time(() => api.make(first, second));
const browser = await inBrowser();
const row = (name, q) => `| ${name} | ${q.median.toFixed(2)} ms | ${q.q1.toFixed(2)} - ${q.q3.toFixed(2)} ms |`;
console.log(`Runs: ${RUNS} of each make after 3 warm-up runs; node ${process.version}; ${browser.version}.\n`);
console.log('| make of shapes/first.txt and shapes/second.txt | median | interquartile range |');
console.log('|---|---|---|');
console.log(row('native `pictor make` (whole process)', native));
console.log(row('pictor.mjs in node (one call)', node));
console.log(row('pictor.mjs in the page\'s worker (round trip)', browser.make));
console.log(row('page: sun.png and moon.png chosen to first picture on screen (5 loads)', browser.shown));
console.log(`\nRatios of the medians to native: node ${(node.median / native.median).toFixed(2)}, ` +
  `browser ${(browser.make.median / native.median).toFixed(2)} (target: within 3); ` +
  `first picture ${browser.shown.median.toFixed(0)} ms (target: within 1000 ms).\n`);
console.log('| file | bytes | gzip -9 |');
console.log('|---|---|---|');
for (const file of ['pictor.wasm', 'pictor.mjs']) {
  const bytes = readFileSync(path.join(webPage, file));
  console.log(`| ${file} | ${statSync(path.join(webPage, file)).size} | ${gzipSync(bytes, { level: 9 }).length} |`);
}
