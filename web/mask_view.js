// What the tool sees, beside each picture: its image as the page read it, and the mask of cells it was made for.

/** A mask's cell on its canvas, in canvas pixels: a terminal cell's shape, twice as high as wide. */
const CELL_WIDTH = 3;
const CELL_HEIGHT = 6;
/** The masks drawn, to draw again in the ink of another colour scheme. */
const drawn = new Map();

/**
 * Shows the image of `mask` on `canvas` as the page handed it to the core;
 * hides the canvas for a text mask, and for a PBM or PGM file, which only
 * the core reads.
 * @param {HTMLCanvasElement} canvas
 * @param {{kind: string, value: any, name: string}|null} mask
 */
export function showImage(canvas, mask) {
  const pixels = mask?.kind === 'image' ? mask.value : null;
  canvas.hidden = !pixels?.rgba;
  if (canvas.hidden) return;
  const { width, height, rgba } = pixels;
  canvas.width = width;
  canvas.height = height;
  const data = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.byteLength);
  canvas.getContext('2d').putImageData(new ImageData(data, width, height), 0, 0);
  canvas.setAttribute('aria-label', `${mask.name}, the image: ${width} x ${height} pixels`);
}

/**
 * Draws `text`, a mask as pictor mask writes it, on `canvas`: a filled cell
 * for each character but a space, in the page's ink. Null clears it.
 * @param {HTMLCanvasElement} canvas
 * @param {string|null} text
 * @param {string} [name] the mask's name, for the canvas's label
 */
export function showMask(canvas, text, name = '') {
  canvas.hidden = text === null;
  if (text === null) {
    drawn.delete(canvas);
    return;
  }
  drawn.set(canvas, [text, name]);
  const lines = text.replace(/\n$/, '').split('\n');
  const columns = Math.max(1, ...lines.map((line) => line.length));
  canvas.width = columns * CELL_WIDTH;
  canvas.height = lines.length * CELL_HEIGHT;
  const context = canvas.getContext('2d');
  context.fillStyle = getComputedStyle(canvas).color;
  let ink = 0;
  lines.forEach((line, row) => {
    for (let column = 0; column < line.length; ++column) {
      if (line[column] === ' ') continue;
      context.fillRect(column * CELL_WIDTH, row * CELL_HEIGHT, CELL_WIDTH, CELL_HEIGHT);
      ++ink;
    }
  });
  Object.assign(canvas.dataset, { rows: lines.length, columns, ink });
  canvas.setAttribute('aria-label',
    `${name}, the mask: ${lines.length} rows of ${columns} columns, ${ink} of them ink`);
}

// The ink is the scheme's: a mask drawn in the light one is drawn again in the dark.
matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
  for (const [canvas, [text, name]] of drawn) showMask(canvas, text, name);
});
