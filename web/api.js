// The JavaScript API of pictor's core, appended to the compiled module:
// createPictor() and the checks of the options the command line would make.

/** Largest mask width, as the core's kMaxMaskWidth. */
const MAX_WIDTH = 1024;

/**
 * An Error that carries diagnostics, as a refusal of the command line.
 * @param {string} what what was asked (make, render)
 * @param {Array<{line:number, column:number, rule:string, message:string}>} diagnostics
 * @returns {Error}
 */
function refusal(what, diagnostics) {
  const first = diagnostics[0];
  const error = new Error(`${what}: ${first ? first.message : 'refused'}`);
  error.diagnostics = diagnostics;
  return error;
}

/**
 * A usage refusal: an option out of the range the command line allows.
 * @param {string} message
 * @returns {Error}
 */
function usage(message) {
  return refusal('usage', [
    { file: '', line: 0, column: 0, rule: 'usage', message, text: `error: ${message} [usage]` },
  ]);
}

/**
 * The options of make, checked and completed as the command line does.
 * @param {object} options
 * @returns {object} what the binding reads
 */
function makeOptions(options = {}) {
  const known = ['width', 'aspect', 'threshold', 'ink', 'fit', 'edges', 'comment',
    'freeText', 'firstName', 'secondName'];
  for (const key of Object.keys(options)) {
    if (!known.includes(key)) throw usage(`unknown option ${key}`);
  }
  const given = (key) => options[key] !== undefined && options[key] !== null;
  const out = {
    fit: Boolean(options.fit),
    edges: Boolean(options.edges),
    comment: given('comment') ? String(options.comment) : '',
    freeText: given('freeText') ? String(options.freeText) : '',
    firstName: given('firstName') ? String(options.firstName) : 'first',
    secondName: given('secondName') ? String(options.secondName) : 'second',
  };
  if (given('width')) {
    const w = options.width;
    if (!Number.isInteger(w) || w < 1 || w > MAX_WIDTH) {
      throw usage(`width ${w} is not an integer from 1 to ${MAX_WIDTH}`);
    }
    out.width = w;
  }
  if (given('aspect')) {
    const a = options.aspect;
    if (typeof a !== 'number' || !Number.isFinite(a) || a <= 0) {
      throw usage(`aspect ${a} is not a positive number`);
    }
    out.aspect = a;
  }
  if (given('threshold')) {
    const t = options.threshold;
    if (!Number.isInteger(t) || t < 0 || t > 255) {
      throw usage(`threshold ${t} is not an integer from 0 to 255`);
    }
    out.threshold = t;
  }
  if (given('ink')) {
    if (!['alpha', 'dark', 'light'].includes(options.ink)) {
      throw usage(`ink ${options.ink} is not one of alpha, dark, light`);
    }
    out.ink = options.ink;
  }
  return out;
}

/**
 * A mask as the binding takes it: a text mask, or decoded RGBA pixels.
 * @param {string|{width:number, height:number, rgba:Uint8ClampedArray|Uint8Array}} mask
 * @param {string} name
 * @returns {string|object}
 */
function maskValue(mask, name) {
  if (typeof mask === 'string') return mask;
  const { width, height, rgba } = mask ?? {};
  if (!Number.isInteger(width) || !Number.isInteger(height) || width < 1 || height < 1 ||
      !(rgba instanceof Uint8ClampedArray || rgba instanceof Uint8Array) ||
      rgba.length !== width * height * 4) {
    throw usage(`${name}: a mask is a string or {width, height, rgba} with width * height * 4 bytes`);
  }
  return { width, height, rgba };
}

/**
 * The module's options: in node, the .wasm read from beside this file.
 * @returns {Promise<object>}
 */
async function moduleOptions() {
  const inNode = typeof process === 'object' && process.versions?.node &&
    typeof window === 'undefined' && typeof importScripts === 'undefined';
  if (!inNode) return {};
  const { readFile } = await import('node:fs/promises');
  return { wasmBinary: await readFile(new URL('pictor.wasm', import.meta.url)) };
}

/**
 * Loads the core and returns its API. The same inputs give the same bytes
 * as the command line: make of two text masks is what `pictor make A B`
 * writes to standard output.
 * Each picture of make's result is {picture, lines, widest, differing,
 * cells, marked, svg, svgMarked}: the text, its figures, the text with the
 * cells that differ from the mask marked, and the picture as an SVG image,
 * plain and marked.
 * @returns {Promise<{
 *   make: (first: string|object, second: string|object, options?: object) =>
 *     {source: string, first: object, second: object, widths: number[], notes: string[]},
 *   check: (source: string, name?: string) => {ok: boolean, diagnostics: object[], figures: string|null},
 *   render: (source: string, digit?: number, name?: string) => string,
 *   version: string}>}
 */
export async function createPictor() {
  const core = await loadPictorCore(await moduleOptions());
  return {
    make(first, second, options = {}) {
      const checked = makeOptions(options);
      const made = core.make(maskValue(first, checked.firstName),
        maskValue(second, checked.secondName), checked);
      if (!made.ok) throw refusal('make', made.diagnostics);
      delete made.ok;
      return made;
    },
    check(source, name = '<source>') {
      if (typeof source !== 'string') throw usage('check takes the source as a string');
      return core.check(source, name);
    },
    render(source, digit = 0, name = '<source>') {
      if (typeof source !== 'string') throw usage('render takes the source as a string');
      if (!Number.isInteger(digit) || digit < 0 || digit > 9) {
        throw usage(`digit ${digit} is not an integer from 0 to 9`);
      }
      const printed = core.render(source, name, digit);
      if (!printed.ok) throw refusal('render', printed.diagnostics);
      return printed.output;
    },
    version: core.version(),
  };
}
