// pictor.mjs in node: the same bytes as the command line, its refusals and
// its checks of the options.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import path from 'node:path';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { committed, pictor, pictorRun, root, webBuild, webPage } from './support.mjs';

const { createPictor } = await import(pathToFileURL(path.join(webPage, 'pictor.mjs')).href);
const api = await createPictor();
const first = committed('shapes/first.txt');
const second = committed('shapes/second.txt');
const portrait = committed('portrait.cpp');
// portrait.cpp with one fault: a keyword misspelt at line 6, column 22.
const faulty = portrait.replace('C(typedef', 'C(typdef');

test('make of the committed masks is what pictor make prints', () => {
  const made = api.make(first, second);
  assert.equal(made.source, pictor(['make', 'shapes/first.txt', 'shapes/second.txt']));
  assert.equal(made.source, portrait);
  for (const picture of [made.first, made.second]) {
    assert.equal(picture.picture.split('\n').length, picture.lines);
    assert.ok(picture.widest > 0 && picture.widest <= 80);
    assert.ok(picture.differing >= 0 && picture.differing < picture.cells);
    assert.equal(picture.missing + picture.extra, picture.differing);
    assert.equal(picture.lines, picture.maskRows);
    assert.ok(picture.inkCells > 0 && picture.inkCells < picture.cells);
    assert.match(picture.figures, new RegExp(`^${picture.differing} cells differ: ${picture.missing} of its ${picture.inkCells} ink cells`));
  }
  assert.equal(made.first.picture + '\n', made.source);
  assert.deepEqual(made.frames, [made.first, made.second]);
  // The mask each was made for, as pictor mask writes it.
  assert.equal(made.first.mask, pictor(['mask', 'shapes/first.txt']));
  assert.equal(made.second.mask, pictor(['mask', 'shapes/second.txt']));
  assert.equal(made.first.marked, pictor(['render', 'portrait.cpp', '--mask', 'shapes/first.txt']));
  assert.equal(made.second.marked,
    pictor(['render', 'portrait.cpp', '--digit', '9', '--mask', 'shapes/second.txt']));
  // The pictures as images, as pictor render --format svg draws them.
  assert.equal(made.first.svg, committed('docs/first.svg'));
  assert.equal(made.second.svg, committed('docs/second.svg'));
  assert.equal(made.first.svgMarked,
    pictor(['render', 'portrait.cpp', '--format', 'svg', '--mask', 'shapes/first.txt']));
});

test('make takes the command line options', () => {
  const cases = [
    { options: { width: 100 }, args: ['--width', '100'] },
    { options: { fit: true, width: 120 }, args: ['--fit', '--width', '120'] },
    { options: { comment: 'lock.cpp', freeText: 'A-padlock.' },
      args: ['--comment', 'lock.cpp', '--free-text', 'A-padlock.'] },
  ];
  for (const { options, args } of cases) {
    const made = api.make(first, second, options);
    const expected = pictor(['make', ...args, 'shapes/first.txt', 'shapes/second.txt']);
    assert.equal(made.source, expected, JSON.stringify(options));
  }
});

test('make of decoded pixels is a checked picture', () => {
  // A disc on white, as a canvas would hand it over.
  const side = 200;
  const rgba = new Uint8ClampedArray(side * side * 4).fill(255);
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      if ((x - 100) ** 2 + (y - 100) ** 2 < 90 ** 2) rgba.fill(0, (y * side + x) * 4, (y * side + x) * 4 + 3);
    }
  }
  const disc = { width: side, height: side, rgba };
  const made = api.make(disc, second, { width: 60 });
  assert.equal(api.check(made.source).ok, true);
  assert.equal(made.first.widest <= 60, true);
});

