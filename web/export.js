// The pictures as raster images: an SVG drawn on a canvas, saved as PNG.

/** The widest and tallest canvas drawn, in pixels: within what every browser draws. */
const MOST_SIDE = 8192;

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
