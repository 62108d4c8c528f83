// The zoom of the Make tab's pictures: fitted to their boxes, or a scale of the text's own size.
const $ = (id) => document.getElementById(id);

/** The pictures' own text size, shown as 100%, in CSS pixels. */
const ACTUAL = 11;
/** How much one press of + or - zooms. */
const STEP = 1.25;
const LEAST = 0.1;
const MOST = 8;
/** The screens on which the options stand beside the pictures, as style.css lays them out. */
const WIDE = '(min-width: 900px)';
/** The least height a fitted box is given, in CSS pixels: some 14 lines. */
const LEAST_HEIGHT = 224;
/** The scale asked for, 1 for 100%; null: each picture fitted to its box. */
let scale = null;
/** A character's width over the font's size, measured once. */
let glyph = null;

/** The pictures that are shown. */
const shownPictures = () => [...document.querySelectorAll('#make .pictures pre.picture')]
  .filter((pre) => pre.offsetParent !== null);

/**
 * A character's width over the font's size in `pre`'s font: 0.6 or so, as
 * the font has it.
 * @param {HTMLElement} pre
 * @returns {number}
 */
function glyphWidth(pre) {
  if (glyph === null) {
    const probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;font-size:100px;white-space:pre';
    probe.textContent = 'M'.repeat(100);
    pre.append(probe);
    glyph = probe.getBoundingClientRect().width / 10000;
    probe.remove();
  }
  return glyph;
}

/**
 * The most height `pre`'s box may take when fitted: its style's bound and,
 * beside the options on a wide screen, what the first screen holds below
 * its top, less the figures under it, so that a picture fitted is seen whole.
 * @param {HTMLElement} pre
 * @param {CSSStyleDeclaration} style its computed style
 * @returns {number} CSS pixels
 */
function mostHeight(pre, style) {
  const bound = parseFloat(style.maxHeight);
  let most = Number.isFinite(bound) ? bound : Infinity;
  if (matchMedia(WIDE).matches) {
    const box = pre.getBoundingClientRect();
    const below = pre.closest('figure').getBoundingClientRect().bottom - box.bottom;
    most = Math.min(most, Math.max(LEAST_HEIGHT, innerHeight - (box.top + scrollY) - below - 8));
  }
  return most;
}

/**
 * The largest text size, in CSS pixels, at which all of `pre`'s text fits
 * inside its box: its width, and the most height the page gives it.
 * @param {HTMLElement} pre
 * @returns {number}
 */
function fittingSize(pre) {
  const lines = pre.textContent.split('\n');
  const widest = Math.max(1, ...lines.map((line) => line.length));
  const style = getComputedStyle(pre);
  const px = (name) => parseFloat(style[name]) || 0;
  // The box's own width, whatever scroll bar the text's last size gave it.
  const width = pre.getBoundingClientRect().width - px('paddingLeft') - px('paddingRight') -
    px('borderLeftWidth') - px('borderRightWidth');
  const height = mostHeight(pre, style) - px('paddingTop') - px('paddingBottom') -
    px('borderTopWidth') - px('borderBottomWidth');
  const lineHeight = px('lineHeight') / px('fontSize');
  const size = Math.min(width / (widest * glyphWidth(pre)), height / (lines.length * lineHeight));
  // Rounded down, so that rounding never makes the text pass its box.
  return Math.max(1, Math.floor(size * 20) / 20);
}

/**
 * Sets the shown pictures' text size as the zoom asks, and says it. Fitted,
 * all take the size that fits the most crowded, so that the two compare
 * cell for cell.
 */
export function zoomPictures() {
  if ($('make').hidden) return;
  const pictures = shownPictures().filter((pre) => pre.textContent !== '');
  let size = ACTUAL * (scale ?? 1);
  if (scale === null && pictures.length) {
    size = Math.min(ACTUAL * MOST, ...pictures.map(fittingSize));
  }
  for (const pre of shownPictures()) pre.style.fontSize = `${size}px`;
  $('zoom-fit').setAttribute('aria-pressed', String(scale === null));
  $('zoom-actual').setAttribute('aria-pressed', String(scale === 1));
  const percent = `${Math.round((100 * size) / ACTUAL)}%`;
  $('zoom-level').textContent = scale === null ? `fitted: ${percent}` : percent;
  $('make').dataset.zoom = scale === null ? 'fit' : String(scale);
}

/** The size the pictures are shown at, over their own: what + and - start from. */
function shownScale() {
  const [pre] = shownPictures();
  return pre ? parseFloat(pre.style.fontSize || ACTUAL) / ACTUAL : 1;
}

/**
 * Zooms to `to`: a scale, or null to fit.
 * @param {number|null} to
 */
function zoomTo(to) {
  scale = to === null ? null : Math.min(MOST, Math.max(LEAST, to));
  zoomPictures();
}

/** The zoom's buttons, and the fit kept as the boxes change width. */
export function setUpZoom() {
  $('zoom-fit').addEventListener('click', () => zoomTo(null));
  $('zoom-actual').addEventListener('click', () => zoomTo(1));
  $('zoom-in').addEventListener('click', () => zoomTo(shownScale() * STEP));
  $('zoom-out').addEventListener('click', () => zoomTo(shownScale() / STEP));
  let width = null;
  new ResizeObserver(([entry]) => {
    // A change of height alone is the zoom's own doing.
    if (entry.contentRect.width === width) return;
    width = entry.contentRect.width;
    if (scale === null) zoomPictures();
  }).observe($('make'));
  // The viewport's height bounds the boxes too.
  addEventListener('resize', () => scale === null && zoomPictures());
  zoomPictures();
}
