// The Make tab: masks and options in, the two pictures out, through the
// worker; download and copy of the source.
import { call } from './core_client.js';
import { dropOnPage, dropZone, listDiagnostics } from './ui.js';

const $ = (id) => document.getElementById(id);

/** The two masks: {kind: 'text'|'image', value, name} or null each; an
 * image's value is its RGBA pixels, or {bytes} of a PBM or PGM file. */
const masks = { first: null, second: null };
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
 * @param {'first'|'second'} which
 * @param {string} why shown beside the mask
 */
function lose(which, why) {
  masks[which] = null;
  $(`name-${which}`).textContent = why;
  ++latest;
  made = null;
  showPictures();
  listDiagnostics($('problems'), []);
  showFixes([]);
  status('idle', why);
}

/**
 * Decodes an image file to RGBA pixels, as the core takes them.
 * @param {Blob} file
 * @returns {Promise<{width:number, height:number, rgba:Uint8ClampedArray}>}
 */
async function decode(file) {
  const bitmap = await createImageBitmap(file,
    { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  const canvas = document.createElement('canvas');
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
  return { width: canvas.width, height: canvas.height, rgba: data };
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
 * Reads a chosen or dropped file as the mask `which`: an image or a text mask.
 * @param {'first'|'second'} which
 * @param {File} file
 * @returns {Promise<boolean>} false when the file is no mask, and the mask lost
 */
async function readMask(which, file) {
  const name = $(`name-${which}`);
  chosen = true;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const head = String.fromCharCode(...bytes.subarray(0, 3));
  if (NETPBM_NAME.test(file.name) || NETPBM_MAGIC.test(head)) {
    chosenAt = performance.now();
    masks[which] = { kind: 'image', value: { bytes }, name: file.name };
    $(`text-${which}`).value = '';
    name.textContent = `${file.name}: a Netpbm image, read as pictor reads it`;
  } else if (file.type.startsWith('image/') || IMAGE_NAME.test(file.name)) {
    chosenAt = performance.now();
    try {
      const image = await decode(file);
      masks[which] = { kind: 'image', value: image, name: file.name };
      $(`text-${which}`).value = '';
      name.textContent = `${file.name}: ${image.width} x ${image.height} pixels`;
    } catch {
      lose(which, `${file.name}: this browser cannot decode it`);
      return false;
    }
  } else {
    const text = textOf(bytes);
    if (text === null) {
      $(`text-${which}`).value = '';
      lose(which, `${file.name}: not a text mask, nor an image this page reads`);
      return false;
    }
    $(`text-${which}`).value = text;
    masks[which] = { kind: 'text', value: text, name: file.name };
    name.textContent = `${file.name}: a text mask`;
  }
  return true;
}

/** True when the mask `which` holds nothing: no file taken, no text typed. */
const isEmpty = (which) => !masks[which] && !$(`text-${which}`).value.trim();

/**
 * Takes dropped files: two or more fill the first and second masks in
 * order; one goes to the mask it was dropped on, else to the first empty
 * mask, else to the mask nearest the drop.
 * @param {File[]} files
 * @param {DragEvent} event
 */
async function takeDropped(files, event) {
  if (files.length >= 2) {
    // Both read before one make, so that the new first is never made with
    // the old second.
    const taken = await Promise.all([readMask('first', files[0]), readMask('second', files[1])]);
    if (taken.every(Boolean)) {
      clearTimeout(timer);
      update();
    }
    return;
  }
  const on = event.target.closest?.('.mask')?.dataset.which;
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
 * The make options from the controls; the image-only ones when an image is used.
 * @returns {object}
 */
function options() {
  const number = (id) => ($(id).value.trim() === '' ? undefined : Number($(id).value));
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
  };
  if (masks.first?.kind === 'image' || masks.second?.kind === 'image') {
    out.threshold = number('threshold');
    out.ink = $('ink').value || undefined;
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
 * One picture's figures, as the command line prints them.
 * @param {{lines:number, widest:number, differing:number, cells:number}} p
 * @returns {string}
 */
function figures(p) {
  const percent = p.cells ? (100 * p.differing / p.cells).toFixed(2) : '0.00';
  return `${p.lines} lines, widest ${p.widest}, ${p.differing} of ${p.cells} cells differ from the mask (${percent}%)`;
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
    control.closest('label').after(note);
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
    const entries = Object.entries(d.suggestion ?? {}).filter(([key, value]) => {
      const control = controlOf(key);
      if (!control) return true;
      return String(control.type === 'checkbox' ? control.checked : control.value) !== String(value);
    });
    const controls = entries.map(([key]) => controlOf(key));
    if (!entries.length || controls.some((c) => !c?.dataset.fix)) continue;
    const words = entries.map(([, value], k) =>
      (value === true ? controls[k].dataset.fix : `${controls[k].dataset.fix} ${value}`));
    const text = words.length > 1 ? `${words.slice(0, -1).join(', ')} and ${words.at(-1)}` : words[0];
    const button = document.createElement('button');
    button.className = 'fix';
    button.textContent = text[0].toUpperCase() + text.slice(1);
    button.addEventListener('click', () => {
      entries.forEach(([, value], k) => {
        if (value === true) controls[k].checked = true;
        else controls[k].value = value;
      });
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

/** The most characters of text masks that a link carries. */
const SHARED_TEXT = 16000;

/**
 * The link fragment of the controls' values and of the masks when they are
 * text and short: `#width=100&first=...`; images stay out of it.
 * @returns {string}
 */
function shareFragment() {
  const params = new URLSearchParams();
  for (const control of document.querySelectorAll('.controls [data-key]')) {
    const value = control.type === 'checkbox' ? (control.checked ? 'true' : '') : control.value;
    if (value !== '' && value !== control.defaultValue) params.set(control.dataset.key, value);
  }
  const texts = ['first', 'second'].map((which) => masks[which]);
  if (texts.every((m) => m?.kind === 'text') &&
      texts[0].value.length + texts[1].value.length <= SHARED_TEXT) {
    params.set('first', texts[0].value);
    params.set('second', texts[1].value);
  }
  return `#${params}`;
}

/**
 * Sets the controls and the text masks from a link's fragment; true when it
 * held both masks.
 * @param {string} fragment
 * @returns {boolean}
 */
function takeFragment(fragment) {
  const params = new URLSearchParams(fragment.replace(/^#/, ''));
  for (const control of document.querySelectorAll('.controls [data-key]')) {
    const value = params.get(control.dataset.key);
    if (value === null) continue;
    if (control.type === 'checkbox') control.checked = value === 'true';
    else control.value = value;
  }
  if (!params.has('first') || !params.has('second')) return false;
  for (const which of ['first', 'second']) {
    $(`text-${which}`).value = params.get(which);
    $(`name-${which}`).textContent = 'from the link';
  }
  return true;
}

/** Shows the pictures of `made` as the controls ask. */
function showPictures() {
  for (const which of ['first', 'second']) {
    const picture = made ? made[which] : null;
    const marks = $('marks').checked && picture?.marked != null;
    $(`picture-${which}`).textContent = picture ? (marks ? picture.marked : picture.picture) : '';
    $(`figures-${which}`).textContent = picture ? figures(picture) : '';
  }
  $('download').disabled = $('copy').disabled = $('download-image').disabled = !made;
  $('share').hidden = !made;
  if (made) $('share').href = shareFragment();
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
    return;
  }
  const ticket = ++latest;
  status('working', 'Making the pictures...');
  try {
    const result = await call('make', masks.first.value, masks.second.value, options());
    if (ticket !== latest) return;
    made = result;
    showPictures();
    $('problems').replaceChildren();
    showFixes([]);
    showAtFields([]);
    showOnPhone();
    const notes = result.warnings.length
      ? ` Note: ${result.warnings.map((w) => `${w.file}: ${w.message}`).join(' ')}` : '';
    status('ready', `Made: ${result.source.length} characters, checked.${notes}`);
    timeFirstPicture();
  } catch (error) {
    if (ticket !== latest) return;
    made = null;
    showPictures();
    listDiagnostics($('problems'), error.diagnostics ?? []);
    showFixes(error.diagnostics ?? []);
    showAtFields(error.diagnostics ?? []);
    status('refused', `Refused: ${error.message}`);
    showOnPhone();
  }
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

/** The file name the controls give, without ".cpp". */
function fileName() {
  return ($('name').value.trim() || 'picture').replace(/\.cpp$/, '');
}

/**
 * Offers `contents` as a download named `name`.
 * @param {string} contents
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

/** The download of NAME.cpp, of the pictures as images, and the copy. */
function setUpSaving() {
  $('download').addEventListener('click', () => {
    offer(made.source, 'text/x-c++src', `${fileName()}.cpp`);
  });
  $('download-image').addEventListener('click', () => {
    const marks = $('marks').checked;
    for (const which of ['first', 'second']) {
      const picture = made[which];
      const svg = marks && picture.svgMarked != null ? picture.svgMarked : picture.svg;
      offer(svg, 'image/svg+xml', `${fileName()}-${which}.svg`);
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

/** The mask inputs and the controls. */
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
      $(`name-${which}`).textContent = '';
      schedule();
    });
    dropZone($(`mask-${which}`), takeDropped);
  }
  dropOnPage($('make'), takeDropped);
  for (const id of ['width', 'fit', 'ink', 'threshold', 'aspect', 'edges', 'fill',
    'comment', 'free-text', 'name']) {
    $(id).addEventListener('input', schedule);
  }
  $('marks').addEventListener('input', showPictures);
  setUpSaving();
  if (takeFragment(location.hash)) update();
  else makeExample();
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
      return decode(await response.blob());
    }));
    if (masks.first || masks.second || $('text-first').value || $('text-second').value) return;
    ['first', 'second'].forEach((which, k) => {
      masks[which] = { kind: 'image', value: images[k], name: pair[k] };
      $(`name-${which}`).textContent = `${pair[k]}: the example, ${images[k].width} x ${images[k].height} pixels`;
    });
    update();
  } catch {
    // No example beside the page: it opens empty.
  }
}
