// The masks a link carries in its fragment: named inputs, deflated and in base64url, read back with every size bounded.

/**
 * The longest fragment a link carries its masks in. Chromium keeps URLs of
 * up to 2 MB, but a link is made to be passed on: Slack cuts a message at
 * 40,000 characters and many mail and chat tools well before 2 MB, so a
 * link stays under 32 KiB; past it the link holds the options alone.
 */
export const LINK_LIMIT = 32 * 1024;

/**
 * The most bytes a link's masks inflate to. It bounds what an untrusted
 * fragment can make the page hold, and a link is made only of inputs that
 * fit in it, so that every link the page writes opens.
 */
export const INFLATED_LIMIT = 8 * 1024 * 1024;

/** The fragment's key of the masks: its value is the deflated inputs. */
export const INPUTS_KEY = 'inputs';

const SLOTS = new Set(['first', 'second', 'more', 'animation']);

/** A link whose masks cannot be read: its message says why, for the page to show. */
export class DamagedLink extends Error {}

/**
 * Bytes through a compression or decompression stream, stopping with a
 * DamagedLink once more than `limit` bytes have come out.
 * @param {Uint8Array} bytes
 * @param {TransformStream} stream
 * @param {number} limit
 * @returns {Promise<Uint8Array>}
 */
async function through(bytes, stream, limit) {
  const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      // Nothing past the limit is inflated: a small link may hold gigabytes.
      await reader.cancel();
      throw new DamagedLink(`its masks inflate to more than ${limit} bytes`);
    }
    chunks.push(value);
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

/** @param {Uint8Array} bytes @returns {string} */
function toBase64url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

/** @param {string} text @returns {Uint8Array} */
function fromBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
    throw new DamagedLink('its masks are not base64url');
  }
  const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

/**
 * The value of the fragment's inputs key for `inputs`, or null when they
 * would inflate past INFLATED_LIMIT.
 *
 * The inputs are one JSON line of their slots, names and sizes, then their
 * bytes in that order: an image file's own bytes (so that the page reads it
 * again as it read it) and a text mask's UTF-8.
 * @param {{slot: string, name: string, text?: string, type?: string, bytes?: Uint8Array}[]} inputs
 * @returns {Promise<string|null>}
 */
export async function packInputs(inputs) {
  const bodies = inputs.map((input) => input.bytes ?? new TextEncoder().encode(input.text));
  const heads = inputs.map((input, k) => ({
    slot: input.slot,
    name: input.name,
    ...(input.bytes ? { type: input.type ?? '' } : { text: true }),
    size: bodies[k].length,
  }));
  const head = new TextEncoder().encode(`${JSON.stringify({ version: 1, inputs: heads })}\n`);
  const size = head.length + bodies.reduce((sum, body) => sum + body.length, 0);
  if (size > INFLATED_LIMIT) return null;
  const whole = new Uint8Array(size);
  let at = 0;
  for (const part of [head, ...bodies]) {
    whole.set(part, at);
    at += part.length;
  }
  return toBase64url(await through(whole, new CompressionStream('deflate-raw'), Infinity));
}

/**
 * One input of a link's head, checked: a slot, a name, a size, and text or a type.
 * @param {unknown} head
 * @returns {boolean}
 */
function wellFormed(head) {
  return typeof head === 'object' && head !== null && SLOTS.has(head.slot) &&
    typeof head.name === 'string' && head.name.length > 0 && head.name.length <= 1024 &&
    Number.isSafeInteger(head.size) && head.size >= 0 &&
    (head.text === true || typeof head.type === 'string');
}

/**
 * The inputs of the fragment's inputs value, as packInputs packed them.
 * @param {string} value
 * @returns {Promise<{slot: string, name: string, text?: string, type?: string, bytes?: Uint8Array}[]>}
 *   rejected with a DamagedLink that says what is wrong
 */
export async function unpackInputs(value) {
  let whole;
  try {
    whole = await through(fromBase64url(value), new DecompressionStream('deflate-raw'), INFLATED_LIMIT);
  } catch (error) {
    if (error instanceof DamagedLink) throw error;
    throw new DamagedLink('its masks are cut short or damaged');
  }
  const end = whole.indexOf(0x0a);
  let parsed;
  try {
    parsed = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(whole.subarray(0, end)));
  } catch {
    parsed = null;
  }
  const heads = parsed?.inputs;
  if (end < 0 || parsed?.version !== 1 || !Array.isArray(heads) || !heads.every(wellFormed)) {
    throw new DamagedLink('its masks are not in the form this page writes');
  }
  // One animated image alone, or a first and a second mask and the frames after them.
  if (!/^(animation|first second( more)*)$/.test(heads.map((head) => head.slot).join(' '))) {
    throw new DamagedLink('its masks are not a pair, nor an animation');
  }
  if (end + 1 + heads.reduce((sum, head) => sum + head.size, 0) !== whole.length) {
    throw new DamagedLink('its masks are not the sizes it says');
  }
  let at = end + 1;
  return heads.map(({ slot, name, text, type, size }) => {
    const bytes = whole.slice(at, at += size);
    if (!text) return { slot, name, type, bytes };
    try {
      return { slot, name, text: new TextDecoder('utf-8', { fatal: true }).decode(bytes) };
    } catch {
      throw new DamagedLink(`its text mask ${name} is not UTF-8`);
    }
  });
}
