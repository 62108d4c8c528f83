// The JavaScript API of pictor's core, appended to the compiled module:
// createPictor(). The core's own table says which options each call takes
// and what kind of value each is; the core checks the values.

/** The commands' bits in the table's `commands`, as the core numbers them. */
const FOR = { check: 1, make: 2, render: 4, mask: 8 };

/**
 * An Error that carries diagnostics, as a refusal of the command line.
 * @param {string} what what was asked (make, render)
 * @param {Array<{line:number, column:number, rule:string, message:string}>} diagnostics
 * @returns {Error}
 */
function refusal(what, diagnostics) {
  const first = diagnostics.find((d) => d.severity === 'error') ?? diagnostics[0];
  const error = new Error(`${what}: ${first ? first.message : 'refused'}`);
  error.diagnostics = diagnostics;
  return error;
}

/**
 * A usage refusal: an argument of the wrong kind.
 * @param {string} message
 * @param {string} [option] the option's key
 * @returns {Error}
 */
function usage(message, option) {
  return refusal('usage', [{
    file: '', in: 'file', line: 0, column: 0, rule: 'usage', severity: 'error', message,
    text: `: error: ${message} [usage]`, option, suggestion: {},
  }]);
}

/** What each kind of option takes from JavaScript. */
const TYPES = {
  flag: ['boolean', 'true or false'],
  whole: ['number', 'a number'],
  positive: ['number', 'a number'],
  choice: ['string', 'a string'],
  text: ['string', 'a string'],
  path: ['string', 'a string'],
};

/**
 * The options of `command` as the core takes them: each value as text,
 * after checking that it is of the kind its option takes.
 * @param {object[]} table the core's options
 * @param {string} command make or render
 * @param {object} options
 * @param {string[]} [extra] keys of the call's own that are not options
 * @returns {object}
 */
function optionText(table, command, options, extra = []) {
  if (options === null || typeof options !== 'object') {
    throw usage(`${command}: the options must be an object, not ${options === null ? 'null' : typeof options}`);
  }
  const out = {};
  for (const [key, value] of Object.entries(options)) {
    if (extra.includes(key) || value === undefined || value === null) continue;
    const row = table.find((r) => r.key === key && (r.commands & FOR[command]));
    if (!row) throw usage(`${command} has no option ${key}`, key);
    const [type, words] = TYPES[row.kind];
    if (typeof value !== type) throw usage(`${key}: ${JSON.stringify(value)} is not ${words}`, key);
    out[key] = String(value);
  }
  return out;
}

/**
 * A mask as the binding takes it: a text mask, the bytes of a PBM or PGM
 * file ({bytes}, decoded by the core), or decoded RGBA pixels. The
 * core checks the sizes against its limits, and the pixels against the size.
 * @param {string|{width:number, height:number, rgba:Uint8ClampedArray|Uint8Array}} mask
 * @param {string} name
 * @returns {string|object}
 */
function maskValue(mask, name) {
  if (typeof mask === 'string') return mask;
  if (mask?.bytes instanceof Uint8Array) return { bytes: mask.bytes };
  const { width, height, rgba } = mask ?? {};
  if (!Number.isInteger(width) || !Number.isInteger(height) || width < 0 || height < 0 ||
      !(rgba instanceof Uint8ClampedArray || rgba instanceof Uint8Array)) {
    throw usage(`${name}: a mask is a string, {bytes} of a PBM or PGM file, or ` +
      '{width, height, rgba}, rgba a Uint8Array of width * height * 4 bytes');
  }
  return { width, height, rgba };
}

/**
 * `value` when it is a string; an Error that names the argument otherwise.
 * @param {string} what the argument's name
 * @param {any} value
 * @returns {string}
 */
function text(what, value) {
  if (typeof value !== 'string') throw usage(`${what}: ${JSON.stringify(value) ?? String(value)} is not a string`);
  return value;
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
 * make's options are those of `pictor make` under their keys (width,
 * aspect, threshold, ink, edges, fit, comment, freeText; fileName, the
 * file the source is for, names the leading comment), with firstName and
 * secondName, the masks' names in messages.
 * Each picture of make's result is {picture, lines, widest, differing,
 * cells, maskWidth, marked, svg, svgMarked}: the text, its figures, the
 * text with the cells that differ from the mask marked, and the picture
 * as an SVG image, plain and marked.
 * @returns {Promise<{
 *   make: (first: string|object, second: string|object, options?: object) =>
 *     {source: string, first: object, second: object, warnings: object[]},
 *   check: (source: string, name?: string) => {ok: boolean, diagnostics: object[], figures: string|null},
 *   render: (source: string, digit?: number, name?: string) => string,
 *   options: Array<{key: string, help: string, choices?: string[]}>,
 *   version: string}>}
 */
export async function createPictor() {
  const core = await loadPictorCore(await moduleOptions());
  const table = core.options();
  return {
    make(first, second, options = {}) {
      const given = optionText(table, 'make', options, ['firstName', 'secondName']);
      const names = [text('firstName', options.firstName ?? 'first'),
        text('secondName', options.secondName ?? 'second')];
      const made = core.make(maskValue(first, names[0]), maskValue(second, names[1]), given, names);
      if (!made.ok) throw refusal('make', made.diagnostics);
      const { source, first: one, second: two, warnings } = made;
      return { source, first: one, second: two, warnings };
    },
    check(source, name = '<source>') {
      const report = core.check(text('source', source), text('name', name));
      if (!report.ok && report.diagnostics.some((d) => d.rule === 'io')) {
        throw refusal('check', report.diagnostics);
      }
      return report;
    },
    render(source, digit = 0, name = '<source>') {
      const printed = core.render(text('source', source), text('name', name),
        optionText(table, 'render', { digit }));
      if (!printed.ok) throw refusal('render', printed.diagnostics);
      return printed.output;
    },
    // What each option does, in the core's words, for a page to show.
    options: table.map(({ key, help, choices }) => (choices ? { key, help, choices } : { key, help })),
    version: core.version,
  };
}
