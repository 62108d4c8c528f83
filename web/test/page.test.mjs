// The page in headless Chromium: the same source as pictor make, a picture
// from PNG images, damaged ones refused as pictor refuses them, an
// animation playing, the Check tab's diagnostics, and no request elsewhere.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import axe from 'axe-core';
import { serve } from '../serve.mjs';
import { committed, pictor, pictorRun, root, webBuild, webPage } from './support.mjs';
import { damagedPngs } from './png_files.mjs';
import { readGif } from './gif_reader.mjs';

const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
let server;
let origin;
let browser;
let page;
let profile;
const requests = [];

before(async () => {
  const served = await serve(webPage);
  server = served.server;
  origin = new URL(served.url).origin;
  profile = mkdtempSync(path.join(tmpdir(), 'pictor-chromium-'));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1000 });
  // The page's requests, and those of its worker (through the worker's
  // own DevTools session).
  page.on('request', (request) => requests.push(request.url()));
  page.on('workercreated', (worker) => {
    worker.client.on('Network.requestWillBeSent', ({ request }) => requests.push(request.url));
    worker.client.send('Network.enable').catch(() => {});
  });
  await page.goto(served.url);
  await page.waitForFunction(() => document.getElementById('version').textContent !== '');
  await page.waitForSelector('body[data-state=ready]');
});

after(async () => {
  await browser?.close();
  if (server?.listening) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

/**
 * Chooses two files on the Make tab's file inputs, and waits until the page
 * has taken both (their names shown) and is done with them.
 * @param {string} first path from the repository's top, or an absolute one
 * @param {string} second
 */
async function choose(first, second) {
  for (const [which, file] of [['first', first], ['second', second]]) {
    // Emptied first, so that choosing the file it holds is a change too.
    await page.$eval(`#file-${which}`, (input) => { input.value = ''; });
    await page.$eval(`#name-${which}`, (p) => { p.textContent = ''; });
    await (await page.$(`#file-${which}`)).uploadFile(path.resolve(root, file));
    await page.waitForFunction((w, name) =>
      document.getElementById(`name-${w}`).textContent.startsWith(`${name}:`),
    {}, which, path.basename(file));
  }
  await page.waitForFunction(() => document.body.dataset.state !== 'working');
}

/**
 * What pictor make writes of `args` at the page's defaults (--fit, the
 * first of which the command line's examples all use), with the comment
 * the page gives its picture.cpp.
 * @param {...string} args
 * @returns {string}
 */
const pictorMake = (...args) => pictor(['make', '--fit', ...args, '--comment', 'picture.cpp']);

/** The source the page made: the first picture and its newline. */
async function madeSource() {
  return `${await page.$eval('#picture-first', (pre) => pre.textContent)}\n`;
}

test('the page opens with the sun and moon made, and says how', async () => {
  const dir = 'shapes/gallery/sun-moon';
  assert.equal(await madeSource(),
    pictorMake(`${dir}/sun.png`, `${dir}/moon.png`));
  assert.match(await page.$eval('#name-first', (p) => p.textContent), /^sun\.png: the example/);
  assert.equal(await page.$eval('#download', (b) => b.disabled), false);
  assert.match(await page.$eval('#how-to', (p) => p.textContent), /two masks/);
});

test('the page makes what pictor make makes of the committed masks', async () => {
  await choose('shapes/first.txt', 'shapes/second.txt');
  await page.waitForSelector('body[data-state=ready]');
  // The comment names the file the page would save, picture.cpp, as
  // pictor make -o picture.cpp does.
  assert.equal(await madeSource(), pictorMake('shapes/first.txt', 'shapes/second.txt'));
  // The figures as the command line says them, of the mask by name.
  const { err } = pictorRun(['make', '--fit', 'shapes/first.txt', 'shapes/second.txt',
    '--comment', 'picture.cpp']);
  const said = err.match(/^second picture: (.*)$/m)[1].replace(/against [^,]*,/, 'against the mask,');
  assert.equal(await page.$eval('#figures-second', (p) => p.textContent), said);
});

test('the page makes a picture from two PNG images', async () => {
  const dir = 'shapes/gallery/sun-moon';
  await choose(`${dir}/sun.png`, `${dir}/moon.png`);
  await page.waitForFunction(() => document.body.dataset.firstPictureMs !== undefined &&
    document.body.dataset.state === 'ready');
  const source = await madeSource();
  assert.match(await page.$eval('#status', (p) => p.textContent), /checked/);
  assert.equal(source,
    pictorMake(`${dir}/sun.png`, `${dir}/moon.png`));
  const ms = Number(await page.$eval('body', (b) => b.dataset.firstPictureMs));
  console.log(`# first picture on screen ${ms} ms after choosing the images`);
  // The README's screenshots (docs/page.png and docs/page-phone.png are
  // copies): the pictures in view, wide from the top of the page, and on a
  // phone where the page scrolls them once the masks are chosen.
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: path.join(webBuild, 'page.png') });
  await page.setViewport({ width: 390, height: 844 });
  await page.evaluate(() => window.scrollTo(0, 0));
  await choose(`${dir}/sun.png`, `${dir}/moon.png`);
  await page.screenshot({ path: path.join(webBuild, 'page-phone.png') });
  await page.setViewport({ width: 1280, height: 1000 });
  await page.evaluate(() => window.scrollTo(0, 0));
});

// The candidates come after the pictures, from a worker of their own, as
// pictor inks lists them; a press (from the keyboard) makes the pictures
// with that one, as pictor make with its options does.
test('under each image its candidate inks are listed, and pressing one makes with it', async () => {
  const dir = 'shapes/gallery/sun-moon';
  const pair = [`${dir}/sun.png`, `${dir}/moon.png`];
  await choose(...pair);
  assert.equal(await page.$eval('body', (b) => b.dataset.state), 'ready');
  assert.equal(await page.$eval('#inks-first', (box) => box.dataset.state), 'finding');
  assert.match(await page.$eval('#inks-state-first', (p) => p.textContent), /Finding/);
  await page.waitForFunction(() => ['first', 'second'].every((w) =>
    document.getElementById(`inks-${w}`).dataset.state === 'listed'), { timeout: 120000 });
  const listed = (which) => page.$$eval(`#inks-list-${which} button.ink`, (buttons) => buttons.map((b) => ({
    ink: b.dataset.ink, chosen: b.dataset.chosen === 'true', pressed: b.getAttribute('aria-pressed'),
    text: [...b.querySelectorAll('span')].map((span) => span.textContent).join('\n'),
    drawn: b.querySelector('canvas').width > 0,
  })));
  const cli = pictor(['inks', ...pair]);
  const sections = cli.split(/^(?=\S+\.png: )/m);
  for (const [k, which] of ['first', 'second'].entries()) {
    const buttons = await listed(which);
    const [, count] = sections[k].match(/^\S+: (\d+) candidate inks/);
    assert.equal(buttons.length, Number(count), which);
    assert.ok(buttons.every((b) => b.drawn), which);
    // Each make that holds, at the width the page says, pictor's choice
    // marked and in use while the ink is left to it.
    for (const [, number, star, width] of sections[k].matchAll(/^(\d+)([.*]) pictor make .* --width (\d+)/gm)) {
      const button = buttons[Number(number) - 1];
      assert.match(button.text, new RegExp(`holds at width ${width}$`, 'm'), `${which} ${number}`);
      assert.equal(button.chosen, star === '*', `${which} ${number}`);
    }
    assert.deepEqual(buttons.map((b) => b.pressed === 'true'), buttons.map((b) => b.chosen), which);
  }
  const before = await madeSource();
  const number = (await listed('first')).findIndex((b) => !b.chosen && /holds at/.test(b.text)) + 1;
  assert.ok(number > 0);
  await page.focus(`#inks-list-first button[data-number="${number}"]`);
  await page.keyboard.press('Enter');
  await page.waitForFunction((b) => document.body.dataset.state === 'ready' &&
    `${document.getElementById('picture-first').textContent}\n` !== b, {}, before);
  const [ink, second, threshold, edges, fill] = await page.evaluate(() => [
    ...['ink-first', 'ink-second', 'threshold'].map((id) => document.getElementById(id).value),
    ...['edges', 'fill'].map((id) => document.getElementById(id).checked)]);
  const chosen = (await listed('first'))[number - 1];
  assert.equal(ink, chosen.ink);
  assert.equal(second, '');
  assert.equal(chosen.pressed, 'true');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.number), String(number));
  assert.equal(await madeSource(), pictorMake(...pair, '--ink', `${ink},auto`,
    ...(threshold ? ['--threshold', threshold] : []), ...(edges ? ['--edges'] : []), ...(fill ? ['--fill'] : [])));
  await setInks('');
  await setControl('threshold', '');
  await setControl('edges', false);
  await setControl('fill', false);
  await page.waitForSelector('body[data-state=ready]');
});

// The PNG of each picture is its SVG drawn at twice its size: dark text on
// white, and the marks in their colours where they are asked for.
test('the pictures download as PNG images of their SVG, at twice its size', async () => {
  const dir = 'shapes/gallery/sun-moon';
  await choose(`${dir}/sun.png`, `${dir}/moon.png`);
  await page.waitForSelector('body[data-state=ready]');
  const names = (extension) => ['first', 'second'].map((which) => `picture-${which}.${extension}`);
  const svgs = await downloads('#download-image', names('svg'));
  // Shares of the pixels that are dark, white, and coloured (a mark's red or blue).
  const shares = ({ rgba }) => {
    const n = rgba.length / 4;
    let dark = 0;
    let white = 0;
    let coloured = 0;
    for (let k = 0; k < rgba.length; k += 4) {
      const [r, g, b] = rgba.subarray(k, k + 3);
      if (r + g + b < 200) ++dark;
      if (r + g + b > 750) ++white;
      if (Math.abs(r - b) > 40) ++coloured;
    }
    return { dark: dark / n, white: white / n, coloured: coloured / n };
  };
  for (const [k, png] of (await downloads('#download-png', names('png'))).entries()) {
    const image = await readPng(png);
    const [width, height] = svgSize(svgs[k].toString());
    assert.deepEqual([image.width, image.height], [Math.ceil(2 * width), Math.ceil(2 * height)], names('png')[k]);
    const { dark, white, coloured } = shares(image);
    assert.ok(dark > 0.01 && white > 0.5 && coloured === 0, `${names('png')[k]}: ${dark} ${white} ${coloured}`);
  }
  await setControl('marks', true);
  try {
    const [first] = await downloads('#download-png', names('png'));
    assert.ok(shares(await readPng(first)).coloured > 0.001);
  } finally {
    await setControl('marks', false);
  }
});

