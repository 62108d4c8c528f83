// PNG images read as the command line's reader (libpng) reads them: a
// palette and tRNS to colour and opacity, greys of fewer bits spread to
// bytes, 16 bits to their high byte, no gamma, interlaced ones too. A canvas
// keeps pixels premultiplied by their opacity, so that it hands over the
// colour of a half-transparent pixel rounded, and the page's masks would
// differ from the command line's.
//
// A PNG that pictor refuses is refused here, with pictor's message, and goes
// no further: the browser's decoder takes files that libpng refuses as
// damaged (a bad checksum, say). The header's size is checked against the
// core's limits before anything is inflated, and inflating stops at the
// size the header implies: a small image whose data inflates to gigabytes
// costs what the small image costs. libpng reads on past the rows, but of
// more data there it only warns: pictor takes the rows, and so does the page.
//
// limits.js is written by the build from src/core/base/include/pictor/image.h.
import { MAX_IMAGE_PIXELS, MAX_IMAGE_SIDE } from './limits.js';

const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
/** The samples a pixel of each colour type holds, and the depths it allows. */
const SAMPLES = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };
const DEPTHS = { 0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16] };
/** Adam7's passes: first column and row, then the step between each. */
const PASSES = [[0, 0, 8, 8], [4, 0, 8, 8], [0, 4, 4, 8], [2, 0, 4, 4], [0, 2, 2, 4], [1, 0, 2, 2], [0, 1, 1, 2]];
/** The chunks libpng knows that an image cannot do without. */
const CRITICAL = ['IHDR', 'PLTE', 'IDAT', 'IEND'];
const TRUNCATED = 'truncated PNG: the file ends before the image data does';

/**
 * An Error that carries the diagnostic pictor gives the file, as the
 * core's refusals do (api.js).
 * @param {string} message pictor's message, without the file's name
 * @param {string} file
 * @returns {Error}
 */
function refusal(message, file) {
  const error = new Error(message);
  error.diagnostics = [{
    file, in: 'file', line: 0, column: 0, frame: null, rule: 'image', severity: 'error', message,
    text: `${file}: error: ${message} [image]`, suggestion: {},
  }];
  return error;
}

/**
 * The refusal of an image of `width` x `height` pixels, as the core's
 * CheckImageSize words it; null for one within the limits.
 * @param {number} width
 * @param {number} height
 * @returns {string|null}
 */
function sizeProblem(width, height) {
  const size = `${width} x ${height} pixels`;
  if (!width || !height) {
    const zero = !width && !height ? 'zero width and height' : !width ? 'zero width' : 'zero height';
    return `image has ${zero} (${size})`;
  }
  if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
    return `image is ${size}; the limit is ${MAX_IMAGE_SIDE} pixels in either direction`;
  }
  const pixels = BigInt(width) * BigInt(height);
  if (pixels > BigInt(MAX_IMAGE_PIXELS)) {
    return `image is ${size}, ${pixels} in all; the limit is ${MAX_IMAGE_PIXELS} pixels`;
  }
  return null;
}

let crcTable = null;

/**
 * The CRC-32 of a chunk's type and body, as its last four bytes hold it.
 * @param {Uint8Array} bytes from the type to the end of the body
 * @returns {number}
 */
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Int32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
  }
  let c = -1;
  for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 255] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

/** A chunk's type as libpng's messages write it: other than letters in hex. */
function typeName(bytes) {
  return Array.from(bytes, (b) => (/[A-Za-z]/.test(String.fromCharCode(b)) ? String.fromCharCode(b)
    : `[${b.toString(16).toUpperCase().padStart(2, '0')}]`)).join('');
}

/** The ancillary chunks libpng reads, each refused before IHDR (others are skipped). */
const KNOWN = ['bKGD', 'cHRM', 'eXIf', 'gAMA', 'hIST', 'iCCP', 'iTXt', 'oFFs', 'pCAL', 'pHYs', 'sBIT',
  'sCAL', 'sPLT', 'sRGB', 'tEXt', 'tIME', 'tRNS', 'zTXt'];

/**
 * What libpng reads of a PNG file before the rows (the header, palette and
 * transparency) and the run of IDAT chunks that holds them, refused where
 * libpng refuses it, in the order it meets each fault: a chunk out of
 * place, a bad CRC in a critical chunk (an ancillary one, or a tRNS that
 * does not fit the image, is dropped), a file that ends before the data.
 * @param {Uint8Array} bytes
 * @returns {{width: number, height: number, depth: number, type: number,
 *   interlace: number, palette: Uint8Array|null, trns: Uint8Array|null,
 *   data: Uint8Array[], cut: boolean, endsAfter: boolean}} `cut` when the
 *   file ends in the run, `endsAfter` when it ends right after it
 */
