// PNG files made in the tests, whole or damaged as a table of cases: each
// small, a decompression bomb too (a megabyte that inflates to a GiB, made
// of one deflated MiB of zeros repeated, so that no GiB is ever held).
import { crc32, deflateRawSync, deflateSync, constants } from 'node:zlib';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root } from './support.mjs';

/**
 * A chunk: length, type, body and CRC (wrong, with `badCrc`).
 * @param {string} type
 * @param {Uint8Array|number[]} body
 * @param {{badCrc?: boolean}} [how]
 * @returns {Buffer}
 */
export function chunk(type, body, { badCrc = false } = {}) {
  const data = Buffer.from(body);
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE((crc32(data, crc32(type)) ^ (badCrc ? 1 : 0)) >>> 0, 8 + data.length);
  return out;
}

/** The body of an IHDR chunk. */
export function header(width, height, depth = 8, colour = 0, interlace = 0) {
  const body = Buffer.alloc(13);
  body.writeUInt32BE(width, 0);
  body.writeUInt32BE(height, 4);
  body[8] = depth;
  body[9] = colour;
  body[12] = interlace;
  return body;
}

/** A PNG file of these chunks. */
export const png = (chunks) => Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), ...chunks]);

/** The rows of an 8-bit grey image, each after its filter byte (none): a figure on a ground. */
export function greyRows(width, height) {
  const rows = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const inside = Math.hypot(x - width / 2, y - height / 2) < Math.min(width, height) / 3;
      rows[y * (width + 1) + 1 + x] = inside ? 20 : 230;
    }
  }
  return rows;
}

/**
 * A zlib stream of `mebibytes` MiB of zeros: one MiB deflated and flushed,
 * repeated, then an empty last block and the Adler-32 of all of it.
 * @param {number} mebibytes
 * @returns {Buffer}
 */
export function zeroStream(mebibytes) {
  const block = deflateRawSync(Buffer.alloc(1 << 20), { level: 9, finishFlush: constants.Z_SYNC_FLUSH });
  const adler = Buffer.alloc(4);
  // Of n zeros: 1 in the low half, n mod 65521 in the high.
  adler.writeUInt32BE((((mebibytes * (1 << 20)) % 65521) * 65536 + 1) >>> 0);
  return Buffer.concat([Buffer.from([0x78, 0xda]), ...Array(mebibytes).fill(block), Buffer.from([0x03, 0x00]), adler]);
}

/** A grey image of `width` x `height` whose data is `stream`. */
const greyPng = (width, height, stream, more = {}) => png([
  chunk('IHDR', header(width, height)),
  ...(more.before ?? []),
  ...(more.idat ?? [chunk('IDAT', stream, { badCrc: more.badCrc })]),
  chunk('IEND', [])]);

/**
 * The cases: a name, the file's bytes and what is wrong with it. Each is
 * refused by pictor mask but the bomb's, which pictor takes: libpng reads
 * its rows, then inflates the rest and only warns of it.
 * @returns {{name: string, bytes: Buffer, what: string}[]}
 */