test('a refusal throws with diagnostics', () => {
  const cases = [
    { first: '#\n', second, rule: 'make', match: /too little ink/ },
    { first: '   \n', second, rule: 'mask', match: /ink/ },
    { first: 'a\tb\n', second, rule: 'mask', line: 1, column: 2 },
    { first, second, options: { ink: 'dark' }, rule: 'usage', match: /text masks/ },
    { first, second, options: { width: 0 }, rule: 'usage', match: /width/ },
    { first, second, options: { aspect: -1 }, rule: 'usage', match: /aspect/ },
    { first, second, options: { threshold: 256 }, rule: 'usage', match: /threshold/ },
    { first, second, options: { ink: 'grey' }, rule: 'usage', match: /ink/ },
    { first, second, options: { colour: 1 }, rule: 'usage', match: /make has no option colour/ },
    { first, second, options: { width: '90' }, rule: 'usage', match: /width: "90" is not a number/ },
    { first, second, options: { fit: 1 }, rule: 'usage', match: /fit: 1 is not true or false/ },
    { first: { width: 2, height: 2, rgba: new Uint8ClampedArray(3) }, second,
      rule: 'image', match: /2 x 2 pixels has 3 pixel values/ },
  ];
  for (const c of cases) {
    assert.throws(() => api.make(c.first, c.second, c.options), (error) => {
      const [d] = error.diagnostics;
      assert.equal(d.rule, c.rule, JSON.stringify(d));
      if (c.match) assert.match(d.message, c.match);
      if (c.line) assert.deepEqual([d.line, d.column], [c.line, c.column]);
      return true;
    }, JSON.stringify(c.options ?? c.first));
  }
});

// The command line's limits hold in the API too, checked before anything is
// copied, and every wrong argument is an Error that names it, with
// diagnostics, never an embind error or a bare number.
test('the API has the command line\'s limits, and names a wrong argument', () => {
  const tiny = new Uint8Array(4);
  const over = 'x'.repeat(64 * 2 ** 20 + 1);
  const cases = [
    { what: '12,000 x 12,000 pixels', call: () => api.make({ width: 12000, height: 12000, rgba: tiny }, second),
      rule: 'image', match: /12000 x 12000 pixels, 144000000 in all; the limit is 50000000 pixels/ },
    { what: '16,384 x 16,384 pixels', call: () => api.make({ width: 16384, height: 16384, rgba: tiny }, second),
      rule: 'image', match: /16384 x 16384 pixels/ },
    { what: 'a side over the limit', call: () => api.make({ width: 20000, height: 1, rgba: tiny }, second),
      rule: 'image', match: /the limit is 16384 pixels in either direction/ },
    { what: 'a text mask over 64 MiB', call: () => api.make(over, second),
      rule: 'io', match: /larger than 64 MiB/ },
    { what: 'a source over 64 MiB', call: () => api.check(over), rule: 'io', match: /larger than 64 MiB/ },
    { what: 'a source over 64 MiB to render', call: () => api.render(over), rule: 'io', match: /larger than 64 MiB/ },
    { what: 'null options', call: () => api.make(first, second, null), rule: 'usage', match: /must be an object, not null/ },
    { what: 'a number for a name', call: () => api.make(first, second, { firstName: 5 }),
      rule: 'usage', match: /firstName: 5 is not a string/ },
    { what: 'a number for a source', call: () => api.check(5), rule: 'usage', match: /source: 5 is not a string/ },
    { what: 'a string for a digit', call: () => api.render(portrait, '9'), rule: 'usage', match: /digit: "9" is not a number/ },
    { what: 'a number for a file name', call: () => api.render(portrait, 0, 7), rule: 'usage', match: /name: 7 is not a string/ },
    { what: 'an empty comment', call: () => api.make(first, second, { comment: '' }),
      rule: 'usage', match: /comment: the text is empty/ },
    { what: 'a comment too long', call: () => api.make(first, second, { comment: 'c'.repeat(257) }),
      rule: 'usage', match: /comment: the text is 257 characters long; the most is 256/ },
    { what: 'no mask at all', call: () => api.make(undefined, second), rule: 'usage', match: /a mask is a string/ },
  ];
  for (const c of cases) {
    assert.throws(c.call, (error) => {
      assert.ok(error instanceof Error, c.what);
      const [d] = error.diagnostics;
      assert.equal(d.rule, c.rule, `${c.what}: ${JSON.stringify(d)}`);
      assert.match(d.message, c.match, c.what);
      return true;
    }, c.what);
  }
});

