// PNG images read as the command line's reader (libpng) reads them: a
// palette and tRNS to colour and opacity, greys of fewer bits spread to
// bytes, 16 bits to their high byte, no gamma, interlaced ones too. A canvas
// keeps pixels premultiplied by their opacity, so that it hands over the
// colour of a half-transparent pixel rounded, and the page's masks would
// differ from the command line's.

const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
/** Larger images are left to the browser and the core, which refuses them
 * as the command line does (kMaxImageSide, kMaxImagePixels). */
const MOST_SIDE = 16384;
const MOST_PIXELS = 50e6;
/** The samples a pixel of each colour type holds, and the depths it allows. */
const SAMPLES = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };
const DEPTHS = { 0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16] };
/** Adam7's passes: first column and row, then the step between each. */
const PASSES = [[0, 0, 8, 8], [4, 0, 8, 8], [0, 4, 4, 8], [2, 0, 4, 4], [0, 2, 2, 4], [1, 0, 2, 2], [0, 1, 1, 2]];

/**
 * The chunks of a PNG file: its header, palette, transparency and data.
 * @param {Uint8Array} bytes
 * @returns {{header: DataView, palette?: Uint8Array, trns?: Uint8Array, data: Uint8Array[]}}
 */
function chunksOf(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const found = { data: [] };
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (body.length !== length) throw new Error('PNG ends early');
    if (type === 'IHDR') found.header = new DataView(body.buffer, body.byteOffset, body.byteLength);
    if (type === 'PLTE') found.palette = body;
    if (type === 'tRNS') found.trns = body;
    if (type === 'IDAT') found.data.push(body);
    if (type === 'IEND') break;
    at += 12 + length;
  }
  if (!found.header || found.header.byteLength < 13 || !found.data.length) throw new Error('no PNG header or data');
  return found;
}

/**
 * The zlib stream `parts` inflated.
 * @param {Uint8Array[]} parts
 * @returns {Promise<Uint8Array>}
 */
async function inflate(parts) {
  const reader = new Blob(parts).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
  const chunks = [];
  let length = 0;
  for (let read = await reader.read(); !read.done; read = await reader.read()) {
    chunks.push(read.value);
    length += read.value.length;
  }
  const whole = new Uint8Array(length);
  chunks.reduce((at, chunk) => (whole.set(chunk, at), at + chunk.length), 0);
  return whole;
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
      } else if (filter !== 0) throw new Error('unknown PNG filter');
      data[row + i] = (data[row + i] + add) & 255;
    }
    at += rowBytes + 1;
  }
  return at;
}

/**
 * Decodes a PNG file to straight RGBA bytes; null for a file that is no
 * PNG, or one that the browser should have (too large, or of a kind not
 * read here). Throws for a damaged one.
 * @param {Uint8Array} bytes
 * @returns {Promise<{width:number, height:number, rgba:Uint8ClampedArray}|null>}
 */
export async function decodePng(bytes) {
  if (bytes.length < 8 || SIGNATURE.some((b, i) => bytes[i] !== b)) return null;
  const { header, palette, trns, data } = chunksOf(bytes);
  const width = header.getUint32(0);
  const height = header.getUint32(4);
  const [depth, type, , , interlace] = [8, 9, 10, 11, 12].map((i) => header.getUint8(i));
  const samples = SAMPLES[type];
  if (!samples || !width || !height || width > MOST_SIDE || height > MOST_SIDE ||
      width * height > MOST_PIXELS) return null;
  if (!DEPTHS[type].includes(depth)) throw new Error('no such PNG depth');
  const raw = await inflate(data);
  const bits = samples * depth;
  const pixelBytes = Math.max(1, bits >> 3);
  const rgba = new Uint8ClampedArray(width * height * 4);
  const most = (1 << depth) - 1;
  // The transparent grey or colour of tRNS, as a whole sample at the file's depth.
  const key = trns && (type === 0 || type === 2)
    ? Array.from({ length: type === 0 ? 1 : 3 }, (_, k) => ((trns[2 * k] << 8) | trns[2 * k + 1]) & (depth === 16 ? 0xffff : most))
    : null;
  const values = new Array(samples);
  let at = 0;
  for (const [x0, y0, dx, dy] of interlace ? PASSES : [[0, 0, 1, 1]]) {
    const columns = Math.ceil((width - x0) / dx);
    const rows = Math.ceil((height - y0) / dy);
    if (columns <= 0 || rows <= 0) continue;
    const rowBytes = Math.ceil((columns * bits) / 8);
    if (at + rows * (rowBytes + 1) > raw.length) throw new Error('PNG data ends early');
    const start = at;
    at = unfilter(raw, at, rows, rowBytes, pixelBytes);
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
          if (!palette || 3 * index + 2 >= palette.length) throw new Error('PNG palette index out of range');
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