export function damagedPngs() {
  const [width, height] = [32, 24];
  const data = deflateSync(greyRows(width, height));
  const badAdler = Buffer.from(data);
  badAdler[badAdler.length - 1] ^= 1;
  const whole = greyPng(width, height, data);
  return [
    { name: 'wide.png', what: 'a header wider than the limit', bytes: greyPng(16385, 1, data) },
    { name: 'tall.png', what: 'a header taller than the limit', bytes: greyPng(1, 16385, data) },
    { name: 'many.png', what: 'a header of more pixels than the limit', bytes: greyPng(7072, 7071, data) },
    { name: 'empty.png', what: 'a header of no rows', bytes: greyPng(5, 0, data) },
    { name: 'huge.png', what: 'the committed oversized header', bytes: readFileSync(path.join(root, 'tests/data/images/huge.png')) },
    { name: 'bomb.png', what: 'a decompression bomb: 64 x 64 pixels whose data inflates to 1 GiB', bytes: greyPng(64, 64, zeroStream(1024)) },
    { name: 'bad-idat-crc.png', what: 'a bad CRC in the IDAT chunk', bytes: greyPng(width, height, data, { badCrc: true }) },
    { name: 'bad-ihdr-crc.png', what: 'a bad CRC in the header', bytes: png([chunk('IHDR', header(width, height), { badCrc: true }), chunk('IDAT', data), chunk('IEND', [])]) },
    { name: 'bad-adler.png', what: 'a bad Adler-32 at the end of the zlib stream', bytes: greyPng(width, height, badAdler) },
    { name: 'truncated.png', what: 'a file cut short in its image data', bytes: whole.subarray(0, 33 + 8 + (data.length >> 1)) },
    { name: 'short-data.png', what: 'a zlib stream that ends before the rows do', bytes: greyPng(width, height, deflateSync(greyRows(width, height - 2))) },
    { name: 'cut-stream.png', what: 'a zlib stream cut short in whole chunks', bytes: greyPng(width, height, data.subarray(0, data.length - 6)) },
    { name: 'bad-filter.png', what: 'a row filter PNG has not', bytes: greyPng(width, height, deflateSync(Buffer.concat([Buffer.from([7]), greyRows(width, height).subarray(1)]))) },
    { name: 'bad-depth.png', what: 'a depth its colour type cannot have', bytes: png([chunk('IHDR', header(width, height, 3)), chunk('IDAT', data), chunk('IEND', [])]) },
    { name: 'signature.png', what: 'a signature copied as text', bytes: Buffer.concat([whole.subarray(0, 6), Buffer.from([10]), whole.subarray(8)]) },
    { name: 'no-palette.png', what: 'a palette image without its palette', bytes: png([chunk('IHDR', header(width, height, 8, 3)), chunk('IDAT', data), chunk('IEND', [])]) },
  ];
}

/**
 * Files pictor takes as whole though they are not quite: faults libpng
 * only warns of, or in chunks that it does not read.
 * @returns {{name: string, bytes: Buffer, what: string}[]}
 */
export function soundPngs() {
  const [width, height] = [32, 24];
  const data = deflateSync(greyRows(width, height));
  const text = chunk('tEXt', Buffer.from('Comment\0made in a test'), { badCrc: true });
  const palette = Buffer.from([0, 0, 0, 255, 255, 255]);
  const indices = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) indices[y * (width + 1) + 1 + x] = (x >> 3) & 3;
  return [
    { name: 'whole.png', what: 'nothing wrong', bytes: greyPng(width, height, data) },
    { name: 'more-data.png', what: 'more rows in the data than the header says', bytes: greyPng(width, height, deflateSync(Buffer.concat([greyRows(width, height), greyRows(width, 50)]))) },
    { name: 'bad-text-crc.png', what: 'a bad CRC in an ancillary chunk, dropped', bytes: greyPng(width, height, data, { before: [text] }) },
    { name: 'bad-iend-crc.png', what: 'a bad CRC in IEND, after the rows', bytes: Buffer.concat([greyPng(width, height, data).subarray(0, -12), chunk('IEND', [], { badCrc: true })]) },
    { name: 'no-iend.png', what: 'no IEND', bytes: greyPng(width, height, data).subarray(0, -12) },
    { name: 'split-idat.png', what: 'the data in chunks of 7 bytes', bytes: greyPng(width, height, data, { idat: Array.from({ length: Math.ceil(data.length / 7) }, (_, k) => chunk('IDAT', data.subarray(7 * k, 7 * k + 7))) }) },
    { name: 'past-palette.png', what: 'palette indices past the palette, black', bytes: png([chunk('IHDR', header(width, height, 8, 3)), chunk('PLTE', palette), chunk('IDAT', deflateSync(indices)), chunk('IEND', [])]) },
  ];
}