// Counts, holes and sizes are the core's limits, checked before any mask or
// frame is copied: each a usage or image Error with diagnostics, never an
// embind error, a bare number or a count wrapped round; the next call works.
test('the API refuses counts, holes and sizes before it copies anything', () => {
  const tiny = new Uint8Array(4);
  const big = { width: 7000, height: 7000, rgba: tiny };
  const cases = [
    { what: 'a hole among the masks', call: () => api.make(['#\n', , '#\n']), rule: 'usage',
      match: /^frame 2: a mask is a string.*not undefined$/ },
    { what: 'a million masks', call: () => api.make(Array(1e6).fill('#\n')), rule: 'usage',
      match: /make takes 2 to 10 masks.*it was given 1000000$/ },
    { what: 'a hole among the names', call: () => api.make([first, second, first], { names: ['a', , 'c'] }),
      rule: 'usage', match: /^names\[1\]: undefined is not a string$/ },
    { what: 'three images of 7000 x 7000 pixels', call: () => api.make([big, big, big]), rule: 'image',
      match: /147000000 pixels in all; the limit is 50000000 pixels/ },
    { what: 'ten thousand frames to draw', call: () => api.animationSvg(Array(10000).fill('a\n')),
      rule: 'usage', match: /^frames: an animation has 2 to 10 frames, not 10000$/ },
    { what: 'a hole among the frames', call: () => api.animationSvg(['a\n', , 'b\n']), rule: 'usage',
      match: /^frames\[1\]: undefined is not a string$/ },
    { what: 'frames larger than a source together',
      call: () => api.animationSvg(Array(10).fill('x'.repeat(7 * 2 ** 20))), rule: 'io',
      match: /larger than 64 MiB/ },
    { what: 'a count past 2^32', call: () => api.selectFrames(2 ** 32 + 5), rule: 'usage',
      match: /^count: 4294967301 is not a number of frames, 1 to 2147483647$/ },
    { what: 'a count as text', call: () => api.selectFrames('3'), rule: 'usage', match: /^count: "3" is not/ },
    { what: 'a canvas past the side limit', call: () => api.selectFrames(2, undefined, 'big.webp',
      { width: 16385, height: 16385 }), rule: 'image', match: /the limit is 16384 pixels in either direction/ },
    { what: 'frames of a canvas within the limit, over it together',
      call: () => api.selectFrames(3, undefined, 'tall.gif', { width: 7000, height: 7000 }), rule: 'image',
      match: /^the 3 frames taken, each 7000 x 7000 pixels, are 147000000 pixels in all/ },
  ];
  for (const c of cases) {
    assert.throws(c.call, (error) => {
      assert.ok(error instanceof Error, `${c.what}: ${error}`);
      const [d] = error.diagnostics;
      assert.equal(d.rule, c.rule, `${c.what}: ${JSON.stringify(d)}`);
      assert.match(d.message, c.match, c.what);
      return true;
    }, c.what);
    assert.equal(api.make(first, second).source, portrait, `after ${c.what}`);
  }
  // Within the limits, the same calls are answered.
  assert.deepEqual(api.selectFrames(2, undefined, 'wide.gif', { width: 5000, height: 5000 }).indices, [0, 1]);
  assert.equal(api.animationSvg(['a\n', 'b\n']).startsWith('<svg'), true);
});

// The core words each refusal once: the API's message is the command
// line's, with the options under their keys, and a suggestion is data.
test('a refusal says what the command line says, options under their keys', () => {
  const masks = ['shapes/first.txt', 'shapes/second.txt'];
  const cases = [
    { options: { width: 1025 }, args: ['--width', '1025'] },
    { options: { aspect: 0 }, args: ['--aspect', '0'] },
    { options: { ink: 'grey' }, args: ['--ink', 'grey'] },
    { options: { threshold: 9 }, args: ['--threshold', '9'] },
    { options: { fit: true, width: 40 }, args: ['--fit', '--width', '40'], suggests: true },
  ];
  for (const { options, args, suggests } of cases) {
    const cli = pictorRun(['make', ...masks, ...args]);
    const line = cli.err.split('\n').find((l) => l.includes('error: '));
    const said = line.replace(/^.*?error: /, '').replace(/ \[[a-z-]+\]$/, '')
      .replaceAll('--', '');
    assert.throws(() => api.make(committed(masks[0]), committed(masks[1]), options), (error) => {
      const [d] = error.diagnostics;
      assert.equal(d.message, said, JSON.stringify(options));
      const width = said.match(/fit width (\d+) works/);
      assert.equal(Boolean(width), Boolean(suggests), said);
      assert.deepEqual(d.suggestion, suggests ? { fit: true, width: width[1] } : {});
      return true;
    });
  }
});