function chunksOf(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let header = null;
  let palette = null;
  let sawPalette = false;
  let entries = 0;
  let trns = null;
  let at = 8;
  const fail = (message) => { throw new Error(`corrupt PNG: ${message}`); };
  // The chunk at `at`: its type, its body (short where the file ends in
  // it), whether it is whole and whether its CRC is right.
  const next = () => {
    if (at + 8 > bytes.length) throw new Error(TRUNCATED);
    const length = view.getUint32(at);
    if (length > 0x7fffffff) fail('PNG unsigned integer out of range');
    const typeBytes = bytes.subarray(at + 4, at + 8);
    const type = String.fromCharCode(...typeBytes);
    if (!/^[A-Za-z]{4}$/.test(type)) fail(`${typeName(typeBytes)}: invalid chunk type`);
    const end = at + 8 + length;
    const whole = end + 4 <= bytes.length;
    const chunk = {
      type, length, whole, body: bytes.subarray(at + 8, Math.min(end, bytes.length)),
      sound: whole && view.getUint32(end) === crc32(bytes.subarray(at + 4, end)),
    };
    at = end + 4;
    return chunk;
  };
  // The body of a chunk read to its end; a critical chunk's CRC checked.
  const bodyOf = ({ type, whole, sound, body }) => {
    if (!whole) throw new Error(TRUNCATED);
    if (!sound && /^[A-Z]/.test(type)) fail(`${type}: CRC error`);
    return body;
  };
  for (;;) {
    const chunk = next();
    const { type } = chunk;
    if (!header && type !== 'IHDR' && (CRITICAL.includes(type) || KNOWN.includes(type))) {
      fail(`${type}: ${type === 'IDAT' ? 'Missing IHDR before IDAT' : type === 'IEND' ? 'out of place' : 'missing IHDR'}`);
    }
    if (type === 'IHDR') {
      if (header) fail('IHDR: out of place');
      if (chunk.length !== 13) fail('IHDR: invalid');
      const body = bodyOf(chunk);
      header = new DataView(body.buffer, body.byteOffset, body.byteLength);
      const [depth, colour, compression, method, interlace] = [8, 9, 10, 11, 12].map((i) => header.getUint8(i));
      if (!DEPTHS[colour]?.includes(depth) || compression || method || interlace > 1) fail('Invalid IHDR data');
    } else if (type === 'PLTE') {
      if (sawPalette) fail('PLTE: duplicate');
      sawPalette = true;
      const body = bodyOf(chunk);
      const colour = header.getUint8(9);
      if (colour === 0 || colour === 4) continue;
      if (body.length % 3 || body.length > 768) {
        if (colour === 3) fail('PLTE: invalid');
        continue;
      }
      if (!body.length) fail('Invalid palette');
      // libpng drops the colours an index of the depth cannot reach, and
      // makes those past the palette black.
      entries = Math.min(body.length / 3, colour === 3 ? 1 << header.getUint8(8) : 256);
      palette = new Uint8Array(768);
      palette.set(body.subarray(0, 3 * entries));
    } else if (type === 'IEND') {
      fail('IEND: out of place');
    } else if (type === 'IDAT') {
      if (header.getUint8(9) === 3 && !palette) fail('IDAT: Missing PLTE before IDAT');
      const data = [];
      let cut = false;
      let endsAfter = false;
      // The rows are in this IDAT and those right after it.
      for (let idat = chunk; ; idat = next()) {
        data.push(idat.body);
        if (!idat.whole) {
          cut = true;
          break;
        }
        bodyOf(idat);
        if (at + 8 > bytes.length) {
          endsAfter = true;
          break;
        }
        if (String.fromCharCode(...bytes.subarray(at + 4, at + 8)) !== 'IDAT') break;
      }
      return {
        width: header.getUint32(0), height: header.getUint32(4), depth: header.getUint8(8),
        type: header.getUint8(9), interlace: header.getUint8(12), palette, trns, data, cut, endsAfter,
      };
    } else if (type === 'tRNS') {
      const body = bodyOf(chunk);
      const colour = header.getUint8(9);
      const fits = colour === 3 ? palette && body.length > 0 && body.length <= entries
        : (colour === 0 && body.length === 2) || (colour === 2 && body.length === 6);
      if (chunk.sound && fits && !trns) trns = body;
    } else {
      bodyOf(chunk);
      if (/^[A-Z]/.test(type)) fail(`${type}: unhandled critical chunk`);
    }
  }
}

