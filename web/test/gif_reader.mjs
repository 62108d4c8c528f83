// A GIF reader for the tests, written from the format: the blocks as GIF89a
// lays them out, checked as they are read, and the LZW codes decoded.
import assert from 'node:assert/strict';

/**
 * The codes of GIF LZW data turned back into indices, as a reader does:
 * codes widen as the table fills, a clear code starts it again, the end
 * code stops.
 * @param {Uint8Array} data
 * @param {number} minimum
 * @returns {number[]}
 */
export function lzwDecode(data, minimum) {
  const clear = 1 << minimum;
  const end = clear + 1;
  let size = minimum + 1;
  let table = [];
  const reset = () => {
    table = [];
    for (let k = 0; k < clear; ++k) table.push([k]);
    table.push(null, null);
    size = minimum + 1;
  };
  reset();
  const out = [];
  let at = 0;
  let previous = null;
  const read = () => {
    let code = 0;
    for (let k = 0; k < size; ++k, ++at) {
      if (at >> 3 >= data.length) throw new Error('the codes run past the data');
      code |= ((data[at >> 3] >> (at & 7)) & 1) << k;
    }
    return code;
  };
  for (;;) {
    const code = read();
    if (code === clear) {
      reset();
      previous = null;
      continue;
    }
    if (code === end) return out;
    let entry;
    if (code < table.length) entry = table[code];
    else if (code === table.length && previous) entry = [...previous, previous[0]];
    else throw new Error(`code ${code} past the table of ${table.length}`);
    out.push(...entry);
    if (previous && table.length < 4096) table.push([...previous, entry[0]]);
    if (table.length === 1 << size && size < 12) ++size;
    previous = entry;
  }
}

/**
 * A GIF read block by block: its screen, palette, loop count, and each
 * frame's delay, place and indices.
 * @param {Uint8Array} bytes
 */
export function readGif(bytes) {
  const word = (at) => bytes[at] | (bytes[at + 1] << 8);
  assert.equal(String.fromCharCode(...bytes.subarray(0, 6)), 'GIF89a');
  const gif = { width: word(6), height: word(8), frames: [], loop: null };
  const packed = bytes[10];
  assert.ok(packed & 0x80, 'a global colour table');
  const colours = 2 << (packed & 7);
  gif.palette = [];
  for (let k = 0; k < colours; ++k) gif.palette.push([...bytes.subarray(13 + 3 * k, 16 + 3 * k)]);
  let at = 13 + 3 * colours;
  const blocks = () => {
    const parts = [];
    while (bytes[at] !== 0) {
      assert.ok(at + 1 + bytes[at] <= bytes.length, 'a sub-block past the end');
      parts.push(bytes.subarray(at + 1, at + 1 + bytes[at]));
      at += 1 + bytes[at];
    }
    at += 1;
    const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let k = 0;
    for (const p of parts) {
      all.set(p, k);
      k += p.length;
    }
    return all;
  };
  let delay = null;
  for (;;) {
    const introducer = bytes[at++];
    if (introducer === 0x3b) break;
    if (introducer === 0x21) {
      const label = bytes[at++];
      const body = blocks();
      if (label === 0xf9) delay = body[1] | (body[2] << 8);
      // The application's name and code, 11 bytes, then its data: 1 and the loop count.
      const name = String.fromCharCode(...body.subarray(0, 11));
      if (label === 0xff && name === 'NETSCAPE2.0' && body[11] === 1) gif.loop = body[12] | (body[13] << 8);
    } else if (introducer === 0x2c) {
      const [x, y, width, height] = [0, 2, 4, 6].map((k) => word(at + k));
      assert.equal(bytes[at + 8] & 0x80, 0, 'no local colour table');
      at += 9;
      const minimum = bytes[at++];
      gif.frames.push({ x, y, width, height, delay, indices: lzwDecode(blocks(), minimum) });
    } else {
      throw new Error(`no block starts with ${introducer} at ${at - 1}`);
    }
  }
  assert.equal(at, bytes.length, 'nothing after the trailer');
  return gif;
}