test('check of portrait.cpp is clean, with the figures pictor check prints', () => {
  const report = api.check(portrait);
  assert.equal(report.ok, true);
  assert.deepEqual(report.diagnostics, []);
  const [ok, ...table] = pictor(['check', 'portrait.cpp']).split('\n');
  assert.match(ok, /^portrait\.cpp: ok, /);
  assert.equal(report.figures, table.join('\n'));
});

test('check of a faulty source places its diagnostics', () => {
  const report = api.check(faulty, 'faulty.cpp');
  assert.equal(report.ok, false);
  assert.equal(report.figures, null);
  const [d] = report.diagnostics;
  assert.deepEqual([d.line, d.column, d.rule], [6, 22, 'program']);
  assert.match(d.message, /typdef/);
  assert.match(d.text, /^faulty\.cpp:6:22: error: /);
});

test('render at digits 0 and 9 is what pictor render prints', () => {
  for (const digit of [0, 9]) {
    assert.equal(api.render(portrait, digit),
      pictor(['render', 'portrait.cpp', '--digit', String(digit)]), `digit ${digit}`);
  }
  assert.notEqual(api.render(portrait, 0), api.render(portrait, 9));
  assert.throws(() => api.render(portrait, 10), /digit: 10 is not a whole number from 0 to 9/);
  assert.throws(() => api.render('int main() {}\n', 0), (e) => e.diagnostics.length > 0);
});

test('version is the project version', () => {
  assert.match(committed('CMakeLists.txt'), new RegExp(`project\\(pictor VERSION ${api.version.replaceAll('.', '\\.')} `));
});

// make serve: a request that is no path, or of a method other than GET and
// HEAD, gets its status, and the server goes on serving.
test('the page server answers bad requests and keeps serving', async () => {
  const { serve } = await import('../serve.mjs');
  const { server, url } = await serve(webPage);
  const { request } = await import('node:http');
  const ask = (method, target) => new Promise((resolve, reject) => {
    const r = request(new URL(url), { method, path: target }, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    });
    r.on('error', reject);
    r.end();
  });
  try {
    const cases = [
      ['GET', '/%ZZ', 400], ['GET', '/%', 400], ['GET', '/%E0%A4%A', 400], ['GET', '/a%00b', 400],
      ['POST', '/index.html', 405], ['DELETE', '/index.html', 405], ['TRACE', '/', 405],
      ['PUT', '/pictor.mjs', 405], ['GET', '/../CMakeLists.txt', 404], ['HEAD', '/', 200],
      ['GET', '/no-such-file', 404], ['GET', '/', 200],
      // Only the page's own files: none of the build's.
      ['GET', '/CMakeCache.txt', 404], ['GET', '/Makefile', 404],
    ];
    for (const [method, target, status] of cases) {
      assert.equal(await ask(method, target), status, `${method} ${target}`);
    }
  } finally {
    server.close();
  }
});

