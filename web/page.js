// The page: its two tabs, the core's version, and each tab set up.
import { call } from './core_client.js';
import { setUpChecking } from './check_tab.js';
import { setUpMaking } from './make_tab.js';
import { helpToggle } from './ui.js';

const $ = (id) => document.getElementById(id);

/** The two tabs, with the arrow keys moving between them. */
function setUpTabs() {
  const tabs = [$('tab-make'), $('tab-check')];
  const select = (tab) => {
    for (const t of tabs) {
      const on = t === tab;
      t.setAttribute('aria-selected', String(on));
      t.tabIndex = on ? 0 : -1;
      $(t.getAttribute('aria-controls')).hidden = !on;
    }
    tab.focus();
  };
  tabs.forEach((tab, k) => {
    tab.addEventListener('click', () => select(tab));
    tab.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
        select(tabs[(k + 1) % tabs.length]);
      }
    });
  });
}

setUpTabs();
// Kept copies of the page's files, so that it reloads offline.
navigator.serviceWorker?.register('sw.js').catch(() => {});
setUpMaking();
setUpChecking();
call('version').then((version) => { $('version').textContent = version; });
for (const button of document.querySelectorAll('button.about')) helpToggle(button);
// Each option's control says what it does, in the core's words, folded
// under a "?" beside it.
call('options').then((options) => {
  for (const { key, help } of options) {
    const control = document.querySelector(`.controls :is(input, select)[data-key="${key}"]`);
    if (!control || !help) continue;
    const label = control.closest('label');
    const name = [...label.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)
      .map((n) => n.textContent).join(' ').trim();
    const note = document.createElement('p');
    Object.assign(note, { className: 'help', id: `help-${key}`, hidden: true, textContent: help });
    note.dataset.key = key;
    const button = document.createElement('button');
    Object.assign(button, { type: 'button', className: 'about', textContent: '?' });
    button.setAttribute('aria-expanded', 'false');
    button.setAttribute('aria-controls', note.id);
    const words = document.createElement('span');
    words.className = 'visually-hidden';
    words.textContent = ` About ${name}`;
    button.append(words);
    helpToggle(button);
    label.after(button, note);
  }
});
