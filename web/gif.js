// An animated GIF (GIF89a) of frames of palette indices: LZW-compressed, one global palette, looping.

/** The longest LZW code, in bits, and so the most codes of a table. */
const MAX_CODE_BITS = 12;
const MAX_CODES = 1 << MAX_CODE_BITS;

/**
 * Bytes written in order, growing as needed.
 */
class ByteWriter {
  constructor() {
    this.bytes = new Uint8Array(1024);
    this.length = 0;
  }

  /** @param {...number} values bytes */
  push(...values) {
    for (const value of values) {
      if (this.length === this.bytes.length) {
        const grown = new Uint8Array(this.bytes.length * 2);
        grown.set(this.bytes);
        this.bytes = grown;
      }
      this.bytes[this.length++] = value;
    }
  }

  /** @param {number} value a 16-bit number, least significant byte first */
  word(value) {
    this.push(value & 0xff, (value >> 8) & 0xff);
  }

  /** @param {string} text ASCII */
  text(text) {
    for (const c of text) this.push(c.charCodeAt(0));
  }

  /** @returns {Uint8Array} what was written */
  done() {
    return this.bytes.slice(0, this.length);
  }
}

/**
 * The LZW codes of `indices` as GIF packs them: least significant bit
 * first, a clear code first, an end code last, and a clear code where the
 * table is full.
 * @param {Uint8Array} indices palette indices, each below 1 << minimum
 * @param {number} minimum the minimum code size, 2 to 8
 * @returns {Uint8Array}
 */
export function lzwEncode(indices, minimum) {
  const clear = 1 << minimum;
  const end = clear + 1;
  const out = new ByteWriter();
  let bits = 0;
  let held = 0;
  let size = minimum + 1;
  const emit = (code) => {
    held |= code << bits;
    bits += size;
    while (bits >= 8) {
      out.push(held & 0xff);
      held >>>= 8;
      bits -= 8;
    }
  };
  // The table maps a string's code and the next index to the longer
  // string's code.
  let table = new Map();
  let next = end + 1;
  emit(clear);
  if (indices.length > 0) {
    if (indices[0] >= clear) throw new RangeError(`index ${indices[0]} at 0 is past the ${clear} colours of the codes`);
    let prefix = indices[0];
    for (let i = 1; i < indices.length; ++i) {
      const index = indices[i];
      if (index >= clear) throw new RangeError(`index ${index} at ${i} is past the ${clear} colours of the codes`);
      const key = prefix * 256 + index;
      const known = table.get(key);
      if (known !== undefined) {
        prefix = known;
        continue;
      }
      emit(prefix);
      if (next === MAX_CODES) {
        emit(clear);
        table = new Map();
        next = end + 1;
        size = minimum + 1;
      } else {
        // The decoder, a code behind, widens its codes as the table reaches
        // the next power of two.
        if (next >= 1 << size) ++size;
        table.set(key, next++);
      }
      prefix = index;
    }
    emit(prefix);
  }
  emit(end);
  if (bits > 0) out.push(held & 0xff);
  return out.done();
}

/**
 * A GIF of `frames`, each `width` x `height` palette indices, shown for
 * `delay` hundredths of a second each and looped for ever.
 * @param {{width: number, height: number, palette: number[][], frames: Uint8Array[], delay: number}} gif
 *   palette [r, g, b] colours, 2 to 256 of them
 * @returns {Uint8Array}
 */
export function encodeGif({ width, height, palette, frames, delay }) {
  if (palette.length < 2 || palette.length > 256) throw new RangeError('a GIF palette has 2 to 256 colours');
  if (!(width >= 1 && width <= 0xffff && height >= 1 && height <= 0xffff)) {
    throw new RangeError('a GIF is 1 to 65535 pixels each way');
  }
  const depth = Math.max(1, Math.ceil(Math.log2(palette.length)));
  const out = new ByteWriter();
  out.text('GIF89a');
  out.word(width);
  out.word(height);
  // A global colour table of 2^depth entries, colour resolution `depth`.
  out.push(0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0);
  for (let k = 0; k < 1 << depth; ++k) out.push(...(palette[k] ?? [0, 0, 0]));
  // NETSCAPE2.0: loop for ever.
  out.push(0x21, 0xff, 11);
  out.text('NETSCAPE2.0');
  out.push(3, 1, 0, 0, 0);
  const minimum = Math.max(2, depth);
  for (const frame of frames) {
    if (frame.length !== width * height) throw new RangeError('a frame has width x height indices');
    // Graphic control: each frame drawn over the last (disposal 1), no transparency.
    out.push(0x21, 0xf9, 4, 1 << 2);
    out.word(delay);
    out.push(0, 0);
    out.push(0x2c);
    out.word(0);
    out.word(0);
    out.word(width);
    out.word(height);
    out.push(0);
    out.push(minimum);
    const data = lzwEncode(frame, minimum);
    for (let at = 0; at < data.length; at += 255) {
      const block = data.subarray(at, at + 255);
      out.push(block.length, ...block);
    }
    out.push(0);
  }
  out.push(0x3b);
  return out.done();
}