// make serve on a port it cannot have: one line that says what to do, and
// status 2, not a stack trace.
test('the page server started on a port in use or no port says so in one line', async () => {
  const { serve } = await import('../serve.mjs');
  const { spawnSync } = await import('node:child_process');
  const { server } = await serve(webPage);
  const taken = server.address().port;
  try {
    const cases = [
      [String(taken), new RegExp(`^serve\\.mjs: port ${taken} is in use; try PORT=${taken + 1} make serve\\n$`)],
      ['eighty', /^serve\.mjs: the port must be a number from 0 to 65535, not 'eighty'\n$/],
      ['70000', /^serve\.mjs: the port must be a number from 0 to 65535, not '70000'\n$/],
    ];
    for (const [port, message] of cases) {
      const run = spawnSync(process.execPath, [path.join(root, 'web/serve.mjs'), webPage, port],
        { encoding: 'utf8', timeout: 20000 });
      assert.equal(run.status, 2, `${port}: ${run.stderr}`);
      assert.match(run.stderr, message);
      assert.doesNotMatch(run.stderr, /^\s+at /m);
      assert.equal(run.stdout, '');
    }
  } finally {
    server.close();
  }
});

test('make reads PBM and PGM bytes as pictor make reads the files', () => {
  const dir = path.join(root, 'shapes/gallery/heart-spade');
  const bytes = (name) => ({ bytes: new Uint8Array(readFileSync(path.join(dir, name))) });
  const made = api.make(bytes('heart.pgm'), bytes('spade.pbm'),
    { ink: 'light', width: 84, firstName: 'heart.pgm', secondName: 'spade.pbm' });
  assert.equal(made.source, pictor(['make', '--invert', '--width', '84',
    'shapes/gallery/heart-spade/heart.pgm', 'shapes/gallery/heart-spade/spade.pbm']));
  assert.throws(() => api.make({ bytes: new Uint8Array([0x89, 0x50, 0x4e, 0x47]) }, second,
    { firstName: 'fake.pgm' }), (error) => error.diagnostics[0].rule === 'image' &&
    error.diagnostics[0].file === 'fake.pgm');
});

// The page's menu gives both images one ink; the API takes the option's
// text as the command line does, a list giving each image its own.
test('an ink for each image is the command line\'s list', async () => {
  const { decodePng } = await import(pathToFileURL(path.join(webPage, 'png.js')).href);
  const read = async (file) => decodePng(new Uint8Array(readFileSync(path.join(root, file))));
  const files = ['shapes/gallery/sun-moon/sun.png', 'shapes/gallery/sun-moon/moon.png'];
  const [sun, moon] = await Promise.all(files.map(read));
  const options = { ink: 'dark,light', fit: true, comment: 'picture.cpp' };
  const made = api.make(sun, moon, options);
  assert.equal(made.source,
    pictor(['make', '--ink', 'dark,light', '--fit', '--comment', 'picture.cpp', ...files]));
  assert.notEqual(made.source, api.make(sun, moon, { ...options, ink: 'dark' }).source);
  assert.throws(() => api.make(sun, moon, { ink: 'dark,lihgt' }),
    (error) => error.diagnostics[0].message.endsWith('did you mean ink dark,light?') &&
      error.diagnostics[0].suggestion.ink === 'dark,light');
});

