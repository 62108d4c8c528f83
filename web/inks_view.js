// Under each image, its candidate inks as pictor inks lists them: each mask drawn small, a button that makes the pictures with it.

/** A cell of a candidate's mask on its canvas, in canvas pixels: twice as high as wide, as a terminal cell. */
const CELL_WIDTH = 2;
const CELL_HEIGHT = 4;
/** What each image's list shows, to draw again in the ink of another colour scheme. */
const shown = new Map();

/**
 * A candidate's recipe in words, as the options spell it: "light-local,
 * edges", "dark at 97, filled".
 * @param {{ink: string, threshold: number|null, edges: boolean, fill: boolean}} candidate
 * @returns {string}
 */
export function recipeWords({ ink, threshold, edges, fill }) {
  return [threshold === null ? ink : `${ink} at ${threshold}`, edges && 'edges', fill && 'filled']
    .filter(Boolean).join(', ');
}

/**
 * Draws `mask` ('#' ink, ' ' ground, a line a row) on `canvas` in its ink.
 * @param {HTMLCanvasElement} canvas
 * @param {string} mask
 */
function drawMask(canvas, mask) {
  const rows = mask.replace(/\n$/, '').split('\n');
  const columns = Math.max(1, ...rows.map((row) => row.length));
  canvas.width = columns * CELL_WIDTH;
  canvas.height = Math.max(1, rows.length) * CELL_HEIGHT;
  const context = canvas.getContext('2d');
  context.fillStyle = getComputedStyle(canvas).color;
  rows.forEach((row, r) => {
    for (let c = 0; c < row.length; ++c) {
      if (row[c] !== ' ') context.fillRect(c * CELL_WIDTH, r * CELL_HEIGHT, CELL_WIDTH, CELL_HEIGHT);
    }
  });
}

/**
 * What a candidate holds at, in words.
 * @param {{sized: boolean, width: number|null}} candidate
 * @param {number} budget the widest make searched
 * @returns {string}
 */
function holdsAt({ sized, width }, budget) {
  if (!sized) return 'not sized';
  return width === null ? `does not hold within ${budget} columns` : `holds at width ${width}`;
}

/**
 * One candidate's button: its mask drawn small, its recipe, the share of
 * the edges it keeps and the width it holds at; pressed where it is the
 * ink in use, marked where it is pictor's choice.
 * @param {object} candidate
 * @param {number} number its place in the list, from 1
 * @param {number} budget
 * @param {boolean} inUse
 * @param {(candidate: object) => void} onPick
 * @returns {HTMLButtonElement}
 */
function candidateButton(candidate, number, budget, inUse, onPick) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'ink';
  button.setAttribute('aria-pressed', String(inUse));
  Object.assign(button.dataset, { ink: candidate.ink, number: String(number), chosen: String(candidate.chosen) });
  const canvas = document.createElement('canvas');
  canvas.setAttribute('aria-hidden', 'true');
  drawMask(canvas, candidate.mask);
  const name = document.createElement('span');
  name.textContent = `${number}. ${recipeWords(candidate)}`;
  const kept = document.createElement('span');
  kept.textContent = `keeps ${Math.round(100 * candidate.edgesKept)}% of its edges`;
  const holds = document.createElement('span');
  holds.textContent = holdsAt(candidate, budget);
  button.append(canvas, name, kept, holds);
  if (candidate.chosen) {
    const mark = document.createElement('span');
    mark.className = 'chosen';
    mark.textContent = "pictor's choice";
    button.append(mark);
  }
  button.addEventListener('click', () => onPick(candidate));
  return button;
}

/**
 * Shows under the image `which` what is known of its candidate inks:
 * nothing (hidden), that they are being found, why there are none, or the
 * list, each a button calling `onPick` with its candidate.
 * @param {'first'|'second'} which
 * @param {{state: 'none'}|{state: 'finding'}|{state: 'failed', message: string}|
 *   {state: 'listed', candidates: object[], budget: number, inUse: (c: object) => boolean,
 *    onPick: (c: object) => void}} what
 */
export function showInks(which, what) {
  const box = document.getElementById(`inks-${which}`);
  const said = document.getElementById(`inks-state-${which}`);
  const list = document.getElementById(`inks-list-${which}`);
  shown.set(which, what);
  box.hidden = what.state === 'none';
  box.dataset.state = what.state;
  if (what.state !== 'listed') {
    said.textContent = what.state === 'finding' ? 'Finding candidate inks…'
      : what.state === 'failed' ? `No candidate inks: ${what.message}` : '';
    list.replaceChildren();
    return;
  }
  const { candidates, budget, inUse, onPick } = what;
  said.textContent = `${candidates.length} candidate ink${candidates.length === 1 ? '' : 's'}, the best first: press one to make with it`;
  // The button pressed keeps the focus when the list is drawn again.
  const focused = list.contains(document.activeElement) ? document.activeElement.dataset.number : null;
  list.replaceChildren(...candidates.map((c, k) => candidateButton(c, k + 1, budget, inUse(c), onPick)));
  if (focused) list.querySelector(`[data-number="${focused}"]`)?.focus();
}

// The ink is the scheme's: masks drawn in the light one are drawn again in the dark.
matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
  for (const [which, what] of shown) showInks(which, what);
});
