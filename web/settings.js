// The player's settings in the page: marks, mute and keys, kept in the browser's storage and
// handed to the game as its settings file, which it reads as it starts.
(function () {
  'use strict';
  const Key = 'quarnel/settings';
  // Where the game looks for its settings file: ~/.config/quarnel/quarnel.toml of the page's
  // own file system.
  const Folder = '/home/web_user/.config/quarnel';
  const Actions = [
    ['left', 'Move left', 'H, Left, Keypad 4'],
    ['right', 'Move right', 'L, Right, Keypad 6'],
    ['down', 'Soft drop', 'J, Down, Keypad 2'],
    ['anticlockwise', 'Turn anticlockwise', 'Z, Space'],
    ['clockwise', 'Turn clockwise', 'X, Return'],
    ['mute', 'Sound off / on', 'M'],
    ['pause', 'Pause', 'P, Pause'],
    ['fullscreen', 'Full screen', 'Alt+Return (and always F11)'],
  ];
  const canvas = document.getElementById('canvas');
  const dialog = document.getElementById('settings');
  const form = document.getElementById('settings-form');
  const muteButton = document.getElementById('mute');

  function load() {
    try {
      const saved = JSON.parse(localStorage.getItem(Key) || '{}');
      return saved && typeof saved === 'object' ? saved : {};
    } catch (e) {
      return {};
    }
  }
  function names(text) {
    return text.split(',').map((name) => name.trim()).filter((name) => name !== '');
  }

  // The settings file the game reads: JSON's strings are TOML's basic strings.
  function toml(settings) {
    const lines = [];
    for (const name of ['marks', 'mute'])
      if (typeof settings[name] === 'boolean') lines.push(name + ' = ' + settings[name]);
    const keys = settings.keys || {};
    const bound = Actions.filter((a) => Array.isArray(keys[a[0]]));
    if (bound.length) lines.push('[keys]');
    for (const a of bound)
      lines.push(a[0] + ' = [' + keys[a[0]].map((k) => JSON.stringify(String(k))).join(', ') + ']');
    return lines.join('\n') + '\n';
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdirTree(Folder);
    FS.writeFile(Folder + '/quarnel.toml', toml(load()));
  });

  // The dialog: one row for each action, the keys as SDL names them, separated by commas.
  const rows = document.getElementById('settings-keys');
  for (const a of Actions) {
    const label = document.createElement('label');
    label.textContent = a[1] + ' ';
    const input = document.createElement('input');
    input.name = a[0];
    input.placeholder = a[2];
    input.size = 24;
    label.appendChild(input);
    rows.appendChild(label);
  }
  function open() {
    const settings = load();
    form.elements.marks.checked = settings.marks === true;
    form.elements.mute.checked = settings.mute === true;
    const keys = settings.keys || {};
    for (const a of Actions)
      form.elements[a[0]].value = Array.isArray(keys[a[0]]) ? keys[a[0]].join(', ') : '';
    dialog.showModal();
  }
  form.addEventListener('submit', (event) => {
    if (event.submitter && event.submitter.value !== 'save') return;
    const settings = {marks: form.elements.marks.checked, mute: form.elements.mute.checked, keys: {}};
    for (const a of Actions) {
      const given = names(form.elements[a[0]].value);
      if (given.length) settings.keys[a[0]] = given;
    }
    try { localStorage.setItem(Key, JSON.stringify(settings)); } catch (e) {
      console.warn('quarnel: the settings cannot be kept in this browser: ' + e);
    }
  });
  document.getElementById('settings-reset').addEventListener('click', () => {
    form.elements.marks.checked = false;
    form.elements.mute.checked = false;
    for (const a of Actions) form.elements[a[0]].value = '';
  });
  dialog.addEventListener('close', () => { canvas.focus(); });
  const opener = document.createElement('button');
  opener.type = 'button';
  opener.id = 'settings-open';
  opener.textContent = 'Settings';
  opener.title = 'Marks, sound and keys, kept in this browser';
  opener.addEventListener('click', open);
  muteButton.after(opener);

  // The player's own full-screen keys, beside F11 and Alt+Enter, which always switch; as the
  // game's keys, those the page was loaded with.
  const own = (load().keys || {}).fullscreen || [];
  document.addEventListener('keydown', (event) => {
    if (event.repeat || document.activeElement !== canvas) return;
    const pressed = (event.key.length === 1 ? event.key.toUpperCase() : event.key).toLowerCase();
    for (const name of own) {
      const alt = /^alt\+/i.test(name);
      const key = String(name).replace(/^alt\+/i, '').toLowerCase();
      if (alt === event.altKey && (key === pressed || (key === 'return' && pressed === 'enter')) &&
          !(key === 'f11' || (alt && key === 'return'))) {
        event.preventDefault();
        Module.quarnelToggleFullScreen();
      }
    }
  }, true);
})();