// The candidates that pictor inks lists, each drawn as pictor mask draws
// it, and each one's options making what its command line makes.
test('inks lists what pictor inks lists, and a candidate\'s options make its command\'s pictures', async () => {
  const { decodePng } = await import(pathToFileURL(path.join(webPage, 'png.js')).href);
  const files = ['shapes/gallery/sun-moon/sun.png', 'shapes/gallery/sun-moon/moon.png'];
  const images = await Promise.all(files.map((file) => decodePng(new Uint8Array(readFileSync(path.join(root, file))))));
  const listed = api.inks(images, { names: files, columns: 28 });
  assert.equal(listed.budget, 120);
  const cli = pictor(['inks', ...files]);
  const commands = [...cli.matchAll(/^(\d+)([.*]) (pictor make .*)$/gm)];
  const sections = cli.split(/^(?=\S+\.png: )/m);
  for (const [k, image] of listed.images.entries()) {
    assert.equal(image.name, files[k]);
    assert.match(sections[k], new RegExp(`^${files[k]}: ${image.candidates.length} candidate inks`));
    assert.equal(image.candidates.filter((c) => c.chosen).length, 1, files[k]);
    for (const c of image.candidates) {
      const recipe = ['--ink', c.ink, ...(c.threshold === null ? [] : ['--threshold', String(c.threshold)]),
        ...(c.edges ? ['--edges'] : []), ...(c.fill ? ['--fill'] : [])];
      const drawn = c.mask.split('\n').map((row) => row.trimEnd()).join('\n');
      assert.equal(drawn, pictor(['mask', ...recipe, '--width', '28', files[k]]), recipe.join(' '));
    }
    // Each that holds at the width its command gives, and is make's choice where it says so.
    for (const [, number, star, line] of commands.filter((m) => sections[k].includes(m[0]))) {
      const c = image.candidates[Number(number) - 1];
      assert.equal(`--width ${c.width}`, line.match(/--width \d+$/)[0], line);
      assert.equal(c.chosen, star === '*', line);
    }
  }
  // The make with a candidate's options, at its width, is its command's.
  const [, number, , line] = commands.find(([, , star]) => star === '.');
  const candidate = listed.images[0].candidates[Number(number) - 1];
  const made = api.make(...images, { ...candidate.options, fit: true, width: candidate.width, comment: 'x' });
  assert.equal(made.source, pictor([...line.split(' ').slice(1), '--comment', 'x']));
  const refusals = [
    { what: 'no image', call: () => api.inks([]), match: /given 0/ },
    { what: 'three images', call: () => api.inks([images[0], images[0], images[0]]), match: /given 3/ },
    { what: 'not an array', call: () => api.inks(images[0]), match: /masks: an object is not an array/ },
    { what: 'a text mask', call: () => api.inks(['#\n']), match: /not an image/ },
    { what: 'no columns', call: () => api.inks([images[0]], { columns: 0 }), match: /columns: 0 is not/ },
    { what: 'too many columns', call: () => api.inks([images[0]], { columns: 201 }), match: /1 to 200/ },
    { what: 'columns as text', call: () => api.inks([images[0]], { columns: '9' }), match: /columns: "9"/ },
    { what: 'an option of make alone', call: () => api.inks([images[0]], { fit: true }), match: /inks has no option fit/ },
    { what: 'a bad ink', call: () => api.inks([images[0]], { ink: 'grey' }), match: /ink/ },
  ];
  for (const { what, call, match } of refusals) {
    assert.throws(call, (error) => error.diagnostics[0].rule === 'usage' && match.test(error.diagnostics[0].message), what);
  }
});

// The page reads PNG files itself (png.js), as libpng reads them: every
// colour type, depth and interlacing that the fixtures hold, and icons
// with half-transparent edges, whose colour a canvas would round.
test('PNG files read by the page make what pictor make makes of them', async () => {
  const { decodePng } = await import(pathToFileURL(path.join(webPage, 'png.js')).href);
  const read = async (file) => decodePng(new Uint8Array(readFileSync(path.join(root, file))));
  const moon = 'shapes/gallery/sun-moon/moon.png';
  const files = [
    'tests/data/images/shape_rgba.png', 'tests/data/images/shape_palette.png',
    'tests/data/images/shape_grey16_interlaced.png', 'tests/data/images/margins.png',
    'shapes/gallery/play-pause/play.png', 'shapes/gallery/trash-full/user-trash.png',
    'shapes/gallery/keyboard-mouse/mouse.png',
  ];
  for (const file of files) {
    const made = api.make(await read(file), await read(moon), { fit: true, comment: 'picture.cpp' });
    assert.equal(made.source, pictor(['make', '--fit', '--comment', 'picture.cpp', file, moon]), file);
  }
  assert.equal(await decodePng(new TextEncoder().encode('P2 1 1 1 0')), null);
});

/**
 * Runs `body` with a folder of its own, removed afterwards.
 * @param {(dir: string) => void} body
 */
