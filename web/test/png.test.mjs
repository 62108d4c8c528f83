// The page's PNG reader (png.js) in node against pictor mask: it refuses
// what pictor refuses, with pictor's message, takes what pictor takes, as
// pictor takes it, and holds the core's limits, read from its header.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { committed, pictorRun, root, webPage } from './support.mjs';
import { chunk, damagedPngs, greyRows, header, png, soundPngs } from './png_files.mjs';
import { deflateSync } from 'node:zlib';

const { decodePng } = await import(pathToFileURL(path.join(webPage, 'png.js')).href);
const limits = await import(pathToFileURL(path.join(webPage, 'limits.js')).href);
const { createPictor } = await import(pathToFileURL(path.join(webPage, 'pictor.mjs')).href);
const api = await createPictor();

/**
 * What pictor mask says of `bytes`, written to a file of its own.
 * @returns {{status: number, error: string|null, file: string, dir: string}}
 *   `error` its error line, the [image] rule's
 */
function pictorMask(name, bytes) {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-png-'));
  const file = path.join(dir, name);
  writeFileSync(file, bytes);
  const run = pictorRun(['mask', file]);
  const error = run.err.split('\n').find((line) => line.includes(': error: ')) ?? null;
  return { status: run.status, error, file, dir };
}

/** png.js's reading of `bytes`: the image, or its refusal. */
async function pageReads(name, bytes) {
  try {
    return { image: await decodePng(new Uint8Array(bytes), name) };
  } catch (error) {
    return { error };
  }
}

// Each case as pictor mask and the page meet it: the same refusal, its
// diagnostic the line pictor prints but for the folder.
test('png.js refuses the PNG files that pictor mask refuses, in its words', async () => {
  for (const { name, bytes, what } of damagedPngs()) {
    if (name === 'bomb.png') continue;
    const native = pictorMask(name, bytes);
    const read = await pageReads(name, bytes);
    rmSync(native.dir, { recursive: true, force: true });
    assert.equal(native.status, 1, `${what}: pictor takes it`);
    assert.ok(read.error, `${what}: the page takes it; pictor says ${native.error}`);
    const [diagnostic] = read.error.diagnostics;
    assert.equal(native.error, `${native.file}: error: ${read.error.message} [image]`, what);
    assert.equal(diagnostic.text, `${name}: error: ${read.error.message} [image]`, what);
    assert.deepEqual([diagnostic.file, diagnostic.rule, diagnostic.severity], [name, 'image', 'error'], what);
  }
});

test('png.js takes what pictor takes, and makes of it what pictor make makes', async () => {
  const moon = 'shapes/gallery/sun-moon/moon.png';
  const moonImage = await decodePng(new Uint8Array(readFileSync(path.join(root, moon))));
  for (const { name, bytes, what } of soundPngs()) {
    const native = pictorMask(name, bytes);
    const read = await pageReads(name, bytes);
    assert.equal(native.status, 0, `${what}: pictor refuses it: ${native.error}`);
    assert.ok(read.image, `${what}: the page refuses it: ${read.error?.message}`);
    const made = api.make(read.image, moonImage, { fit: true, comment: 'picture.cpp' });
    const run = pictorRun(['make', '--fit', '--comment', 'picture.cpp', native.file, moon]);
    rmSync(native.dir, { recursive: true, force: true });
    assert.equal(made.source, run.out, what);
  }
});

// pictor takes a bomb: libpng reads the 64 rows its header gives, then
// inflates the rest of the GiB (seconds of work) and only warns of it. The
// page takes the same rows and stops there.
test('png.js reads no further into a decompression bomb than its header implies', async () => {
  const { bytes, name } = damagedPngs().find((c) => c.name === 'bomb.png');
  assert.ok(bytes.length < 2 << 20, `${bytes.length} bytes`);
  const rss = process.resourceUsage().maxRSS;
  const started = performance.now();
  const read = await pageReads(name, bytes);
  const ms = performance.now() - started;
  const grown = (process.resourceUsage().maxRSS - rss) / 1024;
  console.log(`# a 1 GiB bomb read in ${ms.toFixed(0)} ms, the most memory held ${grown.toFixed(0)} MiB more`);
  assert.ok(read.image, read.error?.message);
  assert.deepEqual([read.image.width, read.image.height], [64, 64]);
  assert.ok(ms < 1000, `${ms} ms`);
  assert.ok(grown < 64, `${grown} MiB`);
  const native = pictorMask(name, bytes);
  rmSync(native.dir, { recursive: true, force: true });
  assert.equal(native.status, 0, native.error);
});

// The page's limits are the core's: limits.js is written by the build
// from the header, and this reads the header itself.
test('png.js holds the limits of src/core/base/include/pictor/image.h, to the pixel', async () => {
  const text = committed('src/core/base/include/pictor/image.h');
  const value = (name) => Number(new RegExp(`${name} = ([0-9']+);`).exec(text)[1].replaceAll("'", ''));
  const side = value('kMaxImageSide');
  const pixels = value('kMaxImagePixels');
  assert.deepEqual([limits.MAX_IMAGE_SIDE, limits.MAX_IMAGE_PIXELS], [side, pixels]);
  // Headers at the limits and one past them, with data enough for none:
  // within them, the reader goes on to the data (and finds too little),
  // as pictor does; past them, it stops at the header.
  const tall = Math.floor(pixels / side);
  const square = Math.ceil(Math.sqrt(pixels));
  const most = Math.floor(pixels / square);
  const data = deflateSync(greyRows(4, 4));
  const sizes = [[side, 1], [side + 1, 1], [1, side], [1, side + 1], [side, tall], [side, tall + 1],
    [most, square], [most + 1, square], [0, 0], [0, 1], [1, 0]];
  for (const [width, height] of sizes) {
    const name = `${width}x${height}.png`;
    const bytes = png([chunk('IHDR', header(width, height)), chunk('IDAT', data), chunk('IEND', [])]);
    const native = pictorMask(name, bytes);
    rmSync(native.dir, { recursive: true, force: true });
    const read = await pageReads(name, bytes);
    assert.equal(native.error, `${native.file}: error: ${read.error?.message} [image]`, name);
  }
  assert.equal(await decodePng(new TextEncoder().encode('P2 1 1 1 0')), null);
});
