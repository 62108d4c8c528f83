// The page's worker: runs the core off the main thread, one request at a time.
import { createPictor } from './pictor.mjs';

const ready = createPictor();

/**
 * Answers {id, op, args}: op is make, selectFrames, framesOf, animationSvg,
 * animation, check or render, args its arguments,
 * or version or options, the API's values;
 * the reply is {id, result} or {id, error: {message, diagnostics}}.
 */
self.onmessage = async ({ data: { id, op, args } }) => {
  try {
    const api = await ready;
    const started = performance.now();
    const result = op === 'version' || op === 'options' ? api[op] : api[op](...args);
    self.postMessage({ id, result, ms: performance.now() - started });
  } catch (error) {
    self.postMessage({ id, error: { message: error.message, diagnostics: error.diagnostics ?? [] } });
  }
};