/**
 * The first `need` bytes of the zlib stream `parts`, inflated with the
 * browser's DecompressionStream, fed a slice at a time so that no more
 * than about `need` bytes come out past them.
 * @param {Uint8Array[]} parts
 * @param {number} need
 * @returns {Promise<{raw: Uint8Array, length: number, more: boolean, failure: Error|null}>}
 *   `more` when the stream holds more than `need` bytes; `failure` the
 *   stream's error, if it had one within them
 */
async function inflate(parts, need) {
  const stream = new DecompressionStream('deflate');
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  // Deflate makes at most 1032 bytes of 1.
  const slice = Math.max(256, Math.ceil(need / 1024));
  let stopped = false;
  (async () => {
    for (const part of parts) {
      for (let at = 0; at < part.length; at += slice) {
        await writer.ready;
        if (stopped) return;
        writer.write(part.subarray(at, at + slice)).catch(() => {});
      }
    }
    await writer.close();
  })().catch(() => {});
  const raw = new Uint8Array(need);
  let length = 0;
  let more = false;
  let failure = null;
  try {
    for (let read = await reader.read(); !read.done; read = await reader.read()) {
      const take = Math.min(read.value.length, need - length);
      raw.set(read.value.subarray(0, take), length);
      length += take;
      if (take < read.value.length) {
        more = true;
        break;
      }
    }
  } catch (error) {
    failure = error;
  }
  stopped = true;
  reader.cancel().catch(() => {});
  return { raw, length, more, failure };
}

/** True for a fault in the stream's data: not its end missing, nor bytes after it. */
const faulty = (failure) => !!failure && !/truncated|unexpected end|junk/i.test(failure.message);

/**
 * The rows of each pass: where they start in the inflated data, how many
 * there are and the bytes of each after its filter byte.
 * @returns {{passes: object[], need: number}}
 */
function layoutOf(width, height, bits, interlace) {
  const passes = [];
  let need = 0;
  for (const [x0, y0, dx, dy] of interlace ? PASSES : [[0, 0, 1, 1]]) {
    const columns = Math.ceil((width - x0) / dx);
    const rows = Math.ceil((height - y0) / dy);
    if (columns <= 0 || rows <= 0) continue;
    const rowBytes = Math.ceil((columns * bits) / 8);
    passes.push({ x0, y0, dx, dy, columns, rows, rowBytes, start: need });
    need += rows * (rowBytes + 1);
  }
  return { passes, need };
}

/** True when a row wholly within the first `length` bytes has no filter PNG knows. */
function badFilterWithin(raw, length, passes) {
  for (const { rows, rowBytes, start } of passes) {
    for (let y = 0; y < rows && start + (y + 1) * (rowBytes + 1) <= length; ++y) {
      if (raw[start + y * (rowBytes + 1)] > 4) return true;
    }
  }
  return false;
}

/**
 * The zlib stream's own message, from the browser's words around it.
 * @param {Error} error
 * @returns {string}
 */
function zlibMessage(error) {
  const words = String(error?.message ?? error);
  return words.slice(words.lastIndexOf(': ') + 1).trim().replace(/\.$/, '') || words;
}

/**
 * Undoes the filter of each row of a pass in place: `rows` rows of
 * `rowBytes` bytes, each after its filter byte, at `at` in `data`.
 * @returns {number} where the pass ends
 */
function unfilter(data, at, rows, rowBytes, pixelBytes) {
  for (let y = 0; y < rows; ++y) {
    const filter = data[at];
    const row = at + 1;
    const above = y > 0 ? row - rowBytes - 1 : -1;
    if (filter > 4) throw new Error('corrupt PNG: bad adaptive filter value');
    for (let i = 0; i < rowBytes; ++i) {
      const a = i >= pixelBytes ? data[row + i - pixelBytes] : 0;
      const b = above >= 0 ? data[above + i] : 0;
      const c = above >= 0 && i >= pixelBytes ? data[above + i - pixelBytes] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      data[row + i] = (data[row + i] + add) & 255;
    }
    at += rowBytes + 1;
  }
  return at;
}

/**
 * The header, the palette and tRNS (as libpng keeps them) and the inflated
 * rows of a PNG file; throws an Error with pictor's message where pictor
 * refuses the file.
 * @param {Uint8Array} bytes a file that begins with PNG's signature
 */
