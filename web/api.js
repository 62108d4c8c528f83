// The JavaScript API of pictor's core, appended to the compiled module:
// createPictor(). The core's own table says which options each call takes
// and what kind of value each is; the core checks the values.

/** The commands' bits in the table's `commands`, as the core numbers them. */
const FOR = { check: 1, make: 2, render: 4, mask: 8, play: 32, inks: 64 };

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
 * @param {string} command make, render or play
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
 * The masks of a make call and their names: `make(first, second, options)`
 * for a pair, or `make([mask, ...], options)` for two to ten. The binding
 * counts the masks and checks each, and the names, before it copies any.
 * @param {any[]} args make's arguments
 * @returns {{masks: any, options: object, names: string[]|undefined}}
 */
function makeArguments(args) {
  if (Array.isArray(args[0])) {
    const [masks, options = {}] = args;
    return { masks, options, names: options?.names };
  }
  const [first, second, options = {}] = args;
  const names = [text('firstName', options?.firstName ?? 'first'),
    text('secondName', options?.secondName ?? 'second')];
  return { masks: [first, second], options, names };
}

/**
 * Loads the core and returns its API. The same inputs give the same bytes
 * as the command line: make of two text masks is what `pictor make A B`
 * writes to standard output, and of three, `pictor make A B C`.
 * make's options are those of `pictor make` under their keys (width,
 * aspect, threshold, ink, edges, fit, comment, freeText, by; fileName, the
 * file the source is for, names the leading comment). A pair is
 * `make(first, second, options)`, with firstName and secondName, the
 * masks' names in messages; two to ten masks, an animation from three (or
 * by step), are `make([mask, ...], options)`, with names, an array of a
 * name for each. The result holds `frames`, each mask's picture in order,
 * and, for two, the same as `first` and `second`.
 * Each picture is {picture, mask, lines, widest, differing, cells,
 * inkCells, maskRows, missing, extra, figures, maskWidth, marked, svg,
 * svgMarked}: the text, the mask it was made for as `pictor mask` writes
 * it ('#' for ink), its figures (the cells that differ, the box's cells,
 * the mask's ink cells and rows, those left blank, the blank cells inked,
 * and all of it in words
 * as the command line says it), the text with the cells that differ from
 * the mask marked, and the picture as an SVG image, plain and marked.
 * A diagnostic is {file, in, line, column, frame, rule, severity, message,
 * text, option, suggestion}, and id, the name of its message's row
 * ("FramePast"), where it has one; frame, from 0, is the animation's
 * picture a place is in (null for the file or a pair's pictures).
 * selectFrames(count, frames, name, canvas) says which frames of an
 * animated image of `count` frames make takes, as `pictor make FILE
 * --frames LIST` (all when not given): indices from 0, and notes of what
 * pictor chose. With canvas, the image's {width, height} as its header
 * declares them, it refuses a canvas over the limits of an image and
 * frames taken that pass them together, before the page decodes any.
 * inks([image, second], options) is what `pictor inks` lists of one image
 * or a pair: the options of inks (width, aspect, ink, threshold, edges,
 * fill), with names, an array of a name for each, and columns, the width
 * that each candidate's mask is drawn at (28 when not given). Each image is
 * {name, candidates}, the best first; a candidate is {ink, threshold,
 * edges, fill, mask, edgesKept, chosen, sized, width, options}: its recipe,
 * its mask as pictor mask writes it, the share of the image's strong edges
 * it keeps, whether make takes it, whether it was sized and the least
 * width at which make holds it (null where none within the budget does, or
 * unsized), and the ink options of the make with it under their keys.
 * framesOf(source) is each frame of the animation that a source is a frame
 * of, as a build prints it; animationSvg(frames, {fps}) those frames as one
 * SVG that plays them, what `pictor render FILE --format svg` draws of an
 * animation; animation(source, {fps}) both at once, with the rate the core
 * took (its default when not given).
 * @returns {Promise<{
 *   make: ((first: string|object, second: string|object, options?: object) =>
 *       {source: string, first: object, second: object, frames: object[], warnings: object[]}) &
 *     ((masks: Array<string|object>, options?: object) =>
 *       {source: string, frames: object[], first?: object, second?: object, warnings: object[]}),
 *   selectFrames: (count: number, frames?: string, name?: string,
 *       canvas?: {width: number, height: number}) =>
 *     {indices: number[], notes: object[]},
 *   inks: (images: Array<object>, options?: object) =>
 *     {budget: number, images: Array<{name: string, candidates: object[]}>,
 *      diagnostics: object[]},
 *   framesOf: (source: string, name?: string) => string[],
 *   animationSvg: (frames: string[], options?: {fps?: number}) => string,
 *   animation: (source: string, options?: {fps?: number}, name?: string) =>
 *     {frames: string[], svg: string, fps: number},
 *   check: (source: string, name?: string) => {ok: boolean, diagnostics: object[],
 *     figures: string|null, frames: number, chosenBy: 'digit'|'step'|null,
 *     digits: string|null},
 *   render: (source: string, digit?: number, name?: string) => string,
 *   options: Array<{key: string, help: string, choices?: string[]}>,
 *   version: string}>}
 */
export async function createPictor() {
  const core = await loadPictorCore(await moduleOptions());
  const table = core.options();
  // The frames as one SVG at the options of pictor play: {svg, fps}.
  const draw = (frames, options) => {
    const drawn = core.animationSvg(frames, optionText(table, 'play', options));
    if (!drawn.ok) throw refusal('play', drawn.diagnostics);
    return { svg: drawn.svg, fps: drawn.fps };
  };
  const api = {
    make(...args) {
      const { masks, options, names } = makeArguments(args);
      // The frames of an animated image come as masks, chosen by selectFrames.
      const given = optionText(table.filter((row) => row.key !== 'frames'), 'make', options,
        ['firstName', 'secondName', 'names']);
      const made = core.make(masks, given, names);
      if (!made.ok) throw refusal('make', made.diagnostics);
      const { source, pictures: frames, warnings } = made;
      return frames.length === 2
        ? { source, first: frames[0], second: frames[1], frames, warnings }
        : { source, frames, warnings };
    },
    selectFrames(count, frames, name = '<image>', canvas = undefined) {
      const chosen = core.selectFrames(count, optionText(table, 'make', { frames }), text('name', name), canvas);
      if (!chosen.ok) throw refusal('selectFrames', chosen.diagnostics);
      return { indices: chosen.indices, notes: chosen.notes };
    },
    inks(images, options = {}) {
      const given = optionText(table, 'inks', options, ['names', 'columns']);
      const names = options.names ?? (Array.isArray(images) ? images.map((_, k) => `image ${k + 1}`) : undefined);
      const listed = core.inks(images, given, names, options.columns ?? 28);
      if (!listed.ok) throw refusal('inks', listed.diagnostics);
      return { budget: listed.budget, images: listed.images, diagnostics: listed.diagnostics };
    },
    framesOf(source, name = '<source>') {
      const found = core.framesOf(text('source', source), text('name', name));
      if (!found.ok) throw refusal('framesOf', found.diagnostics);
      return found.frames;
    },
    animationSvg(frames, options = {}) {
      return draw(frames, options).svg;
    },
    animation(source, options = {}, name = '<source>') {
      const frames = api.framesOf(source, name);
      return { frames, ...draw(frames, options) };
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
  return api;
}
