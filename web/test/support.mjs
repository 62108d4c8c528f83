// Where the tests find the repository, the native build and the web build.
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

/** The repository's top folder. */
export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
/** The native build folder (PICTOR_BUILD, default build/). */
export const nativeBuild = path.resolve(root, process.env.PICTOR_BUILD ?? 'build');
/** The browser build folder (PICTOR_WEB_BUILD, default build-web/). */
export const webBuild = path.resolve(root, process.env.PICTOR_WEB_BUILD ?? 'build-web');
/** The page as served: the web build's dist/, the page's own files alone. */
export const webPage = path.join(webBuild, 'dist');

/**
 * A committed file's contents, as text.
 * @param {string} name path from the repository's top
 * @returns {string}
 */
export function committed(name) {
  return readFileSync(path.join(root, name), 'utf8');
}

/**
 * What the native pictor writes to standard output.
 * @param {string[]} args
 * @returns {string}
 */
export function pictor(args) {
  return execFileSync(path.join(nativeBuild, 'pictor'), args,
    { cwd: root, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

/**
 * The native pictor's status and both streams.
 * @param {string[]} args
 * @returns {{status: number, out: string, err: string}}
 */
export function pictorRun(args) {
  const result = spawnSync(path.join(nativeBuild, 'pictor'), args, { cwd: root, encoding: 'utf8' });
  return { status: result.status, out: result.stdout, err: result.stderr };
}
