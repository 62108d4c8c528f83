// The page's worker: runs the core off the main thread, one request at a time.
import { createPictor } from './pictor.mjs';

let ready = createPictor();

/**
 * The message of anything thrown: an Error's, or what else it is in words.
 * @param {any} error
 * @returns {string}
 */
function messageOf(error) {
  if (error instanceof Error && error.message) return error.message;
  return `the core failed (${String(error)}); try again, or reload the page`;
}

/**
 * Answers {id, op, args}: op is make, inks, selectFrames, framesOf,
 * animationSvg, animation, check or render, args its arguments,
 * or version or options, the API's values;
 * the reply is {id, result} or {id, error: {message, diagnostics}}. A
 * failure that is no refusal of the core's (an abort, a failed allocation
 * outside it) may leave the core unusable: the next request gets a new one.
 */
self.onmessage = async ({ data: { id, op, args } }) => {
  try {
    const api = await ready;
    const started = performance.now();
    const result = op === 'version' || op === 'options' ? api[op] : api[op](...args);
    self.postMessage({ id, result, ms: performance.now() - started });
  } catch (error) {
    if (!error?.diagnostics) ready = createPictor();
    self.postMessage({ id, error: { message: messageOf(error), diagnostics: error?.diagnostics ?? [] } });
  }
};
