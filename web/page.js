// The page: its two tabs, the core's version, and each tab set up.
import { call } from './core_client.js';
import { setUpChecking } from './check_tab.js';
import { setUpMaking } from './make_tab.js';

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
// Each option's control says what it does, in the core's words.
call('options').then((options) => {
  for (const { key, help } of options) {
    const control = document.querySelector(`.controls :is(input, select)[data-key="${key}"]`);
    if (!control || !help) continue;
    const note = document.createElement('small');
    note.className = 'help';
    note.dataset.key = key;
    note.textContent = help;
    control.closest('label').append(note);
  }
});