/**
 * A plus sign of bars 40 pixels wide on 240 x 240, as a 24-bit BMP, which
 * the browser decodes and pictor does not, and as a PGM of the same pixels,
 * which pictor reads.
 * @param {string} dir
 * @returns {[string, string]} the BMP's path and the PGM's
 */
function plusSign(dir) {
  const side = 240;
  const grey = Buffer.alloc(side * side, 255);
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      if ((x >= 100 && x < 140) || (y >= 100 && y < 140)) grey[y * side + x] = 0;
    }
  }
  // Rows bottom up, three bytes a pixel: 720 bytes, a row's multiple of 4.
  const row = side * 3;
  const header = Buffer.alloc(54);
  header.write('BM', 0);
  header.writeUInt32LE(54 + row * side, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(side, 18);
  header.writeInt32LE(side, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(24, 28);
  header.writeUInt32LE(row * side, 34);
  const pixels = Buffer.alloc(row * side);
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      const at = y * row + x * 3;
      pixels.fill(grey[(side - 1 - y) * side + x], at, at + 3);
    }
  }
  const [bmp, pgm] = ['plus.bmp', 'plus.pgm'].map((name) => path.join(dir, name));
  writeFileSync(bmp, Buffer.concat([header, pixels]));
  writeFileSync(pgm, Buffer.concat([Buffer.from(`P5\n${side} ${side}\n255\n`), grey]));
  return [bmp, pgm];
}

