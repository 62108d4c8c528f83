// The page in headless Chromium: the same source as pictor make, a picture
// from PNG images, the Check tab's diagnostics, and no request elsewhere.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';
import { committed, pictor, pictorRun, root, webBuild } from './support.mjs';

const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
let server;
let origin;
let browser;
let page;
let profile;
const requests = [];

before(async () => {
  const served = await serve(webBuild);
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
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

/**
 * Chooses two files on the Make tab's file inputs.
 * @param {string} first path from the repository's top
 * @param {string} second
 */
async function choose(first, second) {
  await (await page.$('#file-first')).uploadFile(path.join(root, first));
  await (await page.$('#file-second')).uploadFile(path.join(root, second));
}

/** The source the page made: the first picture and its newline. */
async function madeSource() {
  return `${await page.$eval('#picture-first', (pre) => pre.textContent)}\n`;
}

test('the page makes what pictor make makes of the committed masks', async () => {
  await choose('shapes/first.txt', 'shapes/second.txt');
  await page.waitForSelector('body[data-state=ready]');
  // The comment names the file the page would save, picture.cpp, as
  // pictor make -o picture.cpp does.
  assert.equal(await madeSource(),
    pictor(['make', 'shapes/first.txt', 'shapes/second.txt', '--comment', 'picture.cpp']));
  const figures = await page.$eval('#figures-second', (p) => p.textContent);
  assert.match(figures, /^45 lines, widest 80, 14 of 3600 cells differ/);
});

test('the page makes a picture from two PNG images', async () => {
  const dir = 'shapes/gallery/sun-moon';
  await choose(`${dir}/sun.png`, `${dir}/moon.png`);
  await page.waitForFunction(() => document.body.dataset.firstPictureMs !== undefined &&
    document.body.dataset.state === 'ready');
  const source = await madeSource();
  assert.match(await page.$eval('#status', (p) => p.textContent), /checked/);
  assert.equal(source,
    pictor(['make', `${dir}/sun.png`, `${dir}/moon.png`, '--comment', 'picture.cpp']));
  const ms = Number(await page.$eval('body', (b) => b.dataset.firstPictureMs));
  console.log(`# first picture on screen ${ms} ms after choosing the images`);
  await page.screenshot({ path: path.join(webBuild, 'page.png') });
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
  const [, counted] = made.err.match(/first picture: .*?, (\d+ of \d+) cells differ/);
  await setControl('width', '120');
  await setControl('fit', true);
  await choose(image, other);
  await page.waitForFunction((want) => document.body.dataset.state === 'ready' &&
    `${document.getElementById('picture-first').textContent}\n` === want,
  {}, readFileSync(source, 'utf8'));
  const figures = await page.$eval('#figures-first', (p) => p.textContent);
  assert.match(figures, new RegExp(`, ${counted} cells differ`));
  await setControl('marks', true);
  const marked = await page.$eval('#picture-first', (pre) => pre.textContent);
  const rendered = pictorRun(['render', source, '--mask', image, '--width', width]);
  assert.equal(rendered.err.slice(0, rendered.err.indexOf(' cells differ')), counted);
  assert.equal(marked, rendered.out);
  await setControl('marks', false);
  await setControl('fit', false);
  await setControl('width', '');
  rmSync(dir, { recursive: true, force: true });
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

test('the page asks for nothing outside its own origin', () => {
  assert.ok(requests.length >= 5, requests.join('\n'));
  const outside = requests.filter((url) => !url.startsWith('blob:') && !url.startsWith('data:') &&
    new URL(url).origin !== origin);
  assert.deepEqual(outside, []);
  for (const file of ['pictor.mjs', 'pictor.wasm', 'worker.js', 'style.css']) {
    assert.ok(requests.some((url) => url.endsWith(`/${file}`)), `${file} requested`);
  }
});
