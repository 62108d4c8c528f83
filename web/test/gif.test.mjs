// The page's GIF encoder: frames written and read back by a reader of the
// tests' own (and by ImageMagick where it is installed).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { encodeGif, lzwEncode } from '../gif.js';
import { readGif } from './gif_reader.mjs';

/** `n` indices below `colours`, the same on every run. */
function noise(n, colours, seed) {
  const out = new Uint8Array(n);
  let x = seed;
  for (let k = 0; k < n; ++k) {
    x = (x * 1103515245 + 12345) >>> 0;
    out[k] = (x >>> 16) % colours;
  }
  return out;
}

const greys = (n) => Array.from({ length: n }, (_, k) => Array(3).fill(Math.round((255 * k) / (n - 1))));

test('frames come back from the GIF as they went in, with their delay and the loop', () => {
  const cases = [
    // Two colours, the least code size; a frame all one colour and one of stripes.
    { what: 'two small frames', width: 5, height: 3, colours: 2,
      frames: [new Uint8Array(15), Uint8Array.from({ length: 15 }, (_, k) => k % 2)] },
    // Enough codes to fill the table, and clear it, several times.
    { what: 'noise past the table', width: 300, height: 200, colours: 16,
      frames: [noise(60000, 16, 1), noise(60000, 16, 2), noise(60000, 16, 3)] },
    // Long runs: codes for ever longer strings.
    { what: 'runs', width: 640, height: 10, colours: 4, frames: [new Uint8Array(6400).fill(3),
      Uint8Array.from({ length: 6400 }, (_, k) => (k >> 7) % 4)] },
    { what: 'a palette short of a power of two', width: 4, height: 4, colours: 3,
      frames: [Uint8Array.from({ length: 16 }, (_, k) => k % 3)] },
  ];
  for (const { what, width, height, colours, frames } of cases) {
    const palette = greys(colours);
    const gif = readGif(encodeGif({ width, height, palette, frames, delay: 25 }));
    assert.deepEqual([gif.width, gif.height, gif.loop], [width, height, 0], what);
    assert.deepEqual(gif.palette.slice(0, colours), palette, what);
    assert.equal(gif.frames.length, frames.length, what);
    gif.frames.forEach((frame, k) => {
      assert.deepEqual([frame.x, frame.y, frame.width, frame.height, frame.delay], [0, 0, width, height, 25], what);
      assert.deepEqual(frame.indices, [...frames[k]], `${what}: frame ${k}`);
    });
  }
});

test('ImageMagick reads the frames as written', { skip: spawnSync('convert', ['-version']).status !== 0 && 'no ImageMagick' }, () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-gif-'));
  try {
    // Enough pixels for the table to fill and clear.
    const [width, height] = [300, 200];
    const frames = [noise(60000, 16, 7), noise(60000, 16, 8), new Uint8Array(60000).fill(15)];
    const file = path.join(dir, 'frames.gif');
    writeFileSync(file, encodeGif({ width, height, palette: greys(16), frames, delay: 10 }));
    const read = spawnSync('convert', [file, '-coalesce', '-depth', '8', 'gray:-']);
    assert.equal(read.status, 0, String(read.stderr));
    const expected = Buffer.concat(frames.map((f) => Buffer.from([...f].map((k) => Math.round((255 * k) / 15)))));
    assert.ok(read.stdout.equals(expected), 'the grey of every pixel of every frame');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('what no GIF can hold is refused', () => {
  const frame = new Uint8Array(4);
  const cases = [
    { what: 'one colour', gif: { width: 2, height: 2, palette: greys(2).slice(0, 1), frames: [frame], delay: 1 } },
    { what: 'no width', gif: { width: 0, height: 2, palette: greys(2), frames: [frame], delay: 1 } },
    { what: 'a frame of another size', gif: { width: 3, height: 2, palette: greys(2), frames: [frame], delay: 1 } },
  ];
  for (const { what, gif } of cases) assert.throws(() => encodeGif(gif), RangeError, what);
  assert.throws(() => lzwEncode(Uint8Array.of(0, 4), 2), /index 4 at 1/);
});
