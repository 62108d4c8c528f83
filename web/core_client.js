// The page's door to the core: requests to the worker, answers as promises.

const worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
const pending = new Map();
let nextId = 0;

/**
 * Runs `op` of the API in the worker.
 * @param {string} op a function of the API (make, animation, check...), version or options
 * @param {...any} args
 * @returns {Promise<any>} the result; rejects with {message, diagnostics}
 */
export function call(op, ...args) {
  const id = ++nextId;
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, op, args });
  });
}

worker.onmessage = ({ data }) => {
  const { resolve, reject } = pending.get(data.id);
  pending.delete(data.id);
  if (data.error) reject(data.error);
  else resolve(data.result);
};