function inTemporary(body) {
  const dir = mkdtempSync(path.join(tmpdir(), 'pictor-api-'));
  try {
    body(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('make of three masks, two by step, or frames of the digits given, is the animation pictor make makes', () => {
  const three = ['shapes/first.txt', 'shapes/second.txt', 'shapes/first.txt'];
  const cases = [
    { masks: three, options: { by: 'step' }, args: ['--by', 'step'], by: 'step', digits: null },
    { masks: three, options: {}, args: [], by: 'digit', digits: '0-7/8/9' },
    { masks: three, options: { by: 'digit', width: 100 }, args: ['--by', 'digit', '--width', '100'], by: 'digit', digits: '0-7/8/9' },
    { masks: three.slice(0, 2), options: { by: 'step' }, args: ['--by', 'step'], by: 'step', digits: null },
    { masks: three, options: { digits: '6-9/0,5/1-4' }, args: ['--digits', '6-9/0,5/1-4'], by: 'digit', digits: '6-9/0,5/1-4' },
    { masks: three.slice(0, 2), options: { digits: '5-9/0-4' }, args: ['--digits', '5-9/0-4'], by: 'digit', digits: '5-9/0-4' },
  ];
  for (const { masks, options, args, by, digits } of cases) {
    const what = `${masks.length} ${JSON.stringify(options)}`;
    const made = api.make(masks.map(committed), options);
    assert.equal(made.source, pictor(['make', ...args, ...masks]), what);
    assert.equal(made.frames.length, masks.length, what);
    if (masks.length === 2) assert.deepEqual([made.first, made.second], made.frames, what);
    else assert.equal(made.first, undefined, what);
    // Each frame's picture is what the animation's frames print.
    const frames = api.framesOf(made.source);
    assert.deepEqual(made.frames.map((f) => `${f.picture}\n`), frames, what);
    assert.notEqual(frames[0], frames[1], what);
    for (const frame of frames) {
      const report = api.check(frame);
      assert.equal(report.ok, true, what);
      assert.deepEqual([report.frames, report.chosenBy, report.digits], [masks.length, by, digits], what);
    }
  }
  const pair = api.check(portrait);
  assert.deepEqual([pair.frames, pair.chosenBy], [2, null]);
});

test('the animated SVG is what pictor render --format svg draws of the animation', () => {
  const made = api.make([first, second, first], { by: 'step' });
  inTemporary((dir) => {
    const file = path.join(dir, 'walk.cpp');
    writeFileSync(file, made.source);
    const frames = api.framesOf(made.source);
    assert.equal(api.animationSvg(frames), pictor(['render', file, '--format', 'svg']));
    const fast = api.animation(made.source, { fps: 10 });
    assert.equal(fast.svg, pictor(['render', file, '--format', 'svg', '--fps', '10']));
    assert.deepEqual(fast.frames, frames);
    assert.equal(fast.fps, 10);
    // The rate reported when none is given is the one the SVG is drawn at.
    const { fps } = api.animation(made.source);
    assert.equal(api.animationSvg(frames, { fps }), api.animationSvg(frames));
  });
});

// A fault in a frame's code shows in the other frames' pictures: each such
// place names its frame, as the command line names the picture.
test('check places a fault in an animation\'s frame as pictor check does', () => {
  const source = pictor(['make', '--by', 'step', 'shapes/first.txt', 'shapes/second.txt',
    'shapes/first.txt']);
  const at = 1188;
  const faulty = source.slice(0, at) + (source[at] === 'x' ? 'y' : 'x') + source.slice(at + 1);
  inTemporary((dir) => {
    const file = path.join(dir, 'faulty.cpp');
    writeFileSync(file, faulty);
    const cli = pictorRun(['check', file]).err;
    const report = api.check(faulty, file);
    assert.equal(report.ok, false);
    const ordinals = ['first', 'second', 'third'];
    const placed = report.diagnostics.filter((d) => d.frame !== null);
    assert.ok(placed.some((d) => d.frame === 2), JSON.stringify(report.diagnostics));
    for (const d of placed) {
      assert.ok(d.message.startsWith(`in the ${ordinals[d.frame]}-shape picture at ${d.line}:${d.column}: `),
        JSON.stringify(d));
      assert.ok(cli.includes(d.text), `${d.text}\n${cli}`);
    }
    assert.ok(report.diagnostics.some((d) => d.frame === null && d.in === 'file'));
  });
});

test('selectFrames takes the frames of an animated image as pictor make does', () => {
  const cases = [
    { count: 3, indices: [0, 1, 2], notes: 0 },
    { count: 25, indices: [0, 5, 10, 15, 20], notes: 1 },
    { count: 13, indices: [0, 1, 3, 4, 5, 7, 8, 9, 10, 12], notes: 1 },
    { count: 9, frames: '2-4,1', indices: [1, 2, 3, 0], notes: 0 },
    { count: 9, frames: '5-3', indices: [4, 3, 2], notes: 0 },
  ];
  for (const { count, frames, indices, notes } of cases) {
    const chosen = api.selectFrames(count, frames, 'walk.gif');
    assert.deepEqual(chosen.indices, indices, `${count} ${frames}`);
    assert.equal(chosen.notes.length, notes);
  }
  // The note names the option as the API spells it.
  const [note] = api.selectFrames(25, undefined, 'walk.gif').notes;
  assert.equal(note.severity, 'note');
  assert.match(note.message, /taking one frame in 5, 5 at an even step round the cycle, frames 1, 6, .* \(frames chooses others\)$/);
});

test('animations refuse what the command line refuses, in its words', () => {
  const masks = (n) => Array(n).fill(first);
  const cases = [
    { what: 'one mask', call: () => api.make(masks(1)), rule: 'usage' },
    { what: 'eleven masks', call: () => api.make(masks(11)), rule: 'usage' },
    { what: 'a choice the table lacks', call: () => api.make(masks(3), { by: 'time' }), rule: 'usage',
      match: /by/, option: 'by' },
    { what: 'digits by step', call: () => api.make(masks(3), { by: 'step', digits: '0-4/5/6-9' }),
      rule: 'usage', match: /digits says which build digits show each frame, and by step/, option: 'digits' },
    { what: 'digits of two frames for three', call: () => api.make(masks(3), { digits: '0-4/5-9' }),
      rule: 'usage', match: /digits gives 2 groups for 3 frames/, option: 'digits' },
    { what: 'names that do not match', call: () => api.make(masks(3), { names: ['a'] }), rule: 'usage',
      match: /names/ },
    { what: 'a mask of no ink, named', call: () => api.make([first, '  \n', first], { names: ['a', 'b', 'c'] }),
      rule: 'mask', file: 'b' },
    { what: 'frames as a make option', call: () => api.make(first, second, { frames: '1-3' }), rule: 'usage',
      match: /make has no option frames/ },
    { what: 'a frame past the last', call: () => api.selectFrames(3, '1,5', 'walk.gif'), rule: 'usage',
      match: /frame 5 is past the last of 3 frames/, file: 'walk.gif' },
    { what: 'a list too short', call: () => api.selectFrames(3, '2'), rule: 'usage' },
    { what: 'no rate', call: () => api.animationSvg(['a\n'], { fps: 0 }), rule: 'usage', match: /fps/,
      option: 'fps' },
    { what: 'an option play lacks', call: () => api.animationSvg(['a\n'], { width: 9 }), rule: 'usage',
      match: /play has no option width/ },
    { what: 'no frames', call: () => api.animationSvg([]), rule: 'usage', match: /frames/ },
    { what: 'the frames of a source that is no picture', call: () => api.framesOf('int main() {}\n'), rule: null },
  ];
  for (const c of cases) {
    assert.throws(c.call, (error) => {
      const [d] = error.diagnostics;
      if (c.rule) assert.equal(d.rule, c.rule, `${c.what}: ${JSON.stringify(d)}`);
      if (c.match) assert.match(d.message, c.match, c.what);
      if (c.option) assert.equal(d.option, c.option, c.what);
      if (c.file) assert.equal(d.file, c.file, c.what);
      return true;
    }, c.what);
  }
  // The counts are the core's, in its words.
  for (const n of [1, 11]) {
    const cli = pictorRun(['make', ...Array(n).fill('shapes/first.txt')]);
    const said = cli.err.split('\n').find((l) => l.includes('error: ')).replace(/^.*?error: /, '')
      .replace(/ \[[a-z-]+\]$/, '');
    assert.throws(() => api.make(masks(n)), (error) => error.diagnostics[0].message === said, `${n}: ${said}`);
  }
});
