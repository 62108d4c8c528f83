// What both tabs show alike: lists of diagnostics, drop zones for files, and help folded away.

/**
 * Lists diagnostics in `list`, each said to be what it is (an error, a
 * warning or a note) in words and in its colour; a click on one calls
 * `onPick` with it.
 * @param {HTMLElement} list
 * @param {object[]} diagnostics
 * @param {(d: object) => void} [onPick]
 */
export function listDiagnostics(list, diagnostics, onPick) {
  list.replaceChildren(...diagnostics.map((d) => {
    const item = document.createElement('li');
    const severity = d.severity ?? 'error';
    item.className = severity;
    const said = document.createElement('span');
    said.className = 'severity';
    said.textContent = `${severity}: `;
    const place = d.line ? `${d.line}:${d.column}: ` : '';
    const text = `${place}${d.message} [${d.rule}]`;
    Object.assign(item.dataset, { line: d.line, column: d.column, rule: d.rule, severity });
    if (onPick && d.line) {
      const button = document.createElement('button');
      button.textContent = text;
      button.addEventListener('click', () => onPick(d));
      item.append(said, button);
    } else {
      item.append(said, text);
    }
    return item;
  }));
}

/** True when a drag carries files, not text or a link. */
const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');

/**
 * Lets `zone` take dropped files, handing them all to `take`.
 * @param {HTMLElement} zone
 * @param {(files: File[], event: DragEvent) => void} take
 */
export function dropZone(zone, take) {
  zone.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    zone.classList.add('drop');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('drop'));
  zone.addEventListener('drop', (event) => {
    zone.classList.remove('drop');
    if (!carriesFiles(event)) return;
    // Marks the drop as taken for dropOnPage below.
    event.preventDefault();
    const files = [...event.dataTransfer.files];
    if (files.length) take(files, event);
  });
}

/**
 * Lets the page take files dropped anywhere outside a drop zone while `panel`
 * is shown: a file that misses its zone is not opened by the browser in
 * place of the page, and what was typed stays.
 * @param {HTMLElement} panel
 * @param {(files: File[], event: DragEvent) => void} take
 */
export function dropOnPage(panel, take) {
  document.addEventListener('dragover', (event) => {
    if (panel.hidden || !carriesFiles(event)) return;
    event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (panel.hidden || event.defaultPrevented || !carriesFiles(event)) return;
    event.preventDefault();
    const files = [...event.dataTransfer.files];
    if (files.length) take(files, event);
  });
}

/**
 * Lets `button` unfold and fold the help it controls (its aria-controls),
 * saying which it is by aria-expanded.
 * @param {HTMLButtonElement} button
 */
export function helpToggle(button) {
  button.addEventListener('click', () => {
    const open = button.getAttribute('aria-expanded') !== 'true';
    button.setAttribute('aria-expanded', String(open));
    document.getElementById(button.getAttribute('aria-controls')).hidden = !open;
  });
}
