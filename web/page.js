// The page around the game: the frame scaled to the window, the bar under it (the score, the
// player's own best and last game in words, the rules' caption a tap away, the sound button),
// full screen, the pause and the message box, and the best scores kept in the browser's
// storage.
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const screen = document.getElementById('screen');
  const status = document.getElementById('status');
  const rules = document.getElementById('rules');
  const paused = document.getElementById('paused');
  const dialog = document.getElementById('message');
  const Width = 640;
  const Height = 480;
  // The game reads and writes score.atb in its current directory, which is this one.
  const Home = '/quarnel';
  const ScoreFile = Home + '/score.atb';
  const ScoreKey = 'quarnel/score.atb';
  // The player's own best, apart from the rules' best score (which the game never raises).
  const BestKey = 'quarnel/best';

  Module.canvas = canvas;
  // The page's query gives the command line: ?seed=42&record=game.qrp is --seed 42 --record
  // game.qrp (files are in the page's own storage).
  Module.arguments = [];
  // (Emscripten's minifier takes no destructuring: plain forms only in this file.)
  new URLSearchParams(location.search).forEach((value, name) => {
    Module.arguments.push('--' + name);
    if (value !== '') Module.arguments.push(value);
  });

  // As large as fits with the 4:3 shape kept; whole pixels on the page, black around.
  function fit() {
    const scale = Math.min(screen.clientWidth / Width, screen.clientHeight / Height);
    if (!(scale > 0)) return;
    canvas.style.width = Math.floor(Width * scale) + 'px';
    canvas.style.height = Math.floor(Height * scale) + 'px';
  }
  new ResizeObserver(fit).observe(screen);
  fit();

  // The bar's text is set only when what it says changes; the caption changes at most once a
  // tick, and is written out only while the player has it shown. (The game keeps the page's
  // title, which follows the caption more slowly.)
  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }
  const scoreLine = document.getElementById('score');
  Module.quarnelCaptionShown = (caption) => {
    // The caption of a lock tick is the piece's column and row: the score stands as it was.
    const point = /^POINT:(-?\d+)HIGH:/.exec(caption);
    if (point) setText(scoreLine, 'Score ' + point[1]);
    if (rules.open) setText(status, caption);
  };
  rules.addEventListener('toggle', () => {
    if (rules.open) setText(status, Module.quarnelCaption || '');
  });
  // A look at the caption leaves the game playing, as the sound button does.
  rules.querySelector('summary').addEventListener('click', () => { canvas.focus(); });

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      // Played by touch, the buttons go full screen with the frame.
      const touch = document.documentElement.classList.contains('touch');
      const target = touch ? document.documentElement : screen;
      if (target.requestFullscreen) target.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  }
  Module.quarnelToggleFullScreen = toggleFullScreen;
  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
  // Some phones' browsers have no full screen for a page (an installed page is one already).
  document.getElementById('fullscreen').hidden = !document.fullscreenEnabled;
  // In the key's own handler, since browsers allow full screen only there.
  document.addEventListener('keydown', (event) => {
    if (event.repeat) return;
    if (event.key === 'F11' || (event.altKey && event.key === 'Enter')) {
      event.preventDefault();
      toggleFullScreen();
    }
  }, true);

  // The game plays while the page is seen and the game has the keyboard.
  function active() {
    return !document.hidden && document.hasFocus() && document.activeElement === canvas;
  }
  Module.quarnelPageActive = active;
  function showPaused() { paused.hidden = active() || !Module.quarnelStarted || dialog.open; }
  for (const type of ['focus', 'blur']) canvas.addEventListener(type, showPaused);
  window.addEventListener('blur', showPaused);
  window.addEventListener('focus', showPaused);
  screen.addEventListener('mousedown', () => { canvas.focus(); });
  Module.quarnelOnStart = () => {
    if (!dialog.open) canvas.focus();
    showPaused();
  };

  // The player's own best, kept in the browser's storage as soon as a game beats it.
  const bestLine = document.getElementById('best');
  function storedBest() {
    try { return Math.max(0, Number(localStorage.getItem(BestKey)) || 0); } catch (e) {
      return 0;  // storage refused: this visit's best
    }
  }
  let best = storedBest();
  setText(bestLine, 'Your best: ' + best);
  // A game's end stays said until the next game starts, its score then as the last game's.
  const lastGame = document.getElementById('last-game');
  let ended = null;
  Module.quarnelLastGame = (score) => {
    if (score === null) {
      if (ended !== null) setText(lastGame, 'Last game: ' + ended);
      bestLine.classList.remove('new');
      setText(bestLine, 'Your best: ' + best);
      return;
    }
    ended = score;
    lastGame.hidden = false;
    setText(lastGame, 'Game over: ' + score);
    // Another of the page's tabs may have beaten it meanwhile.
    best = Math.max(best, storedBest());
    if (score > best) {
      best = score;
      try { localStorage.setItem(BestKey, String(best)); } catch (e) {
        console.warn('quarnel: your best score cannot be kept in this browser: ' + e);
      }
      bestLine.classList.add('new');
      setText(bestLine, 'New best: ' + best);
    } else {
      setText(bestLine, 'Your best: ' + best);
    }
  };

  // The sound button says whether the sound is on; a press switches it, as M does.
  const muteButton = document.getElementById('mute');
  const muteLabel = document.getElementById('mute-label');
  muteButton.addEventListener('click', () => {
    Module.quarnelMuteAsked = true;
    canvas.focus();
  });
  Module.quarnelShowMuted = (muted) => {
    Module.quarnelMuted = muted;
    setText(muteLabel, muted ? 'Sound off' : 'Sound on');
    muteButton.setAttribute('aria-pressed', String(!muted));
  };

  // The player's pause: the frame dimmed on the page (its pixels are left as they are) under a
  // word naming the keys that play on, the player's own if the settings give any.
  const word = document.getElementById('player-paused');
  function pauseKeys() {
    let keys = null;
    try { keys = JSON.parse(localStorage.getItem('quarnel/settings') || '{}').keys.pause; } catch (e) {
      /* none of the player's own */
    }
    const names = Array.isArray(keys) && keys.length ? keys.map(String) : ['P', 'Esc'];
    return names.length === 1 ? names[0]
                              : names.slice(0, -1).join(', ') + ' or ' + names[names.length - 1];
  }
  Module.quarnelShowPaused = (paused) => {
    if (paused) word.textContent = 'Paused: press ' + pauseKeys() + ' to play on';
    word.hidden = !paused;
    canvas.style.filter = paused ? 'brightness(0.5)' : '';
  };

  // A hidden page may never be shown again, and an unloaded one is gone: the game keeps what
  // it must at once (the best score), as the loop does not run for a hidden page.
  function suspend() {
    if (Module.quarnelStarted && Module._quarnel_page_suspend) Module._quarnel_page_suspend();
  }
  document.addEventListener('visibilitychange', () => {
    showPaused();
    if (document.hidden) suspend();
  });
  window.addEventListener('pagehide', suspend);

  // A message box of the game's, shown in the page; several at once are shown one after another.
  const messages = [];
  function nextMessage() {
    if (dialog.open || messages.length === 0) return;
    const message = messages.shift();
    document.getElementById('message-title').textContent = message.title;
    // The game breaks its lines for a box of its own width; here they flow to the dialog's,
    // with the paragraphs kept.
    document.getElementById('message-text').textContent =
        message.text.split(/\n{2,}/).map((p) => p.replace(/\n/g, ' ')).join('\n\n');
    dialog.showModal();
  }
  dialog.addEventListener('close', () => {
    nextMessage();
    if (!dialog.open) canvas.focus();
    showPaused();
  });
  Module.quarnelShowMessage = (title, text) => {
    messages.push({title: title, text: text});
    nextMessage();
  };

  // score.atb lives in localStorage, which is written at once, also while the page unloads.
  function latin1(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 4096)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    return text;
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(Home);
    FS.chdir(Home);
    let saved = null;
    try { saved = localStorage.getItem(ScoreKey); } catch (e) { /* storage refused: start from 0 */ }
    if (saved !== null)
      FS.writeFile(ScoreFile, Uint8Array.from(saved, (c) => c.charCodeAt(0)));
  });
  // Copies the game's score.atb to the browser's storage, after the game has saved it.
  Module.quarnelStoreScore = () => {
    let bytes;
    try { bytes = FS.readFile(ScoreFile); } catch (e) { return; }
    try { localStorage.setItem(ScoreKey, latin1(bytes)); } catch (e) {
      console.warn('quarnel: the best score cannot be kept in this browser: ' + e);
    }
  };
})();