// Icons, a GIF and a BMP that pictor make refuses at its 80 columns: the
// page's defaults are those of the command line's examples, --fit, and make
// both pictures of each pair.
test('ordinary images that 80 columns refuses make pictures at the page\'s defaults', async () => {
  await page.click('#tab-make');
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-ordinary-'));
  const [bmp, pgm] = plusSign(dir);
  const gallery = 'shapes/gallery';
  const cases = [
    { what: 'two icons', files: [`${gallery}/keyboard-mouse/keyboard.png`, `${gallery}/keyboard-mouse/mouse.png`] },
    { what: 'play and pause', files: [`${gallery}/play-pause/play.png`, `${gallery}/play-pause/pause.png`] },
    { what: 'a GIF', files: ['tests/data/images/shape_palette.gif', 'tests/data/images/margins.png'] },
    // The page's BMP against pictor's make of the same pixels as a PGM.
    { what: 'a BMP', files: [bmp, `${gallery}/sun-moon/moon.png`], native: [pgm, `${gallery}/sun-moon/moon.png`] },
  ];
  try {
    for (const { what, files, native = files } of cases) {
      // Refused at 80 columns with the ink chosen: either refused, or made
      // with another candidate in its place.
      const at80 = pictorRun(['make', '--width', '80', ...native]);
      assert.ok(at80.status === 1 || /chosen first, does not/.test(at80.err), `${what}: refused at 80 columns`);
      await choose(...files);
      // Notes say what the make chose, such as the width; nothing else is listed.
      const [state, said, problems, second] = await page.evaluate(() => [document.body.dataset.state,
        document.getElementById('status').textContent,
        [...document.getElementById('problems').children].filter((item) => item.className !== 'note').length,
        document.getElementById('picture-second').textContent]);
      assert.equal(state, 'ready', `${what}: ${said}`);
      assert.equal(problems, 0, what);
      assert.equal(await madeSource(), pictorMake(...native), what);
      assert.ok(second.trim().length > 0, what);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

/**
 * What the Make tab shows beside the picture `which`: its image's size, and
 * its mask read back from the canvas, a line a row of cells, '#' where a
 * cell's middle is drawn; with their boxes in the viewport.
 * @param {'first'|'second'|'playing'} which
 */
function seenBeside(which) {
  return page.evaluate((w) => {
    const image = document.getElementById(`image-${w}`);
    const mask = document.getElementById(`mask-view-${w}`);
    const rows = Number(mask.dataset.rows);
    const columns = Number(mask.dataset.columns);
    const [cellWidth, cellHeight] = [mask.width / columns, mask.height / rows];
    const { data } = mask.getContext('2d').getImageData(0, 0, mask.width, mask.height);
    const lines = [];
    for (let row = 0; row < rows; ++row) {
      let line = '';
      for (let column = 0; column < columns; ++column) {
        const x = Math.floor((column + 0.5) * cellWidth);
        const y = Math.floor((row + 0.5) * cellHeight);
        line += data[(y * mask.width + x) * 4 + 3] > 0 ? '#' : ' ';
      }
      lines.push(line.trimEnd());
    }
    const box = (element) => {
      const { top, bottom, left, right } = element.getBoundingClientRect();
      return { top, bottom, left, right };
    };
    return { image: image.hidden ? null : [image.width, image.height], imageBox: box(image),
      maskBox: box(mask), mask: lines.map((line) => `${line}\n`).join(''), label: mask.getAttribute('aria-label'),
      pictureBox: box(document.getElementById(`picture-${w}`)) };
  }, which);
}

/**
 * A mask's rows from its figure's first to its last, as make takes it:
 * without the blank rows above and below.
 * @param {string} mask
 * @returns {string}
 */
const figureRows = (mask) => mask.replace(/^\n+/, '').replace(/\n+$/, '\n');

/**
 * The rows and ink cells of the mask that a picture's figures name.
 * @param {'first'|'second'|'playing'} which
 * @returns {Promise<[number, number]>}
 */
async function maskFigures(which) {
  const figures = await page.$eval(`#figures-${which}`, (p) => p.textContent);
  const [, rows, ink] = figures.match(/^\d+ lines of its mask's (\d+),.* of its (\d+) ink cells/);
  return [Number(rows), Number(ink)];
}

// Beside each picture, the image the page read and the mask the core made
// of it at the width the fit chose: the cells that pictor mask writes at
// that width, as many rows and ink cells as the figures say. A text mask
// has no image beside it: its mask is its text, sized as the fit sized it.
test('each picture is shown beside its image and the mask it was made for', async () => {
  await page.click('#tab-make');
  await page.setViewport({ width: 1280, height: 800 });
  const dir = 'shapes/gallery/keyboard-mouse';
  const files = [`${dir}/keyboard.png`, `${dir}/mouse.png`];
  try {
    await choose(...files);
    const { err } = pictorRun(['make', '--fit', ...files, '--comment', 'picture.cpp']);
    const widths = err.match(/fitted to (\d+) and (\d+) columns/).slice(1);
    for (const [k, which] of ['first', 'second'].entries()) {
      const seen = await seenBeside(which);
      const [rows, ink] = await maskFigures(which);
      assert.deepEqual(seen.image, [256, 256], which);
      assert.equal(seen.mask, figureRows(pictor(['mask', files[k], '--width', widths[k]])), which);
      assert.equal(seen.mask.split('\n').length - 1, rows, which);
      assert.equal(seen.mask.split('#').length - 1, ink, which);
      assert.match(seen.label, new RegExp(`^${path.basename(files[k])}, the mask: ${rows} rows`));
      // All three on the first screen, the image and mask left of the picture.
      for (const box of [seen.imageBox, seen.maskBox, seen.pictureBox]) {
        assert.ok(box.top >= 0 && box.bottom <= 800 && box.right <= 1280, `${which}: ${JSON.stringify(seen)}`);
      }
      assert.ok(seen.maskBox.right <= seen.pictureBox.left, which);
    }
    await choose('shapes/first.txt', 'shapes/second.txt');
    const text = await seenBeside('first');
    const [width] = pictorRun(['make', '--fit', 'shapes/first.txt', 'shapes/second.txt']).err
      .match(/fitted to (\d+) and/).slice(1);
    assert.equal(text.image, null);
    assert.equal(text.mask, figureRows(pictor(['mask', 'shapes/first.txt', '--width', width])));
  } finally {
    await page.setViewport({ width: 1280, height: 1000 });
  }
});

// An SVG, which the command line refuses, is drawn by the browser at two
// pixels a cell for the widest fit: a circle left and a square right, the
// circle taller, so its mask's first row is the circle's alone and its
// middle rows hold both apart. Without its own size, its viewBox's shape.
test('an SVG image makes a picture at the page\'s defaults, drawn at two pixels a cell', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-svg-'));
  const shapes = '<circle cx="50" cy="50" r="40"/><rect x="120" y="20" width="60" height="60"/>';
  const cases = [
    { name: 'sized.svg', size: 'width="200" height="100"', image: [240, 120] },
    { name: 'boxed.svg', size: 'viewBox="0 0 200 120"', image: [240, 144] },
  ];
  try {
    for (const { name, size, image } of cases) {
      const file = path.join(dir, name);
      writeFileSync(file, `<svg xmlns="http://www.w3.org/2000/svg" ${size}>${shapes}</svg>`);
      await choose(file, 'shapes/gallery/sun-moon/moon.png');
      const said = await page.$eval('#status', (p) => p.textContent);
      assert.equal(await page.$eval('body', (b) => b.dataset.state), 'ready', `${name}: ${said}`);
      assert.ok((await page.$eval('#name-first', (p) => p.textContent)).endsWith(
        `: an SVG drawn at ${image.join(' x ')} pixels, for up to 120 columns`), name);
      const seen = await seenBeside('first');
      assert.deepEqual(seen.image, image, name);
      const rows = seen.mask.split('\n').slice(0, -1);
      const columns = Math.max(...rows.map((row) => row.length));
      assert.ok(rows.length > 4, `${name}: ${seen.mask}`);
      // The circle's top in the left two fifths; the middle row two runs of ink.
      assert.ok(rows[0].trimEnd().length <= columns * 0.4, `${name}: ${rows[0]}`);
      assert.deepEqual(rows[rows.length >> 1].trim().split(/ +/).length, 2, `${name}: ${seen.mask}`);
    }
    // One that is no SVG is refused in words, nothing made of it.
    const broken = path.join(dir, 'broken.svg');
    writeFileSync(broken, '<svg xmlns="http://www.w3.org/2000/svg"><circle');
    await choose(broken, 'shapes/gallery/sun-moon/moon.png');
    assert.equal(await page.$eval('#name-first', (p) => p.textContent), 'broken.svg: an SVG that this browser cannot draw');
    assert.ok(await nothingMade());
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

/**
 * Sets a control of the Make tab as a user would, and waits for the pictures.
 * @param {string} id
 * @param {string|boolean} value
 */
async function setControl(id, value) {
  await page.$eval(`#${id}`, (control, v) => {
    if (typeof v === 'boolean') control.checked = v;
    else control.value = v;
    control.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

/**
 * Sets the ink of both images, as --ink with one ink.
 * @param {string} value
 */
async function setInks(value) {
  for (const id of ['ink-first', 'ink-second']) await setControl(id, value);
}

// An image with blank margins above and beside its figure: the page counts
// what pictor make counts, and marks what pictor render --mask marks, cell
// for cell, at the width that make fitted the image to.
test('the page marks exactly the cells it counts, for an image with margins', async () => {
  const image = 'tests/data/images/margins.png';
  const other = 'shapes/gallery/sun-moon/moon.png';
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-margins-'));
  const source = path.join(dir, 'picture.cpp');
  const made = pictorRun(['make', '--fit', '--width', '120', image, other, '-o', source]);
  assert.equal(made.status, 0, made.err);
  const [, width] = made.err.match(/fitted to (\d+) and \d+ columns/);
  const [, counted] = made.err.match(/first picture: [^;]*; against [^,]*, (\d+ cells differ: [^;\n]*)/);
  await setControl('width', '120');
  await choose(image, other);
  await page.waitForFunction((want) => document.body.dataset.state === 'ready' &&
    `${document.getElementById('picture-first').textContent}\n` === want,
  {}, readFileSync(source, 'utf8'));
  const figures = await page.$eval('#figures-first', (p) => p.textContent);
  assert.ok(figures.endsWith(`; against the mask, ${counted}`), figures);
  await setControl('marks', true);
  const marked = await page.$eval('#picture-first', (pre) => pre.textContent);
  const rendered = pictorRun(['render', source, '--mask', image, '--width', width]);
  assert.ok(rendered.err.startsWith(`against ${image}, ${counted}; `), rendered.err);
  assert.equal(marked, rendered.out);
  await setControl('marks', false);
  await setControl('width', '');
  rmSync(dir, { recursive: true, force: true });
});

/**
 * Chooses files as the frames after the first two, and waits until the page
 * has taken them and is done.
 * @param {string[]} files paths from the repository's top
 */
async function chooseMore(files) {
  await page.$eval('#file-more', (input) => { input.value = ''; });
  await page.$eval('#name-more', (p) => { p.textContent = ''; });
  await (await page.$('#file-more')).uploadFile(...files.map((file) => path.resolve(root, file)));
  await page.waitForFunction((n) => document.getElementById('name-more').textContent
    .startsWith(`${n} more frame`), {}, files.length);
  await page.waitForFunction(() => document.body.dataset.state !== 'working');
}

/**
 * What the page saves when `button` is pressed: the files `names`, their bytes.
 * @param {string} button a selector
 * @param {string[]} names
 * @returns {Promise<Buffer[]>}
 */
async function downloads(button, names) {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-download-'));
  const session = await page.createCDPSession();
  try {
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    await page.click(button);
    // Chromium writes NAME.crdownload and renames it when done, though the
    // name may stand, empty, a moment before: done is each file there with
    // bytes in it and no partial download beside them.
    const files = names.map((name) => path.join(dir, name));
    const done = () => files.every((file) => existsSync(file) && statSync(file).size > 0) &&
      !readdirSync(dir).some((entry) => entry.endsWith('.crdownload'));
    for (let k = 0; k < 200 && !done(); ++k) await new Promise((r) => setTimeout(r, 50));
    return files.map((file) => readFileSync(file));
  } finally {
    await session.send('Browser.setDownloadBehavior', { behavior: 'default' });
    await session.detach();
    rmSync(dir, { recursive: true, force: true });
  }
}

/**
 * What the page saves when `button` is pressed: the file `name`'s contents.
 * @param {string} button a selector
 * @param {string} name
 * @returns {Promise<string>}
 */
async function download(button, name) {
  const [bytes] = await downloads(button, [name]);
  return bytes.toString('utf8');
}

/**
 * The size a PNG's header gives, after checking its signature; the
 * page's PNG reader decodes it, to the last chunk's check.
 * @param {Buffer} png
 * @returns {Promise<{width: number, height: number, rgba: Uint8Array}>}
 */
async function readPng(png) {
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.equal(png.toString('latin1', 12, 16), 'IHDR');
  const { decodePng } = await import(pathToFileURL(path.join(webPage, 'png.js')).href);
  const image = await decodePng(new Uint8Array(png), 'download.png');
  assert.deepEqual([image.width, image.height], [png.readUInt32BE(16), png.readUInt32BE(20)]);
  return image;
}

/**
 * The size an SVG of the core's declares.
 * @param {string} svg
 * @returns {[number, number]}
 */
const svgSize = (svg) => svg.match(/<svg [^>]*width="([\d.]+)" height="([\d.]+)"/).slice(1).map(Number);

/** The frame the player shows, from 0, its text, and what it says it is. */
const shownFrame = () => page.$eval('#player', (player) =>
  [Number(player.dataset.frame), document.getElementById('picture-playing').textContent,
    document.getElementById('frame-shown').textContent]);

test('the page makes an animation of three images, plays it, and saves its source and SVG', async () => {
  // Tux's outline is half-transparent: the page reads PNG files as pictor
  // does, where a canvas would hand over its colour rounded and the masks
  // would differ from the command line's.
  const walk = [0, 1, 2].map((k) => `shapes/gallery/tux-walk/walk-${k}.png`);
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-walk-'));
  try {
    await animateWalk(walk, dir);
  } finally {
    await setControl('fps', '');
    await page.$eval('#by', (by) => { by.value = ''; });
    rmSync(dir, { recursive: true, force: true });
  }
});

/**
 * The steps of the test above: the walk made, played, saved, and made a pair again.
 * @param {string[]} walk the three images
 * @param {string} dir a folder for the source
 */
async function animateWalk(walk, dir) {
  await page.select('#by', 'step');
  await choose(walk[0], walk[1]);
  await chooseMore([walk[2]]);
  await page.waitForFunction(() => document.body.dataset.state === 'ready' &&
    !document.getElementById('player').hidden);
  const source = pictor(['make', '--fit', '--by', 'step', ...walk, '--comment', 'picture.cpp']);
  assert.equal(await madeSource(), source);
  assert.equal(await page.$eval('#second-figure', (f) => f.hidden), true);
  const file = path.join(dir, 'picture.cpp');
  writeFileSync(file, source);
  const frames = [1, 2, 3].map((k) => pictor(['render', file, '--frame', String(k)]).replace(/\n$/, ''));
  assert.equal(new Set(frames).size, 3);

  // Playing: the shown frame moves on by itself, each the frame it says.
  const [start] = await shownFrame();
  await page.waitForFunction((from) => Number(document.getElementById('player').dataset.frame) !== from,
    { timeout: 5000 }, start);
  for (let k = 0; k < 4; ++k) {
    const [frame, text, said] = await shownFrame();
    assert.equal(text, frames[frame], `frame ${frame}`);
    assert.equal(said, `frame ${frame + 1} of 3`);
    // Its image and mask beside it, of the same frame.
    const { label } = await seenBeside('playing');
    assert.ok(label.startsWith(`walk-${frame}.png, the mask: `), label);
    await new Promise((r) => setTimeout(r, 120));
  }
  // Paused, it stands still for several of its frames' times; played, it moves on.
  await page.click('#pause');
  assert.equal(await page.$eval('#pause', (b) => b.textContent), 'Play');
  const [still] = await shownFrame();
  await new Promise((r) => setTimeout(r, 900));
  assert.equal((await shownFrame())[0], still);
  await page.click('#pause');
  await page.waitForFunction((from) => Number(document.getElementById('player').dataset.frame) !== from,
    { timeout: 5000 }, still);

  assert.equal(await download('#download', 'picture.cpp'), source);
  assert.match(await page.$eval('#download-image', (b) => b.textContent), /animation/);
  assert.equal(await download('#download-image', 'picture.svg'),
    pictor(['render', file, '--format', 'svg']));
  // The GIF: a frame an image, in order, each at its own SVG's size on a
  // canvas as large as the largest, shown for as long as the player shows it.
  const sizes = [1, 2, 3].map((k) => svgSize(pictor(['render', file, '--frame', String(k), '--format', 'svg'])));
  const gifOf = async (fps) => {
    const gif = readGif(...await downloads('#download-gif', ['picture.gif']));
    assert.equal(gif.frames.length, 3);
    assert.deepEqual([gif.width, gif.height, gif.loop], [0, 1].map((d) => Math.ceil(Math.max(...sizes.map((s) => s[d]))))
      .concat(0));
    assert.deepEqual(gif.frames.map((f) => f.delay), Array(3).fill(100 / fps));
    // Dark text on white, a different picture each frame.
    for (const { indices } of gif.frames) {
      const dark = indices.filter((k) => k < 8).length / indices.length;
      assert.ok(dark > 0.01 && dark < 0.5, `${dark}`);
    }
    assert.equal(new Set(gif.frames.map((f) => f.indices.join(''))).size, 3);
  };
  await gifOf(4);
  // At another rate: the same pictures, an SVG that plays at it.
  await setControl('fps', '10');
  await page.waitForFunction(() => document.body.dataset.state === 'ready' &&
    document.getElementById('player').dataset.fps === '10');
  assert.equal(await download('#download-image', 'picture.svg'),
    pictor(['render', file, '--format', 'svg', '--fps', '10']));
  await gifOf(10);
  await setControl('fps', '0');
  await page.waitForSelector('body[data-state=refused]');
  assert.equal(await page.$eval('.field-error[data-key="fps"]', (n) => n.textContent),
    pictorRun(['render', file, '--format', 'svg', '--fps', '0']).err
      .match(/error: (.*)/)[1].replace(/ \[usage\]$/, '').replaceAll('--', ''));

  // No more frames: two by step are still an animation, each printing the
  // other; by digit, a pair again, as before. (The command line's choice of
  // ink for walk-1.png alone reads its half-transparent pixels, which the
  // browser's canvas hands over changed; the API test compares the two by
  // step with text masks.)
  await setControl('fps', '');
  await page.click('#clear-more');
  await page.waitForFunction(() => document.body.dataset.state === 'ready' &&
    / of 2$/.test(document.getElementById('frame-shown').textContent));
  await page.select('#by', '');
  await page.waitForFunction(() => document.body.dataset.state === 'ready' &&
    document.getElementById('player').hidden);
  assert.match(await page.$eval('#download-image', (b) => b.textContent), /images/);
  assert.equal(await page.$eval('#download-gif', (b) => b.hidden), true);
}

// Chromium decodes the frames itself (ImageDecoder), each composed as the
// GIF's disposal says, or the WebP's blending, as pictor's own readers
// compose them.
test('an animated GIF or WebP makes the animation that pictor make makes of it', async () => {
  const cases = [
    { gif: 'tests/data/images/anim_dispose_none.gif', frames: '', args: [] },
    { gif: 'tests/data/images/anim_dispose_previous.gif', frames: '', args: [] },
    { gif: 'tests/data/images/anim_dispose_none.gif', frames: '3,1', args: ['--frames', '3,1'] },
    { gif: 'tests/data/images/anim_lossless.webp', frames: '', args: [] },
  ];
  for (const { gif, frames, args } of cases) {
    await setControl('frames', frames);
    await page.$eval('#file-first', (input) => { input.value = ''; });
    await page.$eval('#name-more', (p) => { p.textContent = ''; });
    await (await page.$('#file-first')).uploadFile(path.resolve(root, gif));
    const name = path.basename(gif);
    await page.waitForFunction((n) => document.getElementById('name-more').textContent.startsWith(`${n}: `),
      {}, name);
    await page.waitForFunction(() => document.body.dataset.state === 'ready');
    const what = `${name} ${frames}`;
    assert.equal(await madeSource(), pictorMake(...args, gif), what);
    const count = frames ? frames.split(',').length : 3;
    assert.equal(await page.$eval('#player', (p) => p.hidden), count === 2, what);
    assert.match(await page.$eval('#name-first', (p) => p.textContent),
      new RegExp(`^${name}#${frames ? frames[0] : 1}: frame 1 of the ${count}`), what);
  }
  // A frame the image lacks: the core's refusal, in its words.
  await setControl('frames', '1,7');
  await page.waitForFunction(() => /past the last/.test(document.getElementById('name-first').textContent));
  assert.ok(await nothingMade());
  await setControl('frames', '');
  // Two still images in the animation's place are a pair: its third frame
  // goes with it.
  const dir = 'shapes/gallery/sun-moon';
  await choose(`${dir}/sun.png`, `${dir}/moon.png`);
  await page.waitForFunction(() => document.body.dataset.state === 'ready');
  assert.equal(await page.$eval('#names-more', (list) => list.children.length), 0);
  assert.equal(await madeSource(), pictorMake(`${dir}/sun.png`, `${dir}/moon.png`));
});

// A browser without ImageDecoder hands over an animated image's first
// frame alone: the page says so, and where all of them can be had.
test('without ImageDecoder an animated GIF is its first frame, and the page says so', async () => {
  const other = await browser.newPage();
  await other.evaluateOnNewDocument(() => { delete globalThis.ImageDecoder; });
  await other.goto(`${origin}/`);
  await other.waitForSelector('body[data-state=ready]');
  await (await other.$('#file-first')).uploadFile(path.resolve(root, 'tests/data/images/anim_dispose_none.gif'));
  await other.waitForFunction(() => /^anim_dispose_none\.gif: /.test(document.getElementById('name-first').textContent));
  await other.waitForFunction(() => document.body.dataset.state !== 'working');
  assert.match(await other.$eval('#name-first', (p) => p.textContent), /first frame: .*command line/);
  assert.equal(await other.$eval('#player', (p) => p.hidden), true);
  await other.close();
});

// Motion kept down when asked: the animation waits for Play.
test('with reduced motion the animation does not play until asked', async () => {
  const other = await browser.newPage();
  await other.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await other.goto(`${origin}/`);
  await other.waitForSelector('body[data-state=ready]');
  // Three frames: the example's and the sun again.
  const input = await other.$('#file-more');
  await input.uploadFile(path.resolve(root, 'shapes/gallery/sun-moon/sun.png'));
  await other.waitForFunction(() => document.body.dataset.state === 'ready' &&
    !document.getElementById('player').hidden);
  assert.equal(await other.$eval('#pause', (b) => b.textContent), 'Play');
  const frame = () => other.$eval('#player', (p) => p.dataset.frame);
  const still = await frame();
  await new Promise((r) => setTimeout(r, 900));
  assert.equal(await frame(), still);
  await other.click('#pause');
  await other.waitForFunction((from) => document.getElementById('player').dataset.frame !== from,
    { timeout: 5000 }, still);
  await other.close();
});

test('the Check tab places a fault at its line and column', async () => {
  await page.click('#tab-check');
  const faulty = committed('portrait.cpp').replace('C(typedef', 'C(typdef');
  await page.$eval('#check-text', (area, text) => {
    area.value = text;
    area.dispatchEvent(new Event('input', { bubbles: true }));
  }, faulty);
  await page.waitForSelector('body[data-checked=faulty]');
  const first = await page.$eval('#check-diagnostics li',
    (li) => [li.dataset.line, li.dataset.column, li.dataset.rule, li.textContent]);
  assert.deepEqual(first.slice(0, 3), ['6', '22', 'program']);
  assert.match(first[3], /typdef/);
  const mark = await page.$eval('#check-view mark[data-line="6"][data-column="22"]',
    (m) => m.textContent);
  assert.equal(mark, 't');
  await page.click('#check-diagnostics li button');
  const caret = await page.$eval('#check-text', (area) => area.selectionStart);
  const lines = faulty.split('\n');
  assert.equal(caret, lines.slice(0, 5).join('\n').length + 1 + 21);
});

/** True when the page shows no picture and offers nothing to save. */
async function nothingMade() {
  return page.evaluate(() => document.getElementById('picture-first').textContent === '' &&
    document.getElementById('picture-second').textContent === '' &&
    ['download', 'download-image', 'download-png', 'copy'].every((id) => document.getElementById(id).disabled));
}

test('a refusal that a wider size mends offers the fix, and pressing it makes the pictures', async () => {
  await page.click('#tab-make');
  const dir = 'shapes/gallery/sun-moon';
  await choose(`${dir}/sun.png`, `${dir}/moon.png`);
  await setControl('width', '20');
  await page.waitForSelector('body[data-state=refused]');
  const refused = pictorRun(['make', '--fit', '--width', '20', `${dir}/sun.png`, `${dir}/moon.png`,
    '--comment', 'picture.cpp']);
  const [, wider] = refused.err.match(/--width (\d+) works/);
  assert.equal(await page.$eval('#fixes button', (b) => b.textContent), `Use width ${wider}`);
  assert.ok(await nothingMade());
  await page.click('#fixes button');
  await page.waitForSelector('body[data-state=ready]');
  assert.equal(await page.$eval('#width', (w) => w.value), wider);
  assert.equal(await page.$eval('#fixes', (p) => p.children.length), 0);
  assert.equal(await madeSource(), pictorMake('--width', wider, `${dir}/sun.png`, `${dir}/moon.png`));
  await setControl('width', '');
});

// Thin rings that no width holds as drawn: the core suggests fit, fill and
// a width together, and the one button sets all three.
test('a refusal that filling mends offers to fill the drawing, and pressing it makes the pictures', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-rings-'));
  const ring = (name, inner, outer) => {
    const pixels = Buffer.alloc(300 * 300, 255);
    for (let y = 0; y < 300; ++y) {
      for (let x = 0; x < 300; ++x) {
        const d2 = (x - 150) ** 2 + (y - 150) ** 2;
        if (d2 >= inner * inner && d2 <= outer * outer) pixels[y * 300 + x] = 0;
      }
    }
    writeFileSync(path.join(dir, name), Buffer.concat([Buffer.from('P5\n300 300\n255\n'), pixels]));
    return path.join(dir, name);
  };
  const rings = [ring('ring1.pgm', 98, 101), ring('ring2.pgm', 60, 63)];
  // With the ink left to it, the core fills the thin rings itself.
  await choose(...rings);
  assert.equal(await page.$eval('body', (b) => b.dataset.state), 'ready');
  assert.equal(await madeSource(), pictorMake(...rings));
  // Dark ink named, they are refused, and the refusal offers to fill them.
  await setInks('dark');
  await page.waitForSelector('body[data-state=refused]');
  const refused = pictorRun(['make', '--fit', '--ink', 'dark', ...rings, '--comment',
    'picture.cpp']);
  const [, wider] = refused.err.match(/--fit --ink dark --fill --width (\d+) works/);
  const label = await page.$eval('#fixes button', (b) => b.textContent);
  assert.match(label, /fill the drawing/i, label);
  // The ink is set already: the button names only what it changes.
  assert.doesNotMatch(label, /ink/i, label);
  assert.match(label, new RegExp(`width ${wider}\\b`));
  await page.click('#fixes button');
  await page.waitForSelector('body[data-state=ready]');
  assert.deepEqual(await page.evaluate(() => ['fit', 'fill', 'width'].map((id) => {
    const control = document.getElementById(id);
    return control.type === 'checkbox' ? control.checked : control.value;
  })), [true, true, wider]);
  assert.equal(await madeSource(), pictor(['make', '--fit', '--ink', 'dark', '--fill', '--width',
    wider, ...rings, '--comment', 'picture.cpp']));
  await setInks('');
  await setControl('fill', false);
  await setControl('width', '');
  rmSync(dir, { recursive: true, force: true });
});

// What the core says comes as it says it: under a refusal, the notes of
// the inks chosen as notes and the refusal as an error; after an
// animation with frames alike, its warnings as warnings, under a status
// that says the make once and names no file. Each in its own colour.
test('notes, warnings and errors are listed as what they are', async () => {
  await page.click('#tab-make');
  const listed = () => page.$$eval('#problems li', (items) => items.map((item) =>
    [item.className, item.textContent, getComputedStyle(item).color]));
  const dir = 'shapes/gallery/keyboard-mouse';
  // At 60 columns no candidate ink holds them.
  await setControl('fit', false);
  await setControl('width', '60');
  try {
    await choose(`${dir}/keyboard.png`, `${dir}/mouse.png`);
    assert.equal(await page.$eval('body', (b) => b.dataset.state), 'refused');
    const refused = pictorRun(['make', '--width', '60', `${dir}/keyboard.png`, `${dir}/mouse.png`]).err;
    const said = [...refused.matchAll(/: (error|warning|note): (first|second|the first)\b/gm)]
      .map(([, severity, start]) => [severity, start]);
    assert.deepEqual(said.map(([severity]) => severity), ['note', 'note', 'error']);
    const shown = await listed();
    assert.deepEqual(shown.map(([severity]) => severity), said.map(([severity]) => severity));
    // Each message in the page's words (options by their keys, not their
    // flags), after what it is.
    shown.forEach(([severity, text], k) => assert.ok(text.startsWith(`${severity}: ${said[k][1]}`), text));
    assert.notEqual(shown[0][2], shown[2][2], 'a note and an error in one colour');
    // The refusal said once: the status counts what the list says.
    const status = await page.$eval('#status', (p) => p.textContent);
    assert.equal(status, 'Refused, with an error and 2 notes:');
    const message = shown[2][1].replace(/^error: /, '').replace(/ \[\w+\]$/, '');
    assert.equal(await page.$eval('#make', (tab, m) => tab.innerText.split(m).length - 1, message), 1, message);
  } finally {
    await setControl('fit', true);
    await setControl('width', '');
  }
  const [first, second] = ['shapes/first.txt', 'shapes/second.txt'];
  await choose(first, second);
  await chooseMore([first, second]);
  await page.waitForFunction(() => document.body.dataset.state === 'ready' &&
    !document.getElementById('player').hidden);
  const warnings = [...pictorRun(['make', '--fit', first, second, first, second, '--comment', 'picture.cpp'])
    .err.matchAll(/: warning: (.*)$/gm)].map(([, message]) => `warning: ${message} [make]`);
  assert.equal(warnings.length, 2);
  // After the note of the width that the fit took.
  const made = await listed();
  assert.match(made[0][1], /^note: fit: \d+ columns, the least that holds the program \[make\]$/);
  assert.deepEqual(made.slice(1).map(([, text]) => text), warnings);
  const status = await page.$eval('#status', (p) => p.textContent);
  assert.match(status, /^Made: \d+ characters, checked, with 2 warnings and a note:$/);
  await page.click('#clear-more');
  await page.waitForFunction(() => document.body.dataset.state === 'ready' &&
    document.getElementById('player').hidden);
  assert.deepEqual((await listed()).filter(([severity]) => severity !== 'note'), []);
});

test('a usage error shows beside its control, and goes with it', async () => {
  await choose('shapes/first.txt', 'shapes/second.txt');
  await setControl('width', '0');
  await page.waitForSelector('body[data-state=refused]');
  const beside = await page.$eval('#width', (w) =>
    w.closest('.option').querySelector('.field-error')?.textContent ?? null);
  const refused = pictorRun(['make', '--width', '0', 'shapes/first.txt', 'shapes/second.txt']);
  assert.ok(beside && refused.err.includes(beside.replace(/^width/, '--width')),
    `${beside} / ${refused.err}`);
  assert.equal(await page.$eval('#width', (w) => w.getAttribute('aria-invalid')), 'true');
  await setControl('width', '');
  await page.waitForSelector('body[data-state=ready]');
  assert.equal(await page.$$eval('.field-error', (notes) => notes.length), 0);
  assert.equal(await page.$eval('#width', (w) => w.hasAttribute('aria-invalid')), false);
});

test('a mask lost, undecodable or not text leaves no picture to download', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-bad-'));
  const broken = path.join(dir, 'broken.png');
  writeFileSync(broken, 'not a PNG at all');
  const binary = path.join(dir, 'binary.txt');
  writeFileSync(binary, Buffer.from([0x89, 0x50, 0x00, 0xff, 0xfe, 0x41, 0x0a, 0x00]));
  const sun = 'shapes/gallery/sun-moon/sun.png';
  const moon = 'shapes/gallery/sun-moon/moon.png';

  await choose(sun, moon);
  assert.equal(await page.$eval('body', (b) => b.dataset.state), 'ready');
  await choose(broken, moon);
  assert.match(await page.$eval('#name-first', (p) => p.textContent), /cannot decode/);
  assert.ok(await nothingMade());

  await choose(sun, moon);
  await choose(sun, binary);
  assert.match(await page.$eval('#name-second', (p) => p.textContent), /not a text mask/);
  assert.equal(await page.$eval('#text-second', (t) => t.value), '');
  assert.ok(await nothingMade());

  // The file input emptied, as when a choice is cancelled.
  await choose(sun, moon);
  await page.$eval('#file-first', (input) => {
    input.value = '';
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  assert.ok(await nothingMade());

  // A text mask typed away.
  await choose('shapes/first.txt', 'shapes/second.txt');
  assert.equal(await nothingMade(), false);
  await page.$eval('#text-second', (area) => {
    area.value = '';
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.waitForSelector('body[data-state=idle]');
  assert.ok(await nothingMade());
  rmSync(dir, { recursive: true, force: true });
});

/**
 * The browser's renderers, each with the most memory it has held (its
 * peak resident set, in KiB, from /proc).
 * @returns {Promise<Map<number, number>>}
 */
async function rendererPeaks() {
  const session = await browser.target().createCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  const peaks = new Map();
  for (const { id } of processInfo.filter((p) => p.type === 'renderer')) {
    const status = readFileSync(`/proc/${id}/status`, 'utf8');
    peaks.set(id, Number(/VmHWM:\s*(\d+)/.exec(status)[1]));
  }
  return peaks;
}

// The page's own PNG reader refuses each damaged file as pictor mask does,
// in its words, and hands it to no other decoder: the browser's takes a bad
// Adler-32, and would decode a header past the limits. A bomb (64 x 64
// pixels whose data inflates to 1 GiB, which pictor takes, after seconds)
// is read as far as its rows, in a page of its own whose memory is measured.
test('the page refuses the PNG files that pictor mask refuses, and hands none to the browser', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-png-'));
  const moon = 'shapes/gallery/sun-moon/moon.png';
  const cases = damagedPngs();
  for (const { name, bytes } of cases) writeFileSync(path.join(dir, name), bytes);
  await page.evaluate(() => {
    window.bitmapsDecoded = 0;
    const decode = window.createImageBitmap;
    window.createImageBitmap = (...args) => (++window.bitmapsDecoded, decode(...args));
  });
  for (const { name, what } of cases.filter((c) => c.name !== 'bomb.png')) {
    const file = path.join(dir, name);
    const native = pictorRun(['mask', file]);
    const message = / error: (.*) \[image\]$/m.exec(native.err)?.[1];
    assert.ok(native.status === 1 && message, `${what}: ${native.err}`);
    await choose(moon, file);
    assert.equal(await page.$eval('#name-second', (p) => p.textContent), `${name}: ${message}`, what);
    assert.deepEqual(await page.$$eval('#problems li', (items) => items.map((i) => i.textContent)),
      [`error: ${message} [image]`], what);
    assert.ok(await nothingMade(), what);
  }
  assert.equal(await page.evaluate(() => window.bitmapsDecoded), 0);
  await page.evaluate(() => { delete window.bitmapsDecoded; });

  const old = await rendererPeaks();
  const context = await browser.createBrowserContext();
  const other = await context.newPage();
  await other.goto(`${origin}/`);
  await other.waitForSelector('body[data-state=ready]');
  const before = await rendererPeaks();
  const started = performance.now();
  await (await other.$('#file-first')).uploadFile(path.join(dir, 'bomb.png'));
  await other.waitForFunction(() => /^bomb\.png: /.test(document.getElementById('name-first').textContent));
  const ms = performance.now() - started;
  // The new context's renderers: how far their peaks rose.
  const after = await rendererPeaks();
  const grown = Math.max(0, ...[...after].filter(([id]) => !old.has(id))
    .map(([id, peak]) => peak - (before.get(id) ?? 0))) / 1024;
  console.log(`# a 1 GiB bomb read by the page in ${ms.toFixed(0)} ms, its peak memory ${grown.toFixed(0)} MiB more`);
  assert.equal(await other.$eval('#name-first', (p) => p.textContent), 'bomb.png: 64 x 64 pixels');
  assert.ok(ms < 1500, `${ms} ms`);
  assert.ok(grown < 128, `${grown} MiB`);
  await other.waitForFunction(() => document.body.dataset.state !== 'working');
  const source = `${await other.$eval('#picture-first', (pre) => pre.textContent)}\n`;
  // The example's moon is the second mask.
  assert.equal(source, pictorMake(path.join(dir, 'bomb.png'), moon));
  await context.close();
  rmSync(dir, { recursive: true, force: true });
});

test('PGM and PBM images make what pictor make makes of them', async () => {
  const dir = 'shapes/gallery/heart-spade';
  // --invert is --ink light.
  await setInks('light');
  await setControl('width', '84');
  await choose(`${dir}/heart.pgm`, `${dir}/spade.pbm`);
  const state = await page.$eval('body', (b) => b.dataset.state);
  const source = await madeSource();
  await setInks('');
  await setControl('width', '');
  assert.equal(state, 'ready');
  assert.equal(source, pictorMake('--invert', '--width', '84', `${dir}/heart.pgm`, `${dir}/spade.pbm`));
});

/**
 * Where the Make tab's pictures stand in the viewport, and whether each
 * shows all of its text without scrolling.
 * @returns {Promise<object[]>} for each picture shown: its box, and whole
 */
function pictureBoxes() {
  return page.$$eval('#make .pictures pre.picture', (pictures) => pictures
    .filter((pre) => pre.offsetParent !== null)
    .map((pre) => {
      const { top, bottom, left, right } = pre.getBoundingClientRect();
      const whole = pre.scrollWidth <= pre.clientWidth && pre.scrollHeight <= pre.clientHeight;
      return { id: pre.id, top, bottom, left, right, whole, font: parseFloat(pre.style.fontSize),
        widest: Math.max(...pre.textContent.split('\n').map((line) => line.length)) };
    }));
}

// Wide, the pictures stand beside the options on the first screen, whole;
// on a phone, below the masks, where the page scrolls once they are made.
// The flower is some 150 columns: wider than any screen at the text's own
// size.
test('the pictures are fitted to their boxes and in view once made, wide and on a phone', async () => {
  await page.click('#tab-make');
  const views = [[1280, 800], [390, 844]];
  // The photos as the gallery makes them, wider than the page's default.
  const pairs = [['sun-moon/sun.png', 'sun-moon/moon.png'], ['drop-flower/drop.jpg', 'drop-flower/flower.jpg']]
    .map((pair) => pair.map((file) => `shapes/gallery/${file}`));
  const widths = ['', '160'];
  try {
    for (const [width, height] of views) {
      await page.setViewport({ width, height });
      for (const [k, pair] of pairs.entries()) {
        const what = `${path.basename(pair[1])} at ${width}x${height}`;
        await setControl('width', widths[k]);
        await page.evaluate(() => window.scrollTo(0, 0));
        await choose(...pair);
        assert.equal(await page.$eval('body', (b) => b.dataset.state), 'ready', what);
        const boxes = await pictureBoxes();
        assert.equal(boxes.length, 2, what);
        for (const box of boxes) {
          const where = `${what}: ${JSON.stringify(box)}`;
          assert.ok(box.whole, where);
          assert.ok(box.left >= 0 && box.right <= width, where);
        }
        const [first, second] = boxes;
        if (width > 900) {
          // On the first screen, the page not scrolled; the sun and moon,
          // which have no warnings above them, both whole.
          assert.ok(first.top >= 0 && first.top < height, what);
          const bottom = Math.max(first.bottom, second.bottom);
          assert.ok(pair[0].includes('drop') || bottom <= height, `${what}: bottom ${bottom}`);
        } else {
          assert.ok(first.top >= 0 && first.top < height, what);
          assert.ok(await page.evaluate(() => window.scrollY > 0), `${what}: scrolled by the page`);
        }
        assert.ok(boxes.some((box) => box.widest > 100) === pair[0].includes('drop'), what);
      }
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
    }
  } finally {
    await setControl('width', '');
    await page.setViewport({ width: 1280, height: 1000 });
    await page.evaluate(() => window.scrollTo(0, 0));
  }
});

/**
 * Presses the button `id` from the keyboard: focused, then Enter.
 * @param {string} id
 */
async function pressKey(id) {
  await page.focus(`#${id}`);
  await page.keyboard.press('Enter');
}

// The zoom's buttons, from the keyboard: 100% is the text's own size, which
// on a phone is readable and scrolls across inside its box; + and - step
// from the size shown; Fit takes the pictures back into their boxes.
test('the zoom shows the pictures fitted, at their own size or a step either way', async () => {
  await page.click('#tab-make');
  await page.setViewport({ width: 390, height: 844 });
  try {
    await choose('shapes/gallery/sun-moon/sun.png', 'shapes/gallery/sun-moon/moon.png');
    const pressed = () => page.evaluate(() => ['zoom-fit', 'zoom-actual'].map((id) =>
      document.getElementById(id).getAttribute('aria-pressed')));
    const [fitted] = await pictureBoxes();
    assert.ok(fitted.whole && fitted.font < 11, JSON.stringify(fitted));
    assert.deepEqual(await pressed(), ['true', 'false']);
    await pressKey('zoom-actual');
    assert.deepEqual(await pressed(), ['false', 'true']);
    for (const box of await pictureBoxes()) {
      assert.equal(box.font, 11, box.id);
      assert.ok(!box.whole && box.right <= 390, JSON.stringify(box));
    }
    const scrolled = await page.$eval('#picture-first', (pre) => {
      pre.scrollLeft = 10000;
      const moved = pre.scrollLeft;
      pre.scrollLeft = 0;
      return moved;
    });
    assert.ok(scrolled > 0, `${scrolled}`);
    const steps = [['zoom-in', 13.75], ['zoom-out', 11], ['zoom-out', 8.8]];
    for (const [id, font] of steps) {
      await pressKey(id);
      assert.ok(Math.abs((await pictureBoxes())[0].font - font) < 0.01, id);
    }
    assert.equal(await page.$eval('#zoom-level', (o) => o.textContent), '80%');
    await pressKey('zoom-fit');
    const [again] = await pictureBoxes();
    assert.ok(again.whole && again.font === fitted.font, JSON.stringify(again));
    assert.deepEqual(await pressed(), ['true', 'false']);
    assert.match(await page.$eval('#zoom-level', (o) => o.textContent), /^fitted: \d+%$/);
  } finally {
    await page.setViewport({ width: 1280, height: 1000 });
  }
});

test('on a phone the controls are big enough to touch', async () => {
  await page.setViewport({ width: 390, height: 844 });
  // Those shown: a control hidden, such as the GIF's download of no animation, is no target.
  const small = await page.$$eval('input[type=checkbox], .save button, [role=tab], select, .zoom button, button.about, button.ink',
    (targets) => targets.filter((t) => !t.closest('[hidden]'))
      .map((t) => [t.id || t.textContent, t.getBoundingClientRect()])
      .filter(([, r]) => r.width < 24 || r.height < 24)
      .map(([name, r]) => `${name} ${r.width}x${r.height}`));
  assert.deepEqual(small, []);
  await page.setViewport({ width: 1280, height: 1000 });
});

/**
 * Drops files on the page, as a user dragging them from elsewhere would, at
 * a point of the viewport, on whatever element is there; and waits until the
 * page has taken them and is done.
 * @param {string[]} files paths from the repository's top
 * @param {{x: number, y: number}|string} where a point, or a selector whose element's centre
 */
async function drop(files, where) {
  const contents = files.map((file) => ({
    name: path.basename(file), bytes: [...readFileSync(path.resolve(root, file))],
    type: file.endsWith('.png') ? 'image/png' : 'text/plain',
  }));
  await page.$$eval('.source-name', (names) => names.forEach((p) => { p.textContent = ''; }));
  await page.evaluate((contents, where) => {
    const transfer = new DataTransfer();
    for (const { name, bytes, type } of contents) {
      transfer.items.add(new File([new Uint8Array(bytes)], name, { type }));
    }
    let { x, y } = typeof where === 'string' ? {} : where;
    if (typeof where === 'string') {
      const box = document.querySelector(where).getBoundingClientRect();
      [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
    }
    const target = document.elementFromPoint(x, y) ?? document.body;
    for (const type of ['dragenter', 'dragover', 'drop']) {
      target.dispatchEvent(new DragEvent(type, {
        bubbles: true, cancelable: true, dataTransfer: transfer, clientX: x, clientY: y,
      }));
    }
  }, contents, where);
  await page.waitForFunction((n) => [...document.querySelectorAll('.source-name')]
    .filter((p) => p.textContent !== '').length === n, {}, files.length);
  await page.waitForFunction(() => document.body.dataset.state !== 'working');
}

// Dropped anywhere: two files are the pair in order; one fills the mask
// it lands on, else the empty one, else the one nearest where it fell.
test('files dropped anywhere on the page are taken as the masks', async () => {
  await page.click('#tab-make');
  // At a width that holds each pair and animation below, images and text
  // masks alike.
  await setControl('width', '110');
  const made = (first, second) =>
    pictorMake('--width', '110', first, second);
  const [first, second] = ['shapes/first.txt', 'shapes/second.txt'];
  const [sun, moon] = ['sun.png', 'moon.png'].map((f) => `shapes/gallery/sun-moon/${f}`);
  const names = () => page.evaluate(() =>
    ['first', 'second'].map((w) => document.getElementById(`name-${w}`).textContent.split(':')[0]));

  // On the heading, far from either mask.
  await drop([first, second], 'h1');
  assert.equal(await page.$eval('body', (b) => b.dataset.state), 'ready');
  assert.deepEqual(await names(), ['first.txt', 'second.txt']);
  assert.equal(await madeSource(), made(first, second));

  // Two at once on the second mask are still the first and the second.
  await drop([sun, moon], '#mask-second legend');
  await page.waitForSelector('body[data-state=ready]');
  assert.deepEqual(await names(), ['sun.png', 'moon.png']);
  assert.equal(await madeSource(), made(sun, moon));

  // One on the pictures, with the first mask typed away: the first.
  await page.$eval('#text-first', (area) => {
    area.value = '';
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await choose(first, second);
  await page.$eval('#text-first', (area) => {
    area.value = '';
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.waitForSelector('body[data-state=idle]');
  await drop([moon], '#picture-second');
  await page.waitForSelector('body[data-state=ready]');
  assert.equal(await page.$eval('#name-first', (p) => p.textContent.split(':')[0]), 'moon.png');
  assert.equal(await madeSource(), made(moon, second));

  // One with both masks full: the mask nearest the point, on either side.
  for (const [which, expected] of [['second', made(moon, sun)], ['first', made(sun, sun)]]) {
    const point = await page.$eval(`#mask-${which}`, (mask) => {
      const box = mask.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.bottom + 8 };
    });
    await drop([sun], point);
    await page.waitForSelector('body[data-state=ready]');
    assert.equal(await page.$eval(`#name-${which}`, (p) => p.textContent.split(':')[0]), 'sun.png');
    assert.equal(await madeSource(), expected, which);
  }

  // Three at once: the first, the second and a frame after them, an
  // animation; one more on the frames' box comes after them.
  const animation = (...masks) =>
    pictorMake('--width', '110', ...masks);
  await drop([first, second, first], 'h1');
  await page.waitForSelector('body[data-state=ready]');
  assert.deepEqual(await names(), ['first.txt', 'second.txt']);
  assert.equal(await page.$eval('#names-more', (list) => list.textContent), 'first.txt');
  assert.equal(await madeSource(), animation(first, second, first));
  await page.$eval('#mask-more', (box) => box.scrollIntoView());
  await drop([second], '#mask-more legend');
  await page.waitForSelector('body[data-state=ready]');
  assert.equal(await madeSource(), animation(first, second, first, second));
  await page.click('#clear-more');
  await page.waitForSelector('body[data-state=ready]');
  assert.equal(await madeSource(), made(first, second));
  await setControl('width', '');
  await page.evaluate(() => window.scrollTo(0, 0));
});

// axe-core's rules (WCAG A and AA) on both tabs, on a wide screen and on a
// phone, light and dark, with the pictures made (a pair, and an animation
// playing) and a fault listed.
test('the page breaks no accessibility rule that axe-core checks, wide or on a phone', async () => {
  await page.click('#tab-make');
  await page.evaluate(axe.source);
  const faulty = committed('portrait.cpp').replace('C(typedef', 'C(typdef');
  const views = [[1280, 1000, 'light'], [390, 844, 'light'], [1280, 1000, 'dark'], [390, 844, 'dark']];
  // With an option's help and a mask's unfolded, and the pictures at 100%.
  await page.click('button.about[aria-controls="help-width"]');
  await page.click('button.about[aria-controls="help-second"]');
  await page.click('#zoom-actual');
  // A pair, an animation with a warning, and a refusal with notes.
  const icons = ['keyboard', 'mouse'].map((name) => `shapes/gallery/keyboard-mouse/${name}.png`);
  const states = [
    { made: 'a pair', masks: ['shapes/first.txt', 'shapes/second.txt'], more: [], state: 'ready' },
    { made: 'an animation', masks: ['shapes/first.txt', 'shapes/second.txt'], more: ['shapes/first.txt'], state: 'ready' },
    { made: 'a refusal', masks: icons, more: [], fit: false, width: '60', state: 'refused' },
  ];
  for (const { made, masks, more, fit = true, width: asked = '', state } of states) {
    await page.click('#tab-make');
    await page.setViewport({ width: 1280, height: 1000 });
    await setControl('fit', fit);
    await setControl('width', asked);
    if (!more.length) await page.click('#clear-more');
    await choose(...masks);
    if (more.length) await chooseMore(more);
    assert.equal(await page.$eval('body', (b) => b.dataset.state), state, made);
    assert.equal(await page.$eval('#player', (p) => p.hidden), !more.length, made);
    // Images: their candidate inks listed under them.
    if (masks.some((mask) => mask.endsWith('.png'))) {
      await page.waitForFunction(() => ['first', 'second'].every((w) =>
        document.getElementById(`inks-${w}`).dataset.state === 'listed'), { timeout: 120000 });
    }
    for (const [width, height, scheme] of views) {
      await page.setViewport({ width, height });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      for (const tab of ['make', 'check']) {
        await page.click(`#tab-${tab}`);
        if (tab === 'check') {
          await page.$eval('#check-text', (area, text) => {
            area.value = text;
            area.dispatchEvent(new Event('input', { bubbles: true }));
          }, faulty);
          await page.waitForSelector('body[data-checked=faulty]');
        }
        const violations = await page.evaluate(async () => {
          const { violations } = await window.axe.run(document,
            { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] });
          return violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
        });
        assert.deepEqual(violations, [], `${tab} at ${width}x${height}, ${scheme}, ${made}`);
      }
    }
  }
  await page.click('#tab-make');
  await setControl('fit', true);
  await setControl('width', '');
  await page.waitForSelector('body[data-state=ready]');
  await page.click('button.about[aria-controls="help-width"]');
  await page.click('button.about[aria-controls="help-second"]');
  await page.click('#zoom-fit');
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  await page.setViewport({ width: 1280, height: 1000 });
});

test('the controls say what their options do, in the words of pictor\'s help', async () => {
  await page.click('#tab-make');
  const help = pictor(['make', '--help']).replace(/\s+/g, ' ');
  for (const key of ['aspect', 'threshold', 'freeText', 'digits']) {
    const note = await page.$eval(`.controls .help[data-key="${key}"]`, (n) => n.textContent);
    assert.ok(note.length > 10 && help.includes(note.replace(/\s+/g, ' ')), `${key}: ${note}`);
  }
  const masks = await page.$$eval('.mask .help', (notes) => notes.map((n) => n.textContent));
  assert.match(masks.join(' '), /mask is/);
  assert.match(masks.join(' '), /9/);
  // All folded at first; a "?" opens its own from the keyboard, and folds it again.
  const open = () => page.$$eval('.help', (notes) => notes.filter((n) => n.offsetParent !== null)
    .map((n) => n.id));
  assert.deepEqual(await open(), []);
  for (const id of ['help-aspect', 'help-first']) {
    const button = `button.about[aria-controls="${id}"]`;
    await page.focus(button);
    await page.keyboard.press('Enter');
    assert.deepEqual(await open(), [id]);
    assert.equal(await page.$eval(button, (b) => b.getAttribute('aria-expanded')), 'true');
    await page.keyboard.press('Space');
    assert.deepEqual(await open(), [], id);
  }
  // Each menu offers the core's choices, no more and no fewer, after auto.
  const { createPictor } = await import(pathToFileURL(path.join(webPage, 'pictor.mjs')).href);
  const menus = [];
  for (const { key, choices } of (await createPictor()).options.filter((o) => o.choices)) {
    const offered = await page.$$eval(`.controls select[data-key="${key}"] option`,
      (options) => options.map((o) => o.value));
    if (offered.length === 0) continue;
    assert.deepEqual(offered, ['', ...choices], key);
    menus.push(key);
  }
  assert.ok(menus.includes('ink'), menus.join(', '));
});

test('in dark mode the page is light on dark', async () => {
  /** The mean of a CSS rgb() colour's channels, 0 to 255. */
  const level = (colour) => {
    const [r, g, b] = colour.match(/\d+/g).map(Number);
    return (r + g + b) / 3;
  };
  const colours = () => page.evaluate(() => ['body', '#picture-first', '#text-first'].map((s) => {
    const style = getComputedStyle(document.querySelector(s));
    return [style.color, style.backgroundColor];
  }));
  const light = await colours();
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  const dark = await colours();
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  for (const [k, [ink, ground]] of dark.entries()) {
    assert.ok(level(ink) > 180 && level(ground) < 60, `${k}: ${ink} on ${ground}`);
    assert.ok(level(light[k][0]) < 80 && level(light[k][1]) > 200, `${k}: ${light[k]}`);
  }
});

test('a diagnostic of the Check tab scrolls the text area to its line, not its end', async () => {
  await page.click('#tab-check');
  // The fault at line 6, and many lines after it.
  const faulty = committed('portrait.cpp').replace('C(typedef', 'C(typdef') + '\n'.repeat(200);
  await page.$eval('#check-text', (area, text) => {
    area.value = text;
    area.scrollTop = area.scrollHeight;
    area.dispatchEvent(new Event('input', { bubbles: true }));
  }, faulty);
  await page.waitForSelector('body[data-checked=faulty]');
  await page.waitForSelector('#check-diagnostics li[data-line="6"] button');
  await page.click('#check-diagnostics li[data-line="6"] button');
  const [top, height, lineHeight] = await page.$eval('#check-text', (area) =>
    [area.scrollTop, area.clientHeight, parseFloat(getComputedStyle(area).lineHeight)]);
  assert.ok(top <= 5 * lineHeight && 6 * lineHeight <= top + height, `${top} ${height} ${lineHeight}`);
  await page.click('#tab-make');
});

test('a link to the pictures of text masks makes them again in a new page', async () => {
  // Two by step are an animation, its choice in a menu filled from the core;
  // Fit, ticked by default, is carried when cleared.
  const cases = [
    { id: 'width', value: '100', reset: '', args: ['--fit', '--width', '100'], animated: false },
    { id: 'by', value: 'step', reset: '', args: ['--fit', '--by', 'step'], animated: true },
    { id: 'fit', value: false, reset: true, args: [], animated: false },
  ];
  const valueOf = (control) => (control.type === 'checkbox' ? control.checked : control.value);
  for (const { id, value, reset, args, animated } of cases) {
    await choose('shapes/first.txt', 'shapes/second.txt');
    await setControl(id, value);
    await page.waitForFunction((key, v) => document.body.dataset.state === 'ready' &&
      document.getElementById('share').dataset.carries === 'masks' &&
      document.getElementById('share').getAttribute('href').includes(`${key}=${v}`), {}, id, value);
    const link = await page.$eval('#share', (a) => a.href);
    // The masks deflated: their 6 KB of text took 14.5 KB of a link as parameters.
    console.log(`# a link to two text masks: ${link.length} characters`);
    assert.ok(link.length < 4000, `${link.length}`);
    const other = await browser.newPage();
    other.on('request', (request) => requests.push(request.url()));
    await other.goto(link);
    await other.waitForSelector('body[data-state=ready]');
    assert.equal(await other.$eval(`#${id}`, valueOf), value);
    assert.equal(`${await other.$eval('#picture-first', (pre) => pre.textContent)}\n`,
      pictor(['make', ...args, 'shapes/first.txt', 'shapes/second.txt', '--comment', 'picture.cpp']));
    assert.equal(await other.$eval('#player', (player) => player.hidden), !animated, id);
    await other.close();
    await setControl(id, reset);
  }
});

/**
 * Opens `link` in a page of its own and waits until it is done: pictures
 * made, or a refusal.
 * @param {string} link
 * @returns {Promise<import('puppeteer-core').Page>}
 */
async function openLink(link) {
  const other = await browser.newPage();
  other.on('request', (request) => requests.push(request.url()));
  await other.goto(link);
  // Done once the status has moved on from the one the page opens with.
  await other.waitForFunction(() => document.getElementById('version').textContent !== '' &&
    document.body.dataset.state !== 'working' &&
    document.getElementById('status').textContent !== 'Choose, drop or type two masks.');
  return other;
}

/** The text of both pictures on `on`. */
const pictures = (on) => on.$$eval('#picture-first, #picture-second', (pres) => pres.map((pre) => pre.textContent));

// A PGM of a plus sign whose every pixel carries four random bits: the same
// mask at any threshold, but no deflating makes it small.
function noisyPlus(dir) {
  const side = 320;
  const grey = Buffer.alloc(side * side);
  for (let k = 0; k < grey.length; ++k) {
    const x = k % side;
    const y = Math.floor(k / side);
    const ink = (x >= 130 && x < 190) || (y >= 130 && y < 190);
    grey[k] = (ink ? 0 : 240) + Math.floor(Math.random() * 16);
  }
  const file = path.join(dir, 'noisy.pgm');
  writeFileSync(file, Buffer.concat([Buffer.from(`P5\n${side} ${side}\n255\n`), grey]));
  return file;
}

// A link to pictures of files carries the files and their names: a new page
// makes the same pictures of them, not its example. Files too large for a
// link leave it the options, and the page says so beside it.
test('a link to the pictures of images carries them and their names, within its limit', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-link-'));
  const noisy = noisyPlus(dir);
  const cases = [
    ['shapes/gallery/lock-star/lock.png', 'shapes/gallery/lock-star/star.png', true],
    // White on black, with the ink the gallery gives them (--invert).
    ['shapes/gallery/heart-spade/heart.pgm', 'shapes/gallery/heart-spade/spade.pbm', true, 'light'],
    [noisy, 'shapes/gallery/lock-star/star.png', false],
  ];
  try {
    for (const [first, second, carried, ink = ''] of cases) {
      await setInks(ink);
      await choose(first, second);
      await page.waitForFunction(() => document.body.dataset.state === 'ready' &&
        document.getElementById('share').dataset.carries !== undefined);
      const made = await pictures(page);
      const link = await page.$eval('#share', (a) => a.href);
      const note = await page.$eval('#share-note', (n) => (n.hidden ? '' : n.textContent));
      console.log(`# a link to ${path.basename(first)} and ${path.basename(second)}: ${link.length} characters`);
      assert.equal(await page.$eval('#share', (a) => a.dataset.carries), carried ? 'masks' : 'options', first);
      if (!carried) {
        assert.match(note, /carries the options only: with the masks it would be \d+ KiB, over the 32 KiB/);
        assert.ok(!link.includes('inputs='));
        continue;
      }
      assert.equal(note, '');
      assert.ok(link.length <= 32 * 1024 + origin.length + 2, `${link.length}`);
      const other = await openLink(link);
      assert.equal(await other.$eval('body', (b) => b.dataset.state), 'ready');
      assert.deepEqual(await pictures(other), made);
      for (const [which, file] of [['first', first], ['second', second]]) {
        assert.ok((await other.$eval(`#name-${which}`, (p) => p.textContent)).startsWith(`${path.basename(file)}:`), which);
      }
      await other.close();
    }
    await setInks('');
    // An animated image goes as its file, its frames chosen again as asked.
    const gif = 'tests/data/images/anim_dispose_none.gif';
    await setControl('frames', '3,1');
    await page.$eval('#name-more', (p) => { p.textContent = ''; });
    await (await page.$('#file-first')).uploadFile(path.resolve(root, gif));
    await page.waitForFunction(() => document.getElementById('name-more').textContent.startsWith('anim_dispose_none.gif: ') &&
      document.body.dataset.state === 'ready' && document.getElementById('share').dataset.carries === 'masks');
    const other = await openLink(await page.$eval('#share', (a) => a.href));
    assert.equal(`${await other.$eval('#picture-first', (pre) => pre.textContent)}\n`, pictorMake('--frames', '3,1', gif));
    assert.match(await other.$eval('#name-first', (p) => p.textContent), /^anim_dispose_none\.gif#3: frame 1 of the 2/);
    await other.close();
    await setControl('frames', '');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// A link's fragment is anyone's: each damaged one is refused in words, and
// its options still set; one written before masks were deflated still
// opens, text masks in its parameters.
test('a damaged link is refused plainly, and an old one opens as before', async () => {
  const { deflateRawSync } = await import('node:zlib');
  const packed = (...parts) => deflateRawSync(Buffer.concat(parts.map((p) => Buffer.from(p)))).toString('base64url');
  const star = readFileSync(path.join(root, 'shapes/gallery/lock-star/star.png'));
  const pair = (sizes, tail = '') => packed(`${JSON.stringify({ version: 1, inputs: [
    { slot: 'first', name: 'a.txt', text: true, size: sizes[0] },
    { slot: 'second', name: 'b.txt', text: true, size: sizes[1] }] })}\nXX  \n YY${tail}`);
  const cases = [
    ['not base64url', 'abc$def', /damaged: its masks are not base64url/],
    ['not deflated', Buffer.from('plain text, not deflate').toString('base64url'), /cut short or damaged/],
    ['cut short', pair([3, 5]).slice(0, -8), /cut short or damaged/],
    ['a bomb', deflateRawSync(Buffer.alloc(9 * 1024 * 1024)).toString('base64url'), /inflate to more than 8388608 bytes/],
    ['no head', packed('{"version":1,"inputs":[]}'), /not in the form/],
    ['a later version', packed('{"version":2,"inputs":[]}\n'), /not in the form/],
    ['one mask', packed(`${JSON.stringify({ version: 1, inputs: [{ slot: 'first', name: 'a', text: true, size: 0 }] })}\n`), /not a pair/],
    ['wrong sizes', pair([3, 6]), /not the sizes it says/],
    ['an image cut short', packed(`${JSON.stringify({ version: 1, inputs: [
      { slot: 'first', name: 'star.png', type: 'image/png', size: 40 },
      { slot: 'second', name: 'b.txt', text: true, size: 2 }] })}\n`, star.subarray(0, 40), 'XX'), /^star\.png: /, 'name-first'],
  ];
  for (const [what, value, said, where = 'status'] of cases) {
    const other = await openLink(`${origin}/#width=90&inputs=${value}`);
    assert.match(await other.$eval(`#${where}`, (p) => p.textContent), said, what);
    assert.notEqual(await other.$eval('body', (b) => b.dataset.state), 'ready', what);
    assert.equal(await other.$eval('#width', (w) => w.value), '90', what);
    assert.deepEqual(await pictures(other), ['', ''], what);
    await other.close();
  }
  const params = new URLSearchParams({ width: '100', first: committed('shapes/first.txt'), second: committed('shapes/second.txt') });
  const other = await openLink(`${origin}/#${params}`);
  assert.equal((await pictures(other))[0] + '\n',
    pictor(['make', '--fit', '--width', '100', 'shapes/first.txt', 'shapes/second.txt', '--comment', 'picture.cpp']));
  await other.close();
});

// One visit is enough: the worker keeps every file of the page when it is
// installed, and takes the page that installed it. With the network off
// and the server gone, the page reloads, makes its example and makes
// pictures of masks chosen then. In a browser context of its own, with a
// server of its own, so that the other tests keep theirs.
test('after one visit the page reloads offline, and makes pictures', async () => {
  const own = await serve(webPage);
  const context = await browser.createBrowserContext();
  const other = await context.newPage();
  try {
    await other.goto(own.url);
    await other.waitForSelector('body[data-state=ready]');
    await other.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
    });
    await new Promise((resolve) => {
      own.server.close(resolve);
      own.server.closeAllConnections();
    });
    await other.setOfflineMode(true);
    await other.reload();
    await other.waitForFunction(() => document.getElementById('version').textContent !== '');
    await other.waitForSelector('body[data-state=ready]');
    const source = () => other.$eval('#picture-first', (pre) => `${pre.textContent}\n`);
    const dir = 'shapes/gallery/sun-moon';
    assert.equal(await source(), pictorMake(`${dir}/sun.png`, `${dir}/moon.png`));
    for (const [which, file] of [['first', 'shapes/first.txt'], ['second', 'shapes/second.txt']]) {
      await (await other.$(`#file-${which}`)).uploadFile(path.resolve(root, file));
      await other.waitForFunction((w) => /\.txt: /.test(document.getElementById(`name-${w}`).textContent), {}, which);
    }
    await other.waitForFunction(() => document.body.dataset.state === 'ready' &&
      /^second\.txt/.test(document.getElementById('name-second').textContent));
    assert.equal(await source(), pictorMake('shapes/first.txt', 'shapes/second.txt'));
  } finally {
    await context.close();
  }
});

// The list the build writes for the worker is what the page serves: every
// file of dist/ but the worker and the list, and the page's folder.
test('the worker keeps every file the page serves', () => {
  const text = readFileSync(path.join(webPage, 'precache.js'), 'utf8');
  const kept = JSON.parse(text.match(/PAGE_FILES = (\[[^\]]*\])/)[1].replaceAll("'", '"').replace(/,\s*\]/, ']'));
  const served = readdirSync(webPage).filter((file) => !['sw.js', 'precache.js'].includes(file));
  assert.deepEqual(kept, ['./', ...served.sort()]);
});

// The page's icon and manifest, from its own folder: the manifest names
// the page and an icon that the browser draws.
test('the page has an icon and a manifest of its own', async () => {
  const found = await page.evaluate(async () => {
    const href = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
    const manifest = await (await fetch(href('manifest'))).json();
    const drawn = async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      return image.naturalWidth;
    };
    const iconUrl = new URL(manifest.icons[0].src, href('manifest')).href;
    return {
      icon: href('icon'), manifest, iconUrl,
      iconWidth: await drawn(href('icon')), manifestIconWidth: await drawn(iconUrl),
    };
  });
  assert.equal(new URL(found.icon).origin, origin);
  assert.equal(found.manifest.name, 'pictor');
  assert.equal(found.manifest.start_url, './');
  assert.equal(new URL(found.iconUrl).origin, origin);
  assert.ok(found.iconWidth > 0 && found.manifestIconWidth > 0, JSON.stringify(found));
});

test('the page asks for nothing outside its own origin', () => {
  assert.ok(requests.length >= 5, requests.join('\n'));
  const outside = requests.filter((url) => !url.startsWith('blob:') && !url.startsWith('data:') &&
    new URL(url).origin !== origin);
  assert.deepEqual(outside, []);
  for (const file of ['pictor.mjs', 'pictor.wasm', 'worker.js', 'style.css']) {
    assert.ok(requests.some((url) => url.endsWith(`/${file}`)), `${file} requested`);
  }
});

/**
 * A GIF of `frames` frames of `width` x `height` pixels, each frame's data
 * only a clear code and the end: a few bytes a frame, whatever the size.
 * @returns {Buffer}
 */
function sizedGif(width, height, frames) {
  const word = (n) => [n & 0xff, n >> 8];
  const frame = [0x2c, ...word(0), ...word(0), ...word(width), ...word(height), 0, 2, 1, 0x2c, 0];
  return Buffer.from([...Buffer.from('GIF89a'), ...word(width), ...word(height), 0, 0, 0,
    ...Array(frames).fill(frame).flat(), 0x3b]);
}

/**
 * A WebP whose VP8X chunk declares a canvas of `width` x `height` and
 * `frames` empty ANMF chunks: its headers alone.
 * @returns {Buffer}
 */
function sizedWebp(width, height, frames) {
  const chunk = (fourcc, body) => {
    const size = Buffer.alloc(4);
    size.writeUInt32LE(body.length);
    return Buffer.concat([Buffer.from(fourcc), size, body]);
  };
  const triple = (n) => [n & 0xff, (n >> 8) & 0xff, n >> 16];
  const vp8x = Buffer.from([0x02, 0, 0, 0, ...triple(width - 1), ...triple(height - 1)]);
  const body = Buffer.concat([Buffer.from('WEBP'), chunk('VP8X', vp8x),
    chunk('ANIM', Buffer.alloc(6)), ...Array(frames).fill(chunk('ANMF', Buffer.alloc(16)))]);
  return chunk('RIFF', body);
}

// The canvas and frames that a GIF or WebP declares are held to the command
// line's limits before the browser decodes a frame; after each refusal, and
// after an image that the worker runs out of memory on, it makes again.
test('animated images too large are refused before decoding, and the next make works', async () => {
  await page.click('#tab-make');
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-large-'));
  const cases = [
    { name: 'three.gif', bytes: sizedGif(7000, 7000, 3),
      match: /the 3 frames taken, each 7000 x 7000 pixels, are 147000000 pixels in all/ },
    { name: 'two.gif', bytes: sizedGif(7000, 7000, 2), match: /98000000 pixels in all/ },
    { name: 'square.webp', bytes: sizedWebp(16384, 16384, 2),
      match: /16384 x 16384 pixels, 268435456 in all; the limit is 50000000 pixels/ },
    { name: 'wide.gif', bytes: sizedGif(16385, 1, 1), match: /the limit is 16384 pixels in either direction/ },
  ];
  try {
    for (const { name, bytes, match } of cases) {
      const file = path.join(dir, name);
      writeFileSync(file, bytes);
      await page.$eval('#file-first', (input) => { input.value = ''; });
      await (await page.$('#file-first')).uploadFile(file);
      await page.waitForFunction((n) => document.getElementById('name-first').textContent.startsWith(`${n}:`),
        {}, name);
      assert.match(await page.$eval('#name-first', (p) => p.textContent), match, name);
      assert.match(await page.$eval('#problems', (list) => list.textContent), match, name);
      assert.ok(await nothingMade(), name);
      await choose('shapes/first.txt', 'shapes/second.txt');
      assert.equal(await page.$eval('body', (b) => b.dataset.state), 'ready', `after ${name}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// A name of only dots or slashes would be saved as "cpp"; the page saves
// the picture under its default name, and a path under its last part, with
// the comment the command line gives -o of that name.
test('a download named .. or a path is saved under a name a file can have', async () => {
  await page.click('#tab-make');
  await choose('shapes/first.txt', 'shapes/second.txt');
  const cases = [['..', 'picture.cpp'], ['.', 'picture.cpp'], ['/..//', 'picture.cpp'],
    ['...cpp', 'picture.cpp'], ['dir/lock.cpp', 'lock.cpp'], ['../lock', 'lock.cpp']];
  try {
    for (const [typed, saved] of cases) {
      await page.$eval('#name', (input, value) => {
        input.value = value;
        input.dispatchEvent(new Event('input', { bubbles: true }));
      }, typed);
      // Past the pause the page waits for after typing.
      await new Promise((resolve) => setTimeout(resolve, 400));
      await page.waitForSelector('body[data-state=ready]');
      const expected = pictor(['make', '--fit', 'shapes/first.txt', 'shapes/second.txt', '--comment', saved]);
      assert.equal(await download('#download', saved), expected, typed);
    }
  } finally {
    await page.$eval('#name', (input) => {
      input.value = '';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.waitForSelector('body[data-state=ready]');
  }
});
