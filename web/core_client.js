// The page's door to the core: requests to the worker, answers as promises;
// slow listings to a worker of their own, so that they never hold up a make.

/**
 * A worker running the core, and the requests it has yet to answer.
 * @returns {{post: (op: string, args: any[]) => Promise<any>, stop: (why: object) => void, busy: () => boolean}}
 */
function coreWorker() {
  let worker = null;
  const pending = new Map();
  let nextId = 0;
  const start = () => {
    worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
    worker.onmessage = ({ data }) => {
      const { resolve, reject } = pending.get(data.id);
      pending.delete(data.id);
      if (data.error) reject(data.error);
      else resolve(data.result);
    };
  };
  return {
    post(op, args) {
      if (!worker) start();
      const id = ++nextId;
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        worker.postMessage({ id, op, args });
      });
    },
    // The worker and what it was doing dropped; the next request starts another.
    stop(why) {
      worker?.terminate();
      worker = null;
      for (const { reject } of pending.values()) reject(why);
      pending.clear();
    },
    busy: () => pending.size > 0,
  };
}

const main = coreWorker();
const aside = coreWorker();

/**
 * Runs `op` of the API in the worker.
 * @param {string} op a function of the API (make, animation, check...), version or options
 * @param {...any} args
 * @returns {Promise<any>} the result; rejects with {message, diagnostics}
 */
export function call(op, ...args) {
  return main.post(op, args);
}

/** What a request dropped for a newer one rejects with. */
export const SUPERSEDED = { message: 'superseded by a newer request', diagnostics: [], superseded: true };

/**
 * Runs `op` in the worker for slow listings, dropping the one it is busy
 * with, if any: only the newest request's answer matters.
 * @param {string} op
 * @param {...any} args
 * @returns {Promise<any>} the result; rejects with {message, diagnostics}, or SUPERSEDED
 */
export function callAside(op, ...args) {
  if (aside.busy()) aside.stop(SUPERSEDED);
  return aside.post(op, args);
}
