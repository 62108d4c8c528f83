// The canvas size and frame count that a GIF or WebP declares in its headers,
// read without decoding a pixel, for the core to check before the browser
// decodes the frames at that size.

/**
 * The canvas of a GIF: the logical screen, grown to the first frame where
 * that frame passes it (as browsers draw it), and its frames counted from
 * the image descriptors; null when the bytes are no GIF.
 * @param {Uint8Array} bytes
 * @returns {{width:number, height:number, frames:number}|null}
 */
function gifCanvas(bytes) {
  const head = String.fromCharCode(...bytes.subarray(0, 6));
  if ((head !== 'GIF87a' && head !== 'GIF89a') || bytes.length < 13) return null;
  const word = (at) => bytes[at] | (bytes[at + 1] << 8);
  let width = word(6);
  let height = word(8);
  const table = (packed) => (packed & 0x80 ? 3 << ((packed & 7) + 1) : 0);
  let at = 13 + table(bytes[10]);
  let frames = 0;
  // Sub-blocks, each a length byte and its bytes, to the empty one.
  const skipBlocks = () => {
    while (at < bytes.length && bytes[at] !== 0) at += bytes[at] + 1;
    at += 1;
  };
  while (at < bytes.length) {
    const introducer = bytes[at];
    if (introducer === 0x2c) {
      if (at + 10 > bytes.length) break;
      if (frames === 0) {
        width = Math.max(width, word(at + 1) + word(at + 5));
        height = Math.max(height, word(at + 3) + word(at + 7));
      }
      frames += 1;
      at += 10 + table(bytes[at + 9]) + 1;
      skipBlocks();
    } else if (introducer === 0x21) {
      at += 2;
      skipBlocks();
    } else {
      break;
    }
  }
  return { width, height, frames };
}

/**
 * The canvas of a WebP: VP8X's for an extended file, its frames the ANMF
 * chunks (one when there are none); a simple file's from its VP8 or VP8L
 * header; null when the bytes are no WebP or declare no size.
 * @param {Uint8Array} bytes
 * @returns {{width:number, height:number, frames:number}|null}
 */
function webpCanvas(bytes) {
  const text = (at, n) => String.fromCharCode(...bytes.subarray(at, at + n));
  if (bytes.length < 20 || text(0, 4) !== 'RIFF' || text(8, 4) !== 'WEBP') return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const triple = (at) => bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16);
  let canvas = null;
  let frames = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const fourcc = text(at, 4);
    const size = view.getUint32(at + 4, true);
    const body = at + 8;
    if (fourcc === 'VP8X' && body + 10 <= bytes.length) {
      canvas = { width: triple(body + 4) + 1, height: triple(body + 7) + 1 };
    } else if (fourcc === 'ANMF') {
      frames += 1;
    } else if (!canvas && fourcc === 'VP8 ' && body + 10 <= bytes.length) {
      canvas = { width: view.getUint16(body + 6, true) & 0x3fff, height: view.getUint16(body + 8, true) & 0x3fff };
    } else if (!canvas && fourcc === 'VP8L' && body + 5 <= bytes.length) {
      const bits = view.getUint32(body + 1, true);
      canvas = { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
    }
    at = body + size + (size & 1);
  }
  return canvas && { ...canvas, frames: Math.max(frames, 1) };
}

/**
 * The canvas and frame count that the GIF or WebP in `bytes` declares; null
 * for bytes of another format.
 * @param {Uint8Array} bytes
 * @returns {{width:number, height:number, frames:number}|null}
 */
export function declaredCanvas(bytes) {
  return gifCanvas(bytes) ?? webpCanvas(bytes);
}
