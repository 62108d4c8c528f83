// The Check tab: a pasted or dropped source, the checker's diagnostics, each
// marked at its line and column in the text, and the figures of a clean one.
import { call } from './core_client.js';
import { dropOnPage, dropZone, listDiagnostics } from './ui.js';

const $ = (id) => document.getElementById(id);

/**
 * The offset of line `line`, column `column` (both from 1, in characters).
 * @param {string} text
 * @param {number} line
 * @param {number} column
 * @returns {number}
 */
function offsetOf(text, line, column) {
  let offset = 0;
  for (let k = 1; k < line; ++k) {
    const end = text.indexOf('\n', offset);
    if (end < 0) return text.length;
    offset = end + 1;
  }
  return Math.min(text.length, offset + column - 1);
}

/**
 * Shows `text` in the view with a mark at each diagnostic's place.
 * @param {string} text
 * @param {object[]} diagnostics
 */
function showMarked(text, diagnostics) {
  const places = [...new Map(diagnostics.filter((d) => d.line > 0)
    .map((d) => [offsetOf(text, d.line, d.column), d])).entries()]
    .sort((a, b) => a[0] - b[0]);
  const parts = [];
  let at = 0;
  for (const [offset, d] of places) {
    if (offset < at) continue;
    parts.push(text.slice(at, offset));
    const mark = document.createElement('mark');
    const cell = text[offset];
    mark.textContent = cell === undefined || cell === '\n' ? ' ' : cell;
    Object.assign(mark.dataset, { line: d.line, column: d.column });
    mark.title = `${d.line}:${d.column}: ${d.message} [${d.rule}]`;
    parts.push(mark);
    at = cell === '\n' || cell === undefined ? offset : offset + 1;
  }
  parts.push(text.slice(at));
  $('check-view').replaceChildren(...parts);
}

/**
 * The Markdown table of figures as an HTML table.
 * @param {string} markdown
 * @returns {HTMLTableElement}
 */
function figuresTable(markdown) {
  const table = document.createElement('table');
  const rows = markdown.trim().split('\n').filter((row) => !/^\|[-|\s]+\|$/.test(row));
  rows.forEach((row, k) => {
    const tr = table.insertRow();
    for (const cell of row.slice(1, -1).split('|')) {
      const td = document.createElement(k === 0 ? 'th' : 'td');
      td.textContent = cell.trim().replaceAll('`', '');
      tr.append(td);
    }
  });
  return table;
}

/**
 * Puts the caret of the text area at a diagnostic's place, with its line in
 * the middle of the text area, and its mark in view.
 * @param {{line:number, column:number}} d
 */
function pick(d) {
  const area = $('check-text');
  const offset = offsetOf(area.value, d.line, d.column);
  area.focus({ preventScroll: true });
  area.setSelectionRange(offset, offset + 1);
  const lineHeight = parseFloat(getComputedStyle(area).lineHeight);
  area.scrollTop = Math.max(0, (d.line - 0.5) * lineHeight - area.clientHeight / 2);
  document.querySelector(`#check-view mark[data-line="${d.line}"][data-column="${d.column}"]`)
    ?.scrollIntoView({ block: 'center' });
}

let latest = 0;

/** Checks the text area's source and shows what the checker says. */
async function check() {
  const text = $('check-text').value;
  const ticket = ++latest;
  if (!text.trim()) {
    $('check-status').textContent = '';
    listDiagnostics($('check-diagnostics'), []);
    $('check-view').replaceChildren();
    $('check-figures').replaceChildren();
    return;
  }
  const report = await call('check', text, 'source.cpp');
  if (ticket !== latest) return;
  $('check-status').textContent = report.ok
    ? 'Clean: it prints itself and keeps every rule.'
    : `${report.diagnostics.length} problem${report.diagnostics.length === 1 ? '' : 's'} found.`;
  document.body.dataset.checked = report.ok ? 'ok' : 'faulty';
  listDiagnostics($('check-diagnostics'), report.diagnostics, pick);
  showMarked(text, report.diagnostics);
  $('check-figures').replaceChildren(...(report.ok ? [figuresTable(report.figures)] : []));
}

/** The source's text area, file input and drop zones. */
export function setUpChecking() {
  let timer = null;
  const soon = () => {
    clearTimeout(timer);
    timer = setTimeout(check, 150);
  };
  const take = async (file) => {
    $('check-text').value = await file.text();
    check();
  };
  $('check-text').addEventListener('input', soon);
  $('check-file').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file) take(file);
  });
  dropZone($('check'), ([file]) => take(file));
  dropOnPage($('check'), ([file]) => take(file));
}
