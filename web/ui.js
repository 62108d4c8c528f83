// What both tabs show alike: lists of diagnostics, and drop zones for files.

/**
 * Lists diagnostics in `list`; a click on one calls `onPick` with it.
 * @param {HTMLElement} list
 * @param {object[]} diagnostics
 * @param {(d: object) => void} [onPick]
 */
export function listDiagnostics(list, diagnostics, onPick) {
  list.replaceChildren(...diagnostics.map((d) => {
    const item = document.createElement('li');
    const place = d.line ? `${d.line}:${d.column}: ` : '';
    const text = `${place}${d.message} [${d.rule}]`;
    Object.assign(item.dataset, { line: d.line, column: d.column, rule: d.rule });
    if (onPick && d.line) {
      const button = document.createElement('button');
      button.textContent = text;
      button.addEventListener('click', () => onPick(d));
      item.append(button);
    } else {
      item.textContent = text;
    }
    return item;
  }));
}

/**
 * Lets `zone` take dropped files, handing the first to `take`.
 * @param {HTMLElement} zone
 * @param {(file: File) => void} take
 */
export function dropZone(zone, take) {
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('drop');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('drop'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('drop');
    const [file] = event.dataTransfer.files;
    if (file) take(file);
  });
}
