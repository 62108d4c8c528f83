// The Make tab: masks and options in, the two pictures (or an animation's
// frames, playing) out, through the worker; download and copy of the source.
import { SUPERSEDED, call, callAside } from './core_client.js';
import { declaredCanvas } from './canvas.js';
import { decodePng } from './png.js';
import { dropOnPage, dropZone, listDiagnostics } from './ui.js';
import { setUpZoom, zoomPictures } from './zoom.js';
import { showImage, showMask } from './mask_view.js';
import { showInks } from './inks_view.js';
import { SVG_NAME, drawSvg } from './svg.js';
import { animationToGif, pictureToPng } from './export.js';
import { DamagedLink, INPUTS_KEY, LINK_LIMIT, packInputs, unpackInputs } from './share.js';

const $ = (id) => document.getElementById(id);

/** The two masks: {kind: 'text'|'image', value, name, file} or null each; an
 * image's value is its RGBA pixels, or {bytes} of a PBM or PGM file, and
 * its file what it was read from, for a link to carry. */
const masks = { first: null, second: null };
/** The masks after the first two, frames of an animation, in order. */
let more = [];
/** The animated image whose frames are the masks, taken again when the
 * Frames control changes; null when the masks are not its frames. */
let animatedFile = null;
/** The last source made, for download and copy. */
let made = null;
/** When the user last chose or dropped an image, for the timing below. */
let chosenAt = null;
/** True when a file was chosen or dropped since the pictures were last shown. */
let chosen = false;

