// The player's settings in the page: the choices of the table of options that the page shows
// (marks, mute) and the keys, kept in the browser's storage and handed to the game as its
// settings file, which it reads as it starts and again whenever the dialog is saved.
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

  // The choices the dialog shows, from the table of options (options.js, made by the build):
  // a flag is a box to tick, a value with choices a list to pick from.
  const Options = Module.quarnelOptions || [];

  // The settings file the game reads: JSON's strings are TOML's basic strings.
  function toml(settings) {
    const lines = [];
    for (const o of Options) {
      const value = settings[o.setting];
      if (o.kind === 'flag' ? typeof value === 'boolean' : typeof value === 'string')
        lines.push(o.setting + ' = ' + JSON.stringify(value));
    }
    const keys = settings.keys || {};
    const bound = Actions.filter((a) => Array.isArray(keys[a[0]]));
    if (bound.length) lines.push('[keys]');
    for (const a of bound)
      lines.push(a[0] + ' = [' + keys[a[0]].map((k) => JSON.stringify(String(k))).join(', ') + ']');
    return lines.join('\n') + '\n';
  }
  function writeFile(settings) {
    FS.mkdirTree(Folder);
    FS.writeFile(Folder + '/quarnel.toml', toml(settings));
  }
  Module.preRun = Module.preRun || [];
  let written = false;  // the game's file system is up
  Module.preRun.push(() => {
    writeFile(load());
    written = true;
  });

  // The dialog: a row for each choice of the table, then one for each action, the keys as SDL
  // names them, separated by commas.
  const choices = document.getElementById('settings-options');
  for (const o of Options) {
    const label = document.createElement('label');
    let input;
    if (o.kind === 'flag') {
      input = document.createElement('input');
      input.type = 'checkbox';
      label.append(input, ' ' + o.label);
    } else {
      input = document.createElement('select');
      for (const choice of o.choices.split('|')) input.add(new Option(choice, choice));
      label.append(o.label + ' ', input);
    }
    input.name = o.setting;
    choices.appendChild(label);
  }
  function setChoices(settings) {
    for (const o of Options) {
      const field = form.elements[o.setting];
      if (o.kind === 'flag') field.checked = settings[o.setting] === true;
      else field.value = settings[o.setting] || o.choices.split('|')[0];
    }
  }
  const rows = document.getElementById('settings-keys');
  const keyField = (action) => form.elements['keys.' + action];
  for (const a of Actions) {
    const label = document.createElement('label');
    label.textContent = a[1] + ' ';
    const input = document.createElement('input');
    // Named apart from the choices: mute is both a choice and an action.
    input.name = 'keys.' + a[0];
    input.placeholder = a[2];
    input.size = 24;
    // What is wrong with a name is said beside it as it is typed, in the game's own words.
    const problem = document.createElement('span');
    problem.className = 'key-problem';
    problem.setAttribute('role', 'alert');
    problem.style.cssText = 'display: block; color: #a00; font-size: 12px';
    input.addEventListener('input', () => check(input));
    label.append(input, problem);
    rows.appendChild(label);
  }
  // The game's verdict on each name of a field ('' where all are known); nothing to say before
  // the game is up.
  function check(input) {
    let said = '';
    if (Module.quarnelStarted) {
      for (const name of names(input.value)) {
        said = Module.ccall('quarnel_key_problem', 'string', ['string'], [name]);
        if (said) break;
      }
    }
    input.nextElementSibling.textContent = said;
    input.setCustomValidity(said);
  }
  function open() {
    const settings = load();
    setChoices(settings);
    const keys = settings.keys || {};
    for (const a of Actions) {
      keyField(a[0]).value = Array.isArray(keys[a[0]]) ? keys[a[0]].join(', ') : '';
      check(keyField(a[0]));
    }
    dialog.showModal();
  }
  // The player's own full-screen keys, beside F11 and Alt+Enter, which always switch.
  let own = (load().keys || {}).fullscreen || [];
  // Saved settings apply at once: the game reads its file again for the keys and the marks,
  // and the mute goes through the sound button's way (page.js keeps what the game shows).
  form.addEventListener('submit', (event) => {
    if (event.submitter && event.submitter.value !== 'save') return;
    const settings = {keys: {}};
    for (const o of Options) {
      const field = form.elements[o.setting];
      settings[o.setting] = o.kind === 'flag' ? field.checked : field.value;
    }
    for (const a of Actions) {
      const given = names(keyField(a[0]).value);
      if (given.length) settings.keys[a[0]] = given;
    }
    try { localStorage.setItem(Key, JSON.stringify(settings)); } catch (e) {
      console.warn('quarnel: the settings cannot be kept in this browser: ' + e);
    }
    own = settings.keys.fullscreen || [];
    if (written) writeFile(settings);
    if (!Module.quarnelStarted) return;  // read as the game starts
    Module.quarnelSettingsSaved = true;
    if (settings.mute !== Boolean(Module.quarnelMuted)) Module.quarnelMuteAsked = true;
    if (Module.quarnelWake) Module.quarnelWake();
  });
  document.getElementById('settings-reset').addEventListener('click', () => {
    setChoices({});
    for (const a of Actions) {
      keyField(a[0]).value = '';
      check(keyField(a[0]));
    }
  });
  dialog.addEventListener('close', () => { canvas.focus(); });
  const opener = document.createElement('button');
  opener.type = 'button';
  opener.id = 'settings-open';
  opener.textContent = 'Settings';
  opener.title = 'Marks, sound and keys, kept in this browser';
  opener.addEventListener('click', open);
  muteButton.after(opener);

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
