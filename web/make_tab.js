// The Make tab: masks and options in, the two pictures out, through the
// worker; download and copy of the source.
import { call } from './core_client.js';
import { dropZone, listDiagnostics } from './ui.js';

const $ = (id) => document.getElementById(id);

/** The two masks: {kind: 'text'|'image', value, name} or null each. */
const masks = { first: null, second: null };
/** The last source made, for download and copy. */
let made = null;
/** When the user last chose or dropped an image, for the timing below. */
let chosenAt = null;

const IMAGE_NAME = /\.(png|jpe?g|gif|webp|bmp|svg|ico|avif)$/i;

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
 * Takes a chosen or dropped file as the mask `which`: an image or a text mask.
 * @param {'first'|'second'} which
 * @param {File} file
 */
async function takeFile(which, file) {
  const name = $(`name-${which}`);
  if (file.type.startsWith('image/') || IMAGE_NAME.test(file.name)) {
    chosenAt = performance.now();
    try {
      const image = await decode(file);
      masks[which] = { kind: 'image', value: image, name: file.name };
      $(`text-${which}`).value = '';
      name.textContent = `${file.name}: ${image.width} x ${image.height} pixels`;
    } catch {
      masks[which] = null;
      name.textContent = `${file.name}: this browser cannot decode it`;
    }
  } else {
    const text = await file.text();
    $(`text-${which}`).value = text;
    masks[which] = { kind: 'text', value: text, name: file.name };
    name.textContent = `${file.name}: a text mask`;
  }
  // A chosen file is made at once; typing waits for a pause.
  clearTimeout(timer);
  update();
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

/** Shows the pictures of `made` as the controls ask. */
function showPictures() {
  for (const which of ['first', 'second']) {
    const picture = made ? made[which] : null;
    const marks = $('marks').checked && picture?.marked != null;
    $(`picture-${which}`).textContent = picture ? (marks ? picture.marked : picture.picture) : '';
    $(`figures-${which}`).textContent = picture ? figures(picture) : '';
  }
  $('download').disabled = $('copy').disabled = $('download-image').disabled = !made;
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
    const notes = result.warnings.length
      ? ` Note: ${result.warnings.map((w) => `${w.file}: ${w.message}`).join(' ')}` : '';
    status('ready', `Made: ${result.source.length} characters, checked.${notes}`);
    timeFirstPicture();
  } catch (error) {
    if (ticket !== latest) return;
    made = null;
    showPictures();
    listDiagnostics($('problems'), error.diagnostics ?? []);
    status('refused', `Refused: ${error.message}`);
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
    });
    $(`text-${which}`).addEventListener('input', () => {
      masks[which] = null;
      $(`name-${which}`).textContent = '';
      schedule();
    });
    dropZone($(`mask-${which}`), (file) => takeFile(which, file));
  }
  for (const id of ['width', 'fit', 'ink', 'threshold', 'aspect', 'edges', 'comment', 'free-text',
    'name']) {
    $(id).addEventListener('input', schedule);
  }
  $('marks').addEventListener('input', showPictures);
  setUpSaving();
}