async function readPng(bytes) {
  if (bytes.length < 8 || SIGNATURE.some((b, i) => bytes[i] !== b)) {
    const prefix = bytes.length < 8 && SIGNATURE.slice(0, bytes.length).every((b, i) => bytes[i] === b);
    throw new Error(prefix ? 'truncated PNG: the file ends in its signature'
      : 'bad PNG signature; was the file copied as text?');
  }
  if (bytes.length < 24) throw new Error('truncated PNG: the file ends in its header');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  // pictor checks the size before libpng reads a chunk.
  if (String.fromCharCode(...bytes.subarray(12, 16)) === 'IHDR') {
    const problem = sizeProblem(view.getUint32(16), view.getUint32(20));
    if (problem) throw new Error(problem);
  }
  const { width, height, depth, type, interlace, palette, trns, data, cut, endsAfter } = chunksOf(bytes);
  const samples = SAMPLES[type];
  const bits = samples * depth;
  const { passes, need } = layoutOf(width, height, bits, interlace);
  const { raw, length, more, failure } = await inflate(data, need);
  // As libpng meets the stream's end: a fault in it is an error, and so is
  // an end missing even past the rows, but more data, or bytes after the
  // end, only a warning. Where the two differ: the page refuses a fault
  // past the rows in a later IDAT chunk than the one that ends them, which
  // libpng only warns of (a bad Adler-32 alone in the last chunk, say); and
  // it reads nothing past `need` bytes of a stream that has more, where
  // libpng inflates the rest and refuses it if it is cut short.
  const truncated = failure && /truncated|unexpected end/i.test(failure.message);
  if (faulty(failure)) {
    if (badFilterWithin(raw, length, passes)) throw new Error('corrupt PNG: bad adaptive filter value');
    throw new Error(`corrupt PNG: IDAT: ${zlibMessage(failure)}`);
  }
  if (cut) throw new Error(TRUNCATED);
  if (truncated || (!more && length < need)) {
    if (badFilterWithin(raw, length, passes)) throw new Error('corrupt PNG: bad adaptive filter value');
    throw new Error(endsAfter ? TRUNCATED : 'corrupt PNG: Not enough image data');
  }
  return { width, height, depth, type, samples, bits, palette, trns, passes, raw };
}

/**
 * Decodes a PNG file to straight RGBA bytes; null for a file that is no
 * PNG (its first four bytes not PNG's, as pictor tells one). Throws for one
 * that pictor refuses, with pictor's message and diagnostic.
 * @param {Uint8Array} bytes
 * @param {string} [file] its name, for the diagnostic
 * @returns {Promise<{width:number, height:number, rgba:Uint8ClampedArray}|null>}
 */
export async function decodePng(bytes, file = '<image>') {
  if (bytes.length < 4 || SIGNATURE.slice(0, 4).some((b, i) => bytes[i] !== b)) return null;
  let read;
  try {
    read = await readPng(bytes);
  } catch (error) {
    throw refusal(error.message, file);
  }
  const { width, height, depth, type, samples, bits, palette, trns, passes, raw } = read;
  const pixelBytes = Math.max(1, bits >> 3);
  const rgba = new Uint8ClampedArray(width * height * 4);
  const most = (1 << depth) - 1;
  // The transparent grey or colour of tRNS, as a whole sample at the file's depth.
  const key = trns && (type === 0 || type === 2)
    ? Array.from({ length: type === 0 ? 1 : 3 }, (_, k) => ((trns[2 * k] << 8) | trns[2 * k + 1]) & (depth === 16 ? 0xffff : most))
    : null;
  const values = new Array(samples);
  for (const { x0, y0, dx, dy, columns, rows, rowBytes, start } of passes) {
    try {
      unfilter(raw, start, rows, rowBytes, pixelBytes);
    } catch (error) {
      throw refusal(error.message, file);
    }
    for (let r = 0; r < rows; ++r) {
      const row = start + r * (rowBytes + 1) + 1;
      // Sample k of the row at the file's depth.
      const sample = depth === 16 ? (k) => (raw[row + 2 * k] << 8) | raw[row + 2 * k + 1]
        : depth === 8 ? (k) => raw[row + k]
          : (k) => (raw[row + ((k * depth) >> 3)] >> (8 - depth - ((k * depth) & 7))) & most;
      const byte = (value) => (depth === 16 ? value >> 8 : depth === 8 ? value : (value * 255) / most);
      for (let c = 0; c < columns; ++c) {
        const out = (((y0 + r * dy) * width) + x0 + c * dx) * 4;
        for (let k = 0; k < samples; ++k) values[k] = sample(c * samples + k);
        if (type === 3) {
          const index = values[0];
          rgba.set(palette.subarray(3 * index, 3 * index + 3), out);
          rgba[out + 3] = trns && index < trns.length ? trns[index] : 255;
          continue;
        }
        const grey = type === 0 || type === 4;
        for (let k = 0; k < 3; ++k) rgba[out + k] = byte(values[grey ? 0 : k]);
        let clear = key !== null;
        for (let k = 0; clear && k < key.length; ++k) clear = key[k] === values[k];
        rgba[out + 3] = type === 4 || type === 6 ? byte(values[samples - 1]) : clear ? 0 : 255;
      }
    }
  }
  return { width, height, rgba };
}
