// A game opened from a link (#g=...), watched with controls under the frame: those the game's
// watch answers (platform/sdl, quarnel_watch_command), the tick and the score, and Share, which
// hands the link to the system's share sheet on a phone and to the clipboard elsewhere.
(function () {
  'use strict';
  const root = document.documentElement;
  const canvas = document.getElementById('canvas');
  const view = document.getElementById('watch');
  const seek = document.getElementById('watch-seek');
  const where = document.getElementById('watch-where');
  const playButton = document.getElementById('watch-play');
  const speedButton = document.getElementById('watch-speed');
  const note = document.getElementById('note');
  const shareDialog = document.getElementById('share');
  const WatchFile = '/quarnel/watch.qrp';
  const Speeds = [1, 2, 4, 8, 16];
  // The game's own commands (quarnel_watch_command).
  const Command = {playPause: 1, speed: 2, seek: 3, forward: 4, back: 5, fromHere: 6, again: 7};

  // A word over the frame for a few seconds, which leaves the game playing.
  let noteTimer = 0;
  function say(text) {
    note.textContent = text;
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { note.hidden = true; }, 4000);
  }
  Module.quarnelSay = say;

  // Links are made for the page itself, without its query: the game in the link is the game.
  function pageAddress() {
    return location.origin + location.pathname;
  }
  Module.quarnelPageAddress = pageAddress;

  // The link of a replay file's text: the system's share sheet on a phone, else the clipboard
  // (a desktop's share sheet, where there is one, has no "copy"), else a field to copy it from.
  function share(text, title) {
    return QuarnelLink.make(pageAddress(), text).then((link) => {
      const data = {title: 'Quarnel', text: title, url: link};
      const phone = root.classList.contains('touch') || matchMedia('(pointer: coarse)').matches;
      if (phone && navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        return navigator.share(data).catch((e) => {
          // The player closed the sheet: nothing to say.
          if (e.name !== 'AbortError') showLink(link);
        });
      }
      if (!navigator.clipboard || !navigator.clipboard.writeText) return showLink(link);
      return navigator.clipboard.writeText(link).then(() => { say('Link copied'); },
                                                      () => { showLink(link); });
    }, (e) => { say('The link cannot be made in this browser: ' + e.message); });
  }
  Module.quarnelShare = share;
  function showLink(link) {
    const field = document.getElementById('share-link');
    field.value = link;
    if (!shareDialog.open) shareDialog.showModal();
    field.focus();
    field.select();
  }
  shareDialog.addEventListener('close', () => { canvas.focus(); });

  // Opened from a link: the game it holds is written for the game to watch before it starts.
  let watched = null;
  Module.preRun = Module.preRun || [];
  if (QuarnelLink.holdsGame(location.hash)) {
    // Settled here at once, so that a damaged link is never a promise left rejected.
    const reading = QuarnelLink.read(location.hash).then((bytes) => ({bytes: bytes}),
                                                           (e) => ({error: e}));
    Module.preRun.push(() => {
      addRunDependency('quarnel-link');
      // Settled after every preRun, so the game's folder is there by then.
      reading.then((read) => {
        if (read.bytes) {
          FS.writeFile(WatchFile, read.bytes);
          watched = read.bytes;
          Module.arguments.push('--replay', WatchFile, '--watch');
          return;
        }
        // The game starts on its title instead, the player told why.
        const e = read.error;
        const why = e.quarnelLink ? e.message : String(e);
        console.warn('quarnel: the link cannot be played: ' + why);
        if (Module.quarnelShowMessage)
          Module.quarnelShowMessage('Quarnel', 'This link\'s game cannot be played: ' + why + '.');
      }).then(() => { removeRunDependency('quarnel-link'); });
    });
  }
  // What the game says on its standard error is kept: a game that stops as it starts (a link
  // whose replay does not parse, a query the game does not take) is said in the page's box
  // instead of leaving the page black.
  const said = [];
  Module.printErr = (text) => {
    said.push(text);
    if (said.length > 20) said.shift();
    console.warn(text);
  };
  Module.quit = (status, toThrow) => {
    if (status !== 0 && Module.quarnelShowMessage) {
      const text = said.filter((line) => !/^Try 'quarnel --help'/.test(line)).join('\n') ||
                   'The game stopped (status ' + status + ').';
      Module.quarnelShowMessage('Quarnel', watched ? 'This link\'s game cannot be played:\n\n' + text
                                                   : text);
    }
    throw toThrow;
  };

  // A link pasted into the address of the open page opens it.
  window.addEventListener('hashchange', () => {
    if (QuarnelLink.holdsGame(location.hash)) location.reload();
  });

  function command(cmd, arg) {
    if (!Module.quarnelStarted || !Module._quarnel_watch_command) return;
    Module._quarnel_watch_command(cmd, arg);
    if (Module.quarnelWake) Module.quarnelWake();
  }

  // What the game shows: the view follows it, the seek bar too unless the player holds it.
  let shown = {tick: 1, lastTick: 1, paused: 0, speed: 1};
  let held = false;
  Module.quarnelWatch = (watching, tick, lastTick, score, paused, speed) => {
    root.classList.toggle('watching', watching !== 0);
    view.hidden = watching === 0;
    if (watching === 0) {
      if (document.activeElement && view.contains(document.activeElement)) canvas.focus();
      return;
    }
    shown = {tick: tick, lastTick: lastTick, paused: paused, speed: speed};
    seek.max = String(lastTick);
    if (!held) seek.value = String(tick);
    const words = 'Tick ' + tick + ' / ' + lastTick + '  Score ' + score;
    if (where.textContent !== words) where.textContent = words;
    const label = paused ? 'Play' : 'Pause';
    if (playButton.getAttribute('aria-label') !== label) {
      playButton.setAttribute('aria-label', label);
      playButton.classList.toggle('paused', paused !== 0);
    }
    const times = speed + '\u00d7';
    if (speedButton.textContent !== times) speedButton.textContent = times;
  };

  // Each button gives the keys back to the game, which watches only while it has them.
  function button(id, action) {
    const b = document.getElementById(id);
    b.addEventListener('click', () => {
      action();
      canvas.focus({preventScroll: true});
    });
    return b;
  }
  button('watch-play', () => { command(Command.playPause, 0); });
  button('watch-back', () => { command(Command.back, 0); });
  button('watch-forward', () => { command(Command.forward, 0); });
  button('watch-speed', () => {
    const next = Speeds[(Speeds.indexOf(shown.speed) + 1) % Speeds.length];
    command(Command.speed, next);
  });
  button('watch-take', () => { command(Command.fromHere, 0); });
  button('watch-again', () => { command(Command.again, 0); });
  function shareWatched() {
    if (watched) share(watched, 'A game of Quarnel');
  }
  button('watch-share', shareWatched);

  // The seek bar: the game is taken to the tick held, at most once a frame while it moves.
  let seeking = false;
  function seekNow() {
    seeking = false;
    command(Command.seek, Number(seek.value));
  }
  seek.addEventListener('input', () => {
    held = true;
    if (!seeking) {
      seeking = true;
      requestAnimationFrame(seekNow);
    }
  });
  seek.addEventListener('change', () => {
    held = false;
    canvas.focus({preventScroll: true});
  });
  seek.addEventListener('pointerdown', () => { held = true; });
  seek.addEventListener('pointerup', () => { held = false; });

  // The game's own keys play, step and seek; the page's key is Share's, S, unless the player
  // has bound S to an action of the game.
  function bound(name) {
    try {
      const keys = JSON.parse(localStorage.getItem('quarnel/settings') || '{}').keys || {};
      return Object.keys(keys).some((action) => Array.isArray(keys[action]) &&
          keys[action].some((k) => String(k).trim().toLowerCase() === name));
    } catch (e) {
      return false;
    }
  }
  const shareKey = bound('s') ? null : 's';
  if (!shareKey) document.getElementById('watch-share').title = 'Share the link of this game';
  document.addEventListener('keydown', (event) => {
    if (view.hidden || event.repeat || event.ctrlKey || event.altKey || event.metaKey) return;
    if (document.activeElement !== canvas) return;
    if (shareKey && event.key.toLowerCase() === shareKey) {
      event.preventDefault();
      shareWatched();
    }
  });
})();
