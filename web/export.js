// The pictures as raster images: an SVG drawn on a canvas, saved as PNG, or an animation's frames as a GIF.
import { encodeGif } from './gif.js';

/** The widest and tallest canvas drawn, in pixels: within what every browser draws. */
const MOST_SIDE = 8192;
/** The grey levels of a GIF's palette: enough for the font's smoothed edges. */
const GREYS = 16;

/**
 * The scale to draw an image `width` x `height` at: `wanted`, less where
 * a side would pass MOST_SIDE.
 * @param {number} width
 * @param {number} height
 * @param {number} wanted
 * @returns {number}
 */
function scaleFor(width, height, wanted) {
  return Math.min(wanted, MOST_SIDE / width, MOST_SIDE / height);
}

/**
 * `svg` drawn on a canvas at `wanted` times its size (less for a picture
 * too large for a canvas). As an image's source it runs no script and
 * loads nothing else.
 * @param {string} svg
 * @param {number} wanted
 * @returns {Promise<HTMLCanvasElement>}
 */
export async function drawPicture(svg, wanted) {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    // The size the SVG declares, in tenths of a pixel, where the image's is whole pixels.
    const root = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    const width = Number(root.getAttribute('width')) || image.naturalWidth;
    const height = Number(root.getAttribute('height')) || image.naturalHeight;
    const scale = scaleFor(width, height, wanted);
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.ceil(width * scale));
    canvas.height = Math.max(1, Math.ceil(height * scale));
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(image, 0, 0, canvas.width, canvas.height);
    return canvas;
  } finally {
    URL.revokeObjectURL(url);
  }
}

/**
 * A picture's SVG as a PNG, at twice its size: sharp on a screen of two
 * pixels a point, and its text still readable printed.
 * @param {string} svg
 * @returns {Promise<Blob>}
 */
export async function pictureToPng(svg) {
  const canvas = await drawPicture(svg, 2);
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the browser made no PNG'))), 'image/png');
  });
}

/**
 * The pixels of `canvas` as indices into GREYS greys, black to white.
 * @param {HTMLCanvasElement} canvas
 * @returns {Uint8Array}
 */
function greyIndices(canvas) {
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const out = new Uint8Array(canvas.width * canvas.height);
  for (let k = 0; k < out.length; ++k) {
    const grey = 0.299 * data[4 * k] + 0.587 * data[4 * k + 1] + 0.114 * data[4 * k + 2];
    out[k] = Math.round((grey * (GREYS - 1)) / 255);
  }
  return out;
}

/**
 * An animation's frames, each a picture's SVG, as one looping GIF that
 * shows each for 1 / `fps` seconds, as the page plays them: each frame at
 * its own size on a white canvas as large as the largest.
 * @param {string[]} svgs
 * @param {number} fps
 * @returns {Promise<Blob>}
 */
export async function animationToGif(svgs, fps) {
  const canvases = [];
  for (const svg of svgs) canvases.push(await drawPicture(svg, 1));
  const width = Math.max(...canvases.map((c) => c.width));
  const height = Math.max(...canvases.map((c) => c.height));
  const frames = canvases.map((drawn) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    context.drawImage(drawn, 0, 0);
    return greyIndices(canvas);
  });
  const palette = Array.from({ length: GREYS }, (_, k) => Array(3).fill(Math.round((255 * k) / (GREYS - 1))));
  // GIF delays are in hundredths of a second; browsers slow those under 2.
  const delay = Math.min(0xffff, Math.max(2, Math.round(100 / fps)));
  return new Blob([encodeGif({ width, height, palette, frames, delay })], { type: 'image/gif' });
}
