// SVG images drawn by the browser on a canvas, at two pixels a cell for the width asked, for the core to take as pixels.
import { MAX_IMAGE_PIXELS, MAX_IMAGE_SIDE } from './limits.js';

/** SVG files, which the core does not read and the browser draws. */
export const SVG_NAME = /\.svg$/i;

/**
 * Height over width of an SVG without a size of its own, from its viewBox;
 * 1 when it has none.
 * @param {string} text
 * @returns {number}
 */
function viewBoxRatio(text) {
  const box = new DOMParser().parseFromString(text, 'image/svg+xml')
    .documentElement.getAttribute('viewBox')?.trim().split(/[\s,]+/).map(Number);
  return box?.length === 4 && box[2] > 0 && box[3] > 0 ? box[3] / box[2] : 1;
}

/**
 * The size to draw an SVG at: two pixels a cell across `columns` (the core
 * reads no more than that of any image), its height as its shape asks,
 * both within the core's limits.
 * @param {number} columns
 * @param {number} ratio height over width
 * @returns {{width: number, height: number}}
 */
function svgSize(columns, ratio) {
  const width = 2 * columns;
  const height = Math.max(1, Math.round(width * ratio));
  const scale = Math.min(1, MAX_IMAGE_SIDE / width, MAX_IMAGE_SIDE / height,
    Math.sqrt(MAX_IMAGE_PIXELS / (width * height)));
  return { width: Math.max(1, Math.floor(width * scale)), height: Math.max(1, Math.floor(height * scale)) };
}

/**
 * The RGBA pixels of an SVG file drawn for a picture `columns` wide. As an
 * image element's source it runs no script and loads nothing else.
 * @param {Blob} file
 * @param {number} columns
 * @returns {Promise<{width:number, height:number, rgba:Uint8ClampedArray}>}
 *   rejected when the browser cannot draw it
 */
export async function drawSvg(file, columns) {
  const url = URL.createObjectURL(file);
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const ratio = image.naturalWidth > 0 && image.naturalHeight > 0
      ? image.naturalHeight / image.naturalWidth
      : viewBoxRatio(await file.text());
    const { width, height } = svgSize(columns, ratio);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0, width, height);
    return { width, height, rgba: context.getImageData(0, 0, width, height).data };
  } finally {
    URL.revokeObjectURL(url);
  }
}