const IMAGE_NAME = /\.(png|jpe?g|gif|webp|bmp|svg|ico|avif)$/i;
/** PBM and PGM, which the core decodes: the browser cannot. */
const NETPBM_NAME = /\.(pbm|pgm)$/i;
const NETPBM_MAGIC = /^P[1245][\s#]/;

/**
 * The text of a text mask file; null when its bytes are not text (a NUL, or
 * not UTF-8), as an image of a format the browser cannot read would be.
 * @param {Uint8Array} bytes
 * @returns {string|null}
 */
function textOf(bytes) {
  if (bytes.includes(0)) return null;
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}

/**
 * Forgets the mask `which` and the pictures made with it: nothing made of
 * a mask that is gone stays on the page, nor can be downloaded.
 * @param {'first'|'second'|'more'} which
 * @param {string} why shown beside the mask
 */
function lose(which, why) {
  if (which === 'more') setMore([]);
  else masks[which] = null;
  $(`name-${which}`).textContent = why;
  ++latest;
  made = null;
  showPictures();
  listDiagnostics($('problems'), []);
  showFixes([]);
  status('idle', why);
  listInks();
}

/**
 * Decodes an image file to RGBA pixels, as the core takes them.
 * @param {Blob} file
 * @param {string} name its name, for a refusal's diagnostic
 * @returns {Promise<{width:number, height:number, rgba:Uint8ClampedArray}>}
 *   rejected with the diagnostics pictor gives a PNG that it refuses
 */
async function decode(file, name) {
  // A PNG as the command line reads it, or refused as it refuses it; never
  // the browser's reading, which rounds the colour of half-transparent
  // pixels and takes damaged files.
  const png = await decodePng(new Uint8Array(await file.arrayBuffer()), name);
  if (png) return png;
  const bitmap = await createImageBitmap(file,
    { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  const pixels = pixelsOf(bitmap.width, bitmap.height, (context) => context.drawImage(bitmap, 0, 0));
  bitmap.close();
  return pixels;
}

/**
 * The pixels of a canvas that `draw` paints at `width` x `height`.
 * @param {number} width
 * @param {number} height
 * @param {(context: CanvasRenderingContext2D) => void} draw
 * @returns {{width:number, height:number, rgba:Uint8ClampedArray}}
 */
function pixelsOf(width, height, draw) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  draw(context);
  return { width, height, rgba: context.getImageData(0, 0, width, height).data };
}

/** GIF and WebP, which can hold an animation. */
const ANIMATED_NAME = /\.(gif|webp)$/i;

/**
 * The frames of an animated image that make takes, as the core chooses them
 * (the Frames control), each decoded to RGBA pixels and named FILE#N as on
 * the command line; null for a file that is no animation or that the
 * browser cannot decode as one. The canvas and frames that the file's
 * headers declare are checked by the core first: frames over the limits
 * the command line holds them to are refused before any is decoded.
 * @param {File} file
 * @param {Uint8Array} bytes its contents
 * @returns {Promise<{frames: object[], count: number, notes: object[], file: File}|null>}
 */
async function animationOf(file, bytes) {
  const declared = declaredCanvas(bytes);
  if (!declared) return null;
  const { width, height, frames: count } = declared;
  const asked = count > 1 ? $('frames').value.trim() || undefined : undefined;
  const { indices, notes } = await call('selectFrames', count, asked, file.name, { width, height });
  if (count < 2) return null;
  const type = file.type || (/\.gif$/i.test(file.name) ? 'image/gif' : 'image/webp');
  if (typeof ImageDecoder === 'undefined' || !(await ImageDecoder.isTypeSupported(type))) return null;
  const decoder = new ImageDecoder({ data: bytes, type, premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  try {
    await decoder.tracks.ready;
    await decoder.completed;
    const frames = [];
    for (const index of indices) {
      const { image } = await decoder.decode({ frameIndex: index });
      const pixels = pixelsOf(image.displayWidth, image.displayHeight, (context) => context.drawImage(image, 0, 0));
      image.close();
      frames.push({ kind: 'image', value: pixels, name: `${file.name}#${index + 1}` });
    }
    return { frames, count, notes, file };
  } finally {
    decoder.close();
  }
}

/**
 * Sets the masks after the first two, and lists them.
 * @param {object[]} masksAfter
 */
function setMore(masksAfter) {
  more = masksAfter;
  $('names-more').replaceChildren(...more.map((mask, k) => {
    const item = document.createElement('li');
    item.value = k + 3;
    item.textContent = mask.name;
    return item;
  }));
  $('clear-more').disabled = more.length === 0;
}

/**
 * Takes the frames of an animated image as the whole animation: the first
 * two as the first and second masks, the rest after them.
 * @param {{frames: object[], count: number, notes: object[], file: File}} animation
 */
function takeAnimation({ frames, count, notes, file }) {
  const { name } = file;
  animatedFile = file;
  ['first', 'second'].forEach((which, k) => {
    masks[which] = frames[k];
    $(`text-${which}`).value = '';
    const { width, height } = frames[k].value;
    $(`name-${which}`).textContent = `${frames[k].name}: frame ${k + 1} of the ${frames.length} taken from ${name}, ${width} x ${height} pixels`;
  });
  setMore(frames.slice(2));
  const said = notes.map((n) => ` Note: ${n.message}.`).join('');
  $('name-more').textContent = `${name}: an animated image of ${count} frames, ${frames.length} taken.${said}`;
}

/**
 * Takes a chosen or dropped file as the mask `which`, and makes the pictures.
 * @param {'first'|'second'} which
 * @param {File} file
 */
async function takeFile(which, file) {
  if (await readMask(which, file)) {
    // A chosen file is made at once; typing waits for a pause.
    clearTimeout(timer);
    update();
  }
}

/**
 * Reads a chosen or dropped file: an image, the frames of an animated one,
 * or a text mask; or says why it is none.
 * @param {File} file
 * @returns {Promise<{mask: object, said: string}|{animation: object}|{lost: string, diagnostics?: object[]}>}
 */
async function readFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const head = String.fromCharCode(...bytes.subarray(0, 3));
  const animated = ANIMATED_NAME.test(file.name) || /^image\/(gif|webp)$/.test(file.type);
  if (animated) {
    chosenAt = performance.now();
    try {
      const animation = await animationOf(file, bytes);
      if (animation) return { animation };
    } catch (error) {
      // The core's refusal of the frames asked for; any other failure is
      // the decoder's, and the image is read as a still one below.
      if (error.diagnostics) return { lost: `${file.name}: ${error.message}`, diagnostics: error.diagnostics };
    }
  }
  if (NETPBM_NAME.test(file.name) || NETPBM_MAGIC.test(head)) {
    chosenAt = performance.now();
    return { mask: { kind: 'image', value: { bytes }, name: file.name, file }, said: 'a Netpbm image, read as pictor reads it' };
  }
  if (SVG_NAME.test(file.name) || file.type === 'image/svg+xml') {
    chosenAt = performance.now();
    // Drawn for the widest picture the controls may make of it.
    const asked = number('width');
    // Without a width, no picture of an image is wider than the budget.
    const columns = Number.isInteger(asked) && asked > 0 ? Math.min(asked, 1024) : 120;
    try {
      const image = await drawSvg(file, columns);
      return { mask: { kind: 'image', value: image, name: file.name, file },
        said: `an SVG drawn at ${image.width} x ${image.height} pixels, for up to ${columns} columns` };
    } catch {
      return { lost: `${file.name}: an SVG that this browser cannot draw` };
    }
  }
  if (file.type.startsWith('image/') || IMAGE_NAME.test(file.name)) {
    chosenAt = performance.now();
    try {
      const image = await decode(file, file.name);
      // Without ImageDecoder the browser hands over the first frame alone.
      const first = animated && typeof ImageDecoder === 'undefined'
        ? ' (its first frame: this browser cannot read the frames of an animated image, which pictor make on the command line takes)'
        : '';
      return { mask: { kind: 'image', value: image, name: file.name, file }, said: `${image.width} x ${image.height} pixels${first}` };
    } catch (error) {
      if (error.diagnostics) return { lost: `${file.name}: ${error.message}`, diagnostics: error.diagnostics };
      return { lost: `${file.name}: this browser cannot decode it` };
    }
  }
  const text = textOf(bytes);
  if (text === null) return { lost: `${file.name}: not a text mask, nor an image this page reads` };
  return { mask: { kind: 'text', value: text, name: file.name }, said: 'a text mask' };
}

/**
 * Takes what readFile read as the mask `which`; an animated image is the
 * whole animation, wherever it was given.
 * @param {'first'|'second'} which
 * @param {object} read
 * @returns {boolean} false when it is no mask, and the mask lost
 */
function takeRead(which, read) {
  if (read.animation) {
    takeAnimation(read.animation);
    return true;
  }
  // The frames after the first two that an animated image gave go with it:
  // a still image in its place makes no animation of a stray frame.
  if (animatedFile) {
    setMore([]);
    $('name-more').textContent = '';
  }
  animatedFile = null;
  $(`text-${which}`).value = read.mask?.kind === 'text' ? read.mask.value : '';
  if (read.lost) {
    lose(which, read.lost);
    if (read.diagnostics) listDiagnostics($('problems'), read.diagnostics);
    return false;
  }
  masks[which] = read.mask;
  $(`name-${which}`).textContent = `${read.mask.name}: ${read.said}`;
  return true;
}

/**
 * Reads a chosen or dropped file as the mask `which`: an image or a text mask.
 * @param {'first'|'second'} which
 * @param {File} file
 * @returns {Promise<boolean>} false when the file is no mask, and the mask lost
 */
async function readMask(which, file) {
  chosen = true;
  return takeRead(which, await readFile(file));
}

/**
 * Takes files as the masks after the first two, in order; one animated
 * image alone as the whole animation.
 * @param {object[]} reads what readFile read of each
 * @param {boolean} [adding] after the frames there are, not in their place
 * @returns {boolean} false when one is no mask, and the frames lost
 */
function takeMore(reads, adding = false) {
  if (reads.length === 1 && reads[0].animation) {
    takeAnimation(reads[0].animation);
    return true;
  }
  const bad = reads.find((read) => !read.mask);
  if (bad) {
    lose('more', bad.lost ?? `${bad.animation.file.name}: an animated image is an animation of its own; choose it alone`);
    if (bad.diagnostics) listDiagnostics($('problems'), bad.diagnostics);
    return false;
  }
  animatedFile = null;
  setMore([...(adding ? more : []), ...reads.map((read) => read.mask)]);
  $('name-more').textContent = more.length
    ? `${more.length} more frame${more.length === 1 ? '' : 's'}: ${more.map((m) => m.name).join(', ')}`
    : '';
  return true;
}

/** True when the mask `which` holds nothing: no file taken, no text typed. */
const isEmpty = (which) => !masks[which] && !$(`text-${which}`).value.trim();

/**
 * Takes dropped files: two or more are the masks in order, the first,
 * the second and the frames after them; one animated image is the whole
 * animation; one other file goes to the mask it was dropped on (after the
 * frames there are, on the frames' box), else to the first empty mask,
 * else to the mask nearest the drop.
 * @param {File[]} files
 * @param {DragEvent} event
 */
async function takeDropped(files, event) {
  const on = event.target.closest?.('.mask')?.dataset.which;
  if (files.length >= 2) {
    chosen = true;
    // All read before one make, so that the new first is never made with
    // the old second.
    const reads = await Promise.all(files.map(readFile));
    // An animated image among others is refused, not spread over them.
    if (reads.some((read) => read.animation)) {
      takeMore(reads);
      return;
    }
    const taken = [takeRead('first', reads[0]), takeRead('second', reads[1]), takeMore(reads.slice(2))];
    if (taken.every(Boolean)) {
      clearTimeout(timer);
      update();
    }
    return;
  }
  if (on === 'more') {
    chosen = true;
    if (takeMore([await readFile(files[0])], true)) {
      clearTimeout(timer);
      update();
    }
    return;
  }
  const distance = (which) => {
    const box = $(`mask-${which}`).getBoundingClientRect();
    const dx = Math.max(box.left - event.clientX, 0, event.clientX - box.right);
    const dy = Math.max(box.top - event.clientY, 0, event.clientY - box.bottom);
    return dx * dx + dy * dy;
  };
  const which = on ?? ['first', 'second'].find(isEmpty) ??
    (distance('second') < distance('first') ? 'second' : 'first');
  takeFile(which, files[0]);
}

/**
 * The number in the control `id`; undefined when it is empty.
 * @param {string} id
 * @returns {number|undefined}
 */
const number = (id) => ($(id).value.trim() === '' ? undefined : Number($(id).value));

/** The menus of each image's ink: the first image's, and the second's for the rest. */
const INK_MENUS = ['ink-first', 'ink-second'];

/**
 * The ink option's value that the two menus give, as the command line's
 * --ink takes it: one ink where they agree ("dark"), else a list
 * ("auto,light"); undefined where both leave it to pictor.
 * @returns {string|undefined}
 */
function inkValue() {
  const [first, second] = INK_MENUS.map((id) => $(id).value);
  if (first === second) return first || undefined;
  return `${first || 'auto'},${second || 'auto'}`;
}

/**
 * Sets the two menus from an ink option's value: one ink for both, or a
 * list, the first image's and then the second's (and the rest's).
 * @param {string} value
 */
function setInkValue(value) {
  const inks = String(value).split(',').map((ink) => (ink === 'auto' ? '' : ink));
  $('ink-first').value = inks[0];
  $('ink-second').value = inks[1] ?? inks[0];
}

/**
 * The value of the option `key` as the controls give it: the ink from its
 * two menus, a box as true or false, else the control's text.
 * @param {string} key
 * @returns {string}
 */
function valueOf(key) {
  if (key === 'ink') return inkValue() ?? '';
  const control = controlOf(key);
  return String(control.type === 'checkbox' ? control.checked : control.value);
}

/**
 * Sets the control of the option `key` to `value` (true ticks a box).
 * @param {string} key
 * @param {string|boolean} value
 */
function setValue(key, value) {
  const control = controlOf(key);
  if (key === 'ink') setInkValue(value);
  else if (value === true || value === false) control.checked = value;
  else control.value = value;
}

/**
 * The make options from the controls; the image-only ones when an image is used.
 * @returns {object}
 */
function options() {
  const out = {
    width: number('width'),
    aspect: number('aspect'),
    fit: $('fit').checked,
    comment: $('comment').value || undefined,
    freeText: $('free-text').value || undefined,
    // As on the command line with -o NAME.cpp, the comment names the file.
    fileName: `${fileName()}.cpp`,
    firstName: masks.first?.name ?? 'first',
    secondName: masks.second?.name ?? 'second',
    by: $('by').value || undefined,
    digits: $('digits').value.trim() || undefined,
  };
  if ([masks.first, masks.second, ...more].some((mask) => mask?.kind === 'image')) {
    out.threshold = number('threshold');
    out.ink = inkValue();
    out.edges = $('edges').checked;
    out.fill = $('fill').checked;
  }
  return out;
}

/**
 * Sets the status line and the page's state (idle, working, ready, refused).
 * @param {string} state
 * @param {string} text
 */
function status(state, text) {
  $('status').textContent = text;
  document.body.dataset.state = state;
}

/**
 * How many diagnostics there are of each severity, in words: "an error",
 * "an error and 2 notes".
 * @param {object[]} diagnostics
 * @returns {string}
 */
function counted(diagnostics) {
  const words = ['error', 'warning', 'note'].map((severity) => {
    const count = diagnostics.filter((d) => (d.severity ?? 'error') === severity).length;
    if (!count) return null;
    return count === 1 ? `${severity === 'error' ? 'an' : 'a'} ${severity}` : `${count} ${severity}s`;
  }).filter(Boolean);
  return words.length > 1 ? `${words.slice(0, -1).join(', ')} and ${words.at(-1)}` : words[0];
}

/**
 * One picture's figures, as the command line prints them.
 * @param {{lines:number, maskRows:number, widest:number, figures:string}} p
 * @returns {string}
 */
function figures(p) {
  return `${p.lines} lines of its mask's ${p.maskRows}, widest ${p.widest}; ` +
    `against the mask, ${p.figures}`;
}

/**
 * The control of the option `key`, if the page has one.
 * @param {string} key
 * @returns {HTMLInputElement|HTMLSelectElement|null}
 */
function controlOf(key) {
  return document.querySelector(`:is(input, select)[data-key="${key}"]`);
}

/**
 * Shows each usage error beside the control of its option.
 * @param {object[]} diagnostics
 */
function showAtFields(diagnostics) {
  for (const old of document.querySelectorAll('.field-error')) old.remove();
  for (const d of diagnostics) {
    const control = d.option && controlOf(d.option);
    if (!control) continue;
    const note = document.createElement('span');
    note.className = 'field-error';
    note.dataset.key = d.option;
    note.textContent = d.message;
    // Under the option's row, after its help when that is open.
    control.closest('.option').append(note);
    control.setAttribute('aria-invalid', 'true');
  }
  for (const control of document.querySelectorAll('[aria-invalid]')) {
    if (!diagnostics.some((d) => d.option === control.dataset.key)) control.removeAttribute('aria-invalid');
  }
}

/**
 * A button for each refusal that says what would mend it: pressing it sets
 * the controls to the core's suggestion and makes the pictures.
 * @param {object[]} diagnostics
 */
function showFixes(diagnostics) {
  const buttons = [];
  for (const d of diagnostics) {
    // The suggestion names every setting that must come with it, as a
    // command line needs; the button names and sets only what changes.
    const entries = Object.entries(d.suggestion ?? {}).filter(([key, value]) =>
      !controlOf(key) || valueOf(key) !== String(value));
    const controls = entries.map(([key]) => controlOf(key));
    if (!entries.length || controls.some((c) => !c?.dataset.fix)) continue;
    const words = entries.map(([, value], k) =>
      (value === true ? controls[k].dataset.fix : `${controls[k].dataset.fix} ${value}`));
    const text = words.length > 1 ? `${words.slice(0, -1).join(', ')} and ${words.at(-1)}` : words[0];
    const button = document.createElement('button');
    button.className = 'fix';
    button.textContent = text[0].toUpperCase() + text.slice(1);
    button.addEventListener('click', () => {
      for (const [key, value] of entries) setValue(key, value);
      clearTimeout(timer);
      update();
    });
    buttons.push(button);
  }
  $('fixes').replaceChildren(...buttons);
}

/** Brings the pictures into view where they are below the controls: on a phone. */
function showOnPhone() {
  const asked = chosen;
  chosen = false;
  if (!asked || !matchMedia('(max-width: 700px)').matches) return;
  $('status').scrollIntoView({ block: 'start' });
}

/**
 * The controls' values as a link's fragment parameters: those that differ
 * from the page's defaults.
 * @returns {URLSearchParams}
 */
function optionParams() {
  const params = new URLSearchParams();
  for (const control of document.querySelectorAll('.controls [data-key]')) {
    if (control.dataset.key === 'ink') {
      if (inkValue()) params.set('ink', inkValue());
    } else if (control.type === 'checkbox') {
      // A box ticked by default, such as Fit, goes in the link when cleared.
      if (control.checked !== control.defaultChecked) params.set(control.dataset.key, String(control.checked));
    } else if (control.value !== '' && control.value !== control.defaultValue) {
      params.set(control.dataset.key, control.value);
    }
  }
  return params;
}

/**
 * The inputs the masks were made from, for a link: an animated image's
 * file, or each mask's file or text; null when one has neither.
 * @returns {Promise<object[]|null>}
 */
async function sharedInputs() {
  const fileInput = async (slot, file, name) =>
    ({ slot, name, type: file.type, bytes: new Uint8Array(await file.arrayBuffer()) });
  if (animatedFile) return [await fileInput('animation', animatedFile, animatedFile.name)];
  const slots = [['first', masks.first], ['second', masks.second], ...more.map((mask) => ['more', mask])];
  if (slots.some(([, mask]) => !mask || (mask.kind === 'image' && !mask.file))) return null;
  return Promise.all(slots.map(([slot, mask]) => (mask.kind === 'text'
    ? { slot, name: mask.name, text: mask.value }
    : fileInput(slot, mask.file, mask.name))));
}

let sharing = 0;

/**
 * Sets the link to the pictures: the options, and the masks deflated in
 * the fragment when the link stays within LINK_LIMIT; past it the link
 * holds the options alone, and the note beside it says so.
 */
async function showShareLink() {
  const ticket = ++sharing;
  const link = $('share');
  const note = $('share-note');
  const params = optionParams();
  link.href = `#${params}`;
  delete link.dataset.carries;
  note.hidden = true;
  const inputs = await sharedInputs();
  const packed = inputs && await packInputs(inputs);
  if (ticket !== sharing) return;
  if (packed) params.set(INPUTS_KEY, packed);
  const fragment = `#${params}`;
  const fits = packed !== null && fragment.length <= LINK_LIMIT;
  if (fits) link.href = fragment;
  link.dataset.carries = fits ? 'masks' : 'options';
  note.hidden = fits;
  const kib = (n) => `${Math.ceil(n / 1024)} KiB`;
  note.textContent = packed
    ? `This link carries the options only: with the masks it would be ${kib(fragment.length)}, over the ${kib(LINK_LIMIT)} a link is kept to.`
    : 'This link carries the options only: the masks are too large for a link.';
}

/**
 * What a link's inputs are as files read: each as readFile reads it, a
 * text mask as itself.
 * @param {object[]} inputs
 * @returns {Promise<object[]>}
 */
function readInputs(inputs) {
  return Promise.all(inputs.map(async (input) => {
    if (input.text !== undefined) {
      return { mask: { kind: 'text', value: input.text, name: input.name }, said: 'a text mask, from the link' };
    }
    const read = await readFile(new File([input.bytes], input.name, { type: input.type }));
    if (read.said) read.said += ', from the link';
    return read;
  }));
}

/**
 * Sets the controls and the masks from a link's fragment: the options,
 * then the masks it carries (or the text masks of a link written before
 * they were deflated).
 * @param {string} fragment
 * @returns {Promise<'masks'|'options'|'damaged'>} what it held
 */
async function takeFragment(fragment) {
  const params = new URLSearchParams(fragment.replace(/^#/, ''));
  for (const control of document.querySelectorAll('.controls [data-key]')) {
    const value = params.get(control.dataset.key);
    if (value === null) continue;
    if (control.dataset.key === 'ink') setInkValue(value);
    else if (control.type === 'checkbox') control.checked = value === 'true';
    else control.value = value;
  }
  if (params.has(INPUTS_KEY)) {
    let reads;
    try {
      reads = await readInputs(await unpackInputs(params.get(INPUTS_KEY)));
    } catch (error) {
      if (!(error instanceof DamagedLink)) throw error;
      status('refused', `This link is damaged: ${error.message}. Its options are set; choose, drop or type two masks.`);
      return 'damaged';
    }
    if (reads.length === 1) return takeRead('first', reads[0]) ? 'masks' : 'damaged';
    const taken = [takeRead('first', reads[0]), takeRead('second', reads[1]), takeMore(reads.slice(2))];
    return taken.every(Boolean) ? 'masks' : 'damaged';
  }
  if (!params.has('first') || !params.has('second')) return 'options';
  for (const which of ['first', 'second']) {
    $(`text-${which}`).value = params.get(which);
    $(`name-${which}`).textContent = 'from the link';
  }
  return 'masks';
}

/** The frame the player shows, from 0. */
let shown = 0;
/** The player's timer while it plays. */
let playing = null;
/** The user's choice of Pause or Play; null: play unless motion is to be reduced. */
let wantsPaused = null;

/** True when the player is to stand still. */
const paused = () => wantsPaused ?? matchMedia('(prefers-reduced-motion: reduce)').matches;

/**
 * The text of a made picture, marked when the marks are asked for.
 * @param {object} picture
 * @returns {string}
 */
function textOfPicture(picture) {
  return $('marks').checked && picture.marked != null ? picture.marked : picture.picture;
}

/**
 * Shows beside a picture the image it was made from and its mask, or
 * nothing beside no picture.
 * @param {'first'|'second'|'playing'} which
 * @param {object|null} picture
 * @param {object|null} input the mask it was made from
 */
function showSeen(which, picture, input) {
  showImage($(`image-${which}`), picture && input);
  showMask($(`mask-view-${which}`), picture?.mask ?? null, input?.name);
}

/** Shows the player's frame, its image and mask, and its figures. */
function showFrame() {
  const { frames } = made;
  const picture = frames[shown];
  showSeen('playing', picture, made.inputs[shown]);
  $('picture-playing').textContent = textOfPicture(picture);
  $('figures-playing').textContent = figures(picture);
  $('frame-shown').textContent = `frame ${shown + 1} of ${frames.length}`;
  $('player').dataset.frame = String(shown);
  zoomPictures();
}

/** Starts or stops the player as the animation and the user ask. */
function play() {
  clearInterval(playing);
  playing = null;
  const animated = Boolean(made?.animation);
  $('pause').textContent = paused() ? 'Play' : 'Pause';
  if (!animated || paused()) return;
  $('player').dataset.fps = String(made.animation.fps);
  playing = setInterval(() => {
    shown = (shown + 1) % made.frames.length;
    showFrame();
  }, 1000 / made.animation.fps);
}

/** Shows the pictures of `made` as the controls ask: a pair's two, or an animation's first and its frames playing. */
function showPictures() {
  const animated = Boolean(made?.animation);
  const pictures = made ? [made.frames[0], animated ? null : made.frames[1]] : [null, null];
  ['first', 'second'].forEach((which, k) => {
    const picture = pictures[k];
    showSeen(which, picture, made?.inputs[k] ?? null);
    $(`picture-${which}`).textContent = picture ? textOfPicture(picture) : '';
    $(`figures-${which}`).textContent = picture ? figures(picture) : '';
  });
  $('second-figure').hidden = animated;
  $('player').hidden = !animated;
  if (animated) {
    shown %= made.frames.length;
    showFrame();
  }
  zoomPictures();
  play();
  $('download').disabled = $('copy').disabled = $('download-image').disabled = $('download-png').disabled = !made;
  $('download-image').textContent = animated ? 'Download the animation (SVG)' : 'Download as images (SVG)';
  $('download-png').textContent = animated ? 'Download the frames (PNG)' : 'Download as images (PNG)';
  $('download-gif').hidden = !animated;
  $('download-gif').disabled = !animated;
  $('share').hidden = !made;
  if (made) showShareLink();
  else $('share-note').hidden = true;
}

let timer = null;
let latest = 0;

/** Makes the pictures again soon: once the typing stops. */
function schedule() {
  clearTimeout(timer);
  timer = setTimeout(update, 120);
}

/** Makes the pictures of the current masks and options. */
async function update() {
  for (const which of ['first', 'second']) {
    const text = $(`text-${which}`).value;
    if (masks[which]?.kind !== 'image') {
      masks[which] = text.trim() ? { kind: 'text', value: text, name: masks[which]?.name ?? which } : null;
    }
  }
  if (!masks.first || !masks.second) {
    // Nothing made of a mask that is gone stays.
    ++latest;
    made = null;
    showPictures();
    listDiagnostics($('problems'), []);
    showFixes([]);
    showAtFields([]);
    status('idle', 'Choose, drop or type two masks.');
    listInks();
    return;
  }
  const ticket = ++latest;
  status('working', 'Making the pictures...');
  try {
    const all = [masks.first, masks.second, ...more];
    const result = more.length
      ? await call('make', all.map((mask) => mask.value), { ...options(), names: all.map((mask) => mask.name) })
      : await call('make', masks.first.value, masks.second.value, options());
    // The checker says whether the source is a frame of an animation; its
    // frames then play, and download as one SVG.
    const { chosenBy } = await call('check', result.source, `${fileName()}.cpp`);
    result.animation = chosenBy === null ? null
      : await call('animation', result.source, { fps: number('fps') });
    if (ticket !== latest) return;
    // The masks it was made from, shown beside its pictures.
    result.inputs = all;
    made = result;
    showPictures();
    // The warnings listed as such, under a status that says the make once.
    listDiagnostics($('problems'), result.warnings);
    showFixes([]);
    showAtFields([]);
    showOnPhone();
    // Notes among them, such as the width the make took, counted as notes.
    const warned = result.warnings.length ? `, with ${counted(result.warnings)}:` : '.';
    status('ready', `Made: ${result.source.length} characters, checked${warned}`);
    timeFirstPicture();
    listInks();
  } catch (error) {
    if (ticket !== latest) return;
    made = null;
    showPictures();
    listDiagnostics($('problems'), error.diagnostics ?? []);
    showFixes(error.diagnostics ?? []);
    showAtFields(error.diagnostics ?? []);
    // The list says each diagnostic; the status only how many, as a make's warnings.
    const listed = error.diagnostics?.length ? `, with ${counted(error.diagnostics)}:` : `: ${error.message}`;
    status('refused', `Refused${listed}`);
    showOnPhone();
    listInks();
  }
}

/** Columns that each candidate ink's mask is drawn at. */
const INK_COLUMNS = 24;
/** The candidate inks listed last: the masks and sizes they are of, and what came (null while they are found). */
let listing = null;

/**
 * The images among the first two masks, whose candidate inks are listed.
 * @returns {{which: 'first'|'second', mask: object}[]}
 */
function inkImages() {
  return ['first', 'second'].filter((which) => masks[which]?.kind === 'image')
    .map((which) => ({ which, mask: masks[which] }));
}

/**
 * Lists the candidate inks of the images under them, in the worker for
 * slow listings, once the pictures are made: again only when the images or
 * the size change, as the ink options are the candidates' to set.
 */
function listInks() {
  const images = inkImages();
  const width = number('width');
  const aspect = number('aspect');
  for (const which of ['first', 'second']) {
    if (!images.some((image) => image.which === which)) showInks(which, { state: 'none' });
  }
  const same = listing && listing.width === width && listing.aspect === aspect &&
    listing.images.length === images.length &&
    listing.images.every((image, k) => image.mask === images[k].mask && image.which === images[k].which);
  if (!images.length) listing = null;
  if (!images.length || same) {
    if (same) showListing();
    return;
  }
  const mine = { images, width, aspect, result: null };
  listing = mine;
  showListing();
  callAside('inks', images.map(({ mask }) => mask.value),
    { names: images.map(({ mask }) => mask.name), width, aspect, columns: INK_COLUMNS })
    .then((listed) => { mine.result = { listed }; })
    .catch((error) => { mine.result = error === SUPERSEDED ? null : { error }; })
    .then(() => { if (listing === mine && mine.result) showListing(); });
}

/**
 * The candidate `candidate` of the image `which` is the one the controls
 * make with: the image's ink, and the threshold, edges and filling, are
 * its; with the ink left to pictor, pictor's choice is.
 * @param {'first'|'second'} which
 * @param {object} candidate
 * @returns {boolean}
 */
function inUse(which, candidate) {
  const ink = $(`ink-${which}`).value;
  if (!ink) return candidate.chosen;
  return ink === candidate.ink && $('threshold').value.trim() === String(candidate.threshold ?? '') &&
    $('edges').checked === candidate.edges && $('fill').checked === candidate.fill;
}

/**
 * Sets the controls to make the image `which` with `candidate`, as the
 * command line's make of it: that image's ink, and the candidate's
 * threshold, edges and filling; then makes the pictures.
 * @param {'first'|'second'} which
 * @param {object} candidate
 */
function pickInk(which, candidate) {
  $(`ink-${which}`).value = candidate.ink;
  $('threshold').value = candidate.threshold === null ? '' : String(candidate.threshold);
  $('edges').checked = candidate.edges;
  $('fill').checked = candidate.fill;
  showListing();
  clearTimeout(timer);
  update();
}

/** Shows what is known of the listing under each of its images. */
function showListing() {
  const { images, result } = listing;
  images.forEach(({ which }, k) => {
    if (!result) {
      showInks(which, { state: 'finding' });
    } else if (result.error) {
      showInks(which, { state: 'failed', message: result.error.message });
    } else {
      const { candidates, name } = result.listed.images[k];
      const said = result.listed.diagnostics.find((d) => d.file === name);
      if (!candidates.length) {
        showInks(which, { state: 'failed', message: said?.message ?? 'none gives a mask of this image' });
        return;
      }
      showInks(which, { state: 'listed', candidates, budget: result.listed.budget,
        inUse: (c) => inUse(which, c), onPick: (c) => pickInk(which, c) });
    }
  });
}

/** Records how long the first picture took to show after images were chosen. */
function timeFirstPicture() {
  if (chosenAt === null) return;
  const since = chosenAt;
  chosenAt = null;
  requestAnimationFrame(() => {
    document.body.dataset.firstPictureMs = (performance.now() - since).toFixed(1);
  });
}

/**
 * The file name the controls give, without ".cpp": its last part, as a
 * download can be named, and "picture" for one of only dots and slashes.
 * What a comment cannot hold of it the core leaves out, as for -o NAME.
 * @returns {string}
 */
function fileName() {
  const parts = $('name').value.trim().replace(/\.cpp$/, '').split('/');
  const last = parts.filter((part) => !/^\.*$/.test(part)).at(-1);
  return last ?? 'picture';
}

/**
 * Offers `contents` as a download named `name`.
 * @param {string|Blob} contents
 * @param {string} type
 * @param {string} name
 */
function offer(contents, type, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([contents], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

/**
 * The pictures as SVG images, each with the name to save it under (no
 * extension): a pair's as NAME-first and NAME-second, marked where the
 * marks are asked for; an animation's frames as NAME-1, NAME-2...
 * @returns {{svg: string, name: string}[]}
 */
function pictureSvgs() {
  if (made.animation) return made.frames.map((frame, k) => ({ svg: frame.svg, name: `${fileName()}-${k + 1}` }));
  const marks = $('marks').checked;
  return ['first', 'second'].map((which) => {
    const picture = made[which];
    return { svg: marks && picture.svgMarked != null ? picture.svgMarked : picture.svg, name: `${fileName()}-${which}` };
  });
}

/** The download of NAME.cpp, of the pictures as images (an animation's as one), and the copy. */
function setUpSaving() {
  $('download').addEventListener('click', () => {
    offer(made.source, 'text/x-c++src', `${fileName()}.cpp`);
  });
  $('download-image').addEventListener('click', () => {
    // An animation is one SVG that plays it, as pictor render draws it.
    if (made.animation) {
      offer(made.animation.svg, 'image/svg+xml', `${fileName()}.svg`);
      return;
    }
    for (const { svg, name } of pictureSvgs()) offer(svg, 'image/svg+xml', `${name}.svg`);
  });
  $('download-png').addEventListener('click', async () => {
    // Drawn from the pictures made when pressed, whatever is made meanwhile.
    const pictures = pictureSvgs();
    try {
      const pngs = await Promise.all(pictures.map(({ svg }) => pictureToPng(svg)));
      pngs.forEach((png, k) => offer(png, 'image/png', `${pictures[k].name}.png`));
    } catch (error) {
      status('ready', `The browser could not draw the pictures as PNG: ${error.message}`);
    }
  });
  // The frames in the order the player shows them, each for as long.
  $('download-gif').addEventListener('click', async () => {
    const { frames, animation } = made;
    const name = `${fileName()}.gif`;
    try {
      offer(await animationToGif(frames.map((frame) => frame.svg), animation.fps), 'image/gif', name);
    } catch (error) {
      status('ready', `The browser could not draw the animation as a GIF: ${error.message}`);
    }
  });
  $('copy').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(made.source);
      status('ready', 'Copied the source to the clipboard.');
    } catch {
      status('ready', 'The browser did not allow the copy.');
    }
  });
}

/**
 * The width's placeholder says what an empty width means: the most a fit
 * may take, or the width itself without one, as the command line's help says.
 */
function showWidthDefault() {
  $('width').placeholder = $('fit').checked ? 'up to 120' : '80 to 120';
}

/** The mask inputs, the controls and the player. */
export function setUpMaking() {
  for (const which of ['first', 'second']) {
    $(`file-${which}`).addEventListener('change', (event) => {
      const [file] = event.target.files;
      if (file) takeFile(which, file);
      else if (masks[which]?.kind === 'image' || !$(`text-${which}`).value.trim()) {
        lose(which, 'No file chosen.');
      }
    });
    $(`text-${which}`).addEventListener('input', () => {
      masks[which] = null;
      animatedFile = null;
      $(`name-${which}`).textContent = '';
      schedule();
    });
    dropZone($(`mask-${which}`), takeDropped);
  }
  $('file-more').addEventListener('change', async (event) => {
    const files = [...event.target.files];
    if (!files.length) return;
    chosen = true;
    if (takeMore(await Promise.all(files.map(readFile)))) {
      clearTimeout(timer);
      update();
    }
  });
  $('clear-more').addEventListener('click', () => {
    setMore([]);
    $('name-more').textContent = '';
    $('file-more').value = '';
    clearTimeout(timer);
    update();
  });
  dropZone($('mask-more'), takeDropped);
  dropOnPage($('make'), takeDropped);
  for (const id of ['width', 'fit', ...INK_MENUS, 'threshold', 'aspect', 'edges', 'fill',
    'comment', 'free-text', 'name', 'by', 'digits', 'fps']) {
    $(id).addEventListener('input', schedule);
  }
  // Other frames of the animated image the masks came from.
  let framesTimer = null;
  $('frames').addEventListener('input', () => {
    clearTimeout(framesTimer);
    framesTimer = setTimeout(() => animatedFile && takeFile('first', animatedFile), 300);
  });
  $('fit').addEventListener('input', showWidthDefault);
  $('marks').addEventListener('input', showPictures);
  $('pause').addEventListener('click', () => {
    wantsPaused = !paused();
    play();
  });
  matchMedia('(prefers-reduced-motion: reduce)').addEventListener('change', play);
  setUpSaving();
  setUpZoom();
  // The menus' choices first, so that a link's choice finds its option.
  call('options').then(async (table) => {
    for (const { key, choices } of table) {
      const menu = document.querySelector(`.controls select[data-key="${key}"]`);
      if (menu?.options.length === 1 && choices) menu.append(...choices.map((c) => new Option(c, c)));
    }
    // The second image's ink offers what the first's does.
    const [first, second] = INK_MENUS.map($);
    if (second.options.length === 1) second.append(...[...first.options].slice(1).map((o) => new Option(o.text, o.value)));
    const held = await takeFragment(location.hash);
    showWidthDefault();
    if (held === 'masks') update();
    else if (held === 'options') makeExample();
  });
}

/**
 * Opens with an example made: the gallery's sun and moon, served beside the
 * page. Masks chosen meanwhile win.
 */
async function makeExample() {
  const pair = ['sun.png', 'moon.png'];
  try {
    const images = await Promise.all(pair.map(async (file) => {
      const response = await fetch(file);
      if (!response.ok) throw new Error(file);
      const blob = await response.blob();
      return { pixels: await decode(blob, file), file: new File([blob], file, { type: blob.type }) };
    }));
    if (masks.first || masks.second || $('text-first').value || $('text-second').value) return;
    ['first', 'second'].forEach((which, k) => {
      const { pixels, file } = images[k];
      masks[which] = { kind: 'image', value: pixels, name: pair[k], file };
      $(`name-${which}`).textContent = `${pair[k]}: the example, ${pixels.width} x ${pixels.height} pixels`;
    });
    update();
  } catch {
    // No example beside the page: it opens empty.
  }
}
