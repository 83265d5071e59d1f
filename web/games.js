// The player's own games, kept in the browser (IndexedDB) as the game hands them over at each
// game's end: the 20 best and the 20 last, each to watch, share, download or delete. And the
// day's game, the same pieces for every player that day (UTC).
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const dialog = document.getElementById('games');
  const Kept = 20;
  const Store = 'games';

  // Today's date as the game takes it: UTC, YYYY-MM-DD.
  function today() {
    return new Date().toISOString().slice(0, 10);
  }

  // The day's game: the page again, its command line the day.
  function playToday() {
    location.assign(location.origin + location.pathname + '?daily=' + today());
  }
  for (const b of document.querySelectorAll('[data-open="today"], #games-today'))
    b.addEventListener('click', playToday);
  // The bar says which day's game this is (`?daily` alone is today's).
  const query = new URLSearchParams(location.search);
  if (query.has('daily')) {
    const day = query.get('daily') || today();
    const line = document.getElementById('day');
    // In full on a desktop; by touch the bar has room for the short form only.
    const long = document.createElement('span');
    long.className = 'long';
    long.textContent = day === today() ? 'Today\'s game ' : 'Game of ';
    const short = document.createElement('span');
    short.className = 'short';
    short.textContent = 'Day ';
    line.append(long, short, day);
    line.hidden = false;
    document.documentElement.classList.add('daily');
  }

  // Storage that fails is said once; the game plays on, only without its games kept.
  let failed = false;
  function storageFailed(e) {
    console.warn('quarnel: your games cannot be kept in this browser: ' + e);
    if (failed) return;
    failed = true;
    const why = e && e.name === 'QuotaExceededError' ? 'the browser\'s storage for this site is full'
                                                   : 'the browser refuses to keep them';
    if (Module.quarnelSay) Module.quarnelSay('Your games cannot be kept: ' + why);
  }

  let opening = null;
  function database() {
    if (!opening) {
      opening = new Promise((resolve, reject) => {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        const request = indexedDB.open('quarnel', 1);
        request.onupgradeneeded = () => {
          request.result.createObjectStore(Store, {keyPath: 'id', autoIncrement: true});
        };
        request.onsuccess = () => { resolve(request.result); };
        request.onerror = () => { reject(request.error); };
        request.onblocked = () => { reject(new Error('blocked by another tab')); };
      });
      // Tried again at the next game, said only once.
      opening.catch(() => { opening = null; });
    }
    return opening;
  }

  // One transaction on the store, settled when it is done: `body` gets the store and its
  // result is the transaction's.
  function transaction(mode, body) {
    return database().then((db) => new Promise((resolve, reject) => {
      const t = db.transaction(Store, mode);
      let result;
      t.oncomplete = () => { resolve(result); };
      t.onabort = () => { reject(t.error || new Error('aborted')); };
      t.onerror = () => { reject(t.error); };
      try {
        body(t.objectStore(Store), (value) => { result = value; });
      } catch (e) {
        t.abort();
        reject(e);
      }
    }));
  }

  function best(games) {
    return games.slice().sort((a, b) => b.score - a.score || a.id - b.id).slice(0, Kept);
  }
  function last(games) {
    return games.slice().sort((a, b) => b.id - a.id).slice(0, Kept);
  }

  // A game kept, and those no longer among the best or the last let go.
  function keep(game) {
    return transaction('readwrite', (store) => {
      store.add(game);
      const all = store.getAll();
      all.onsuccess = () => {
        const games = all.result;
        const kept = new Set(best(games).concat(last(games)).map((g) => g.id));
        for (const g of games) if (!kept.has(g.id)) store.delete(g.id);
      };
    });
  }

  Module.quarnelGameKept = (text, score, ticks, day) => {
    keep({text: text, score: score, ticks: ticks, day: day, date: Date.now()})
        .then(() => { if (dialog.open) show(); }, storageFailed);
  };

  function all() {
    return transaction('readonly', (store, done) => {
      const request = store.getAll();
      request.onsuccess = () => { done(request.result); };
    });
  }

  function two(n) {
    return String(n).padStart(2, '0');
  }
  function when(ms) {
    const d = new Date(ms);
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
           two(d.getHours()) + ':' + two(d.getMinutes());
  }
  // A tick is 125 ms.
  function length(ticks) {
    const seconds = Math.round(ticks / 8);
    return Math.floor(seconds / 60) + ':' + two(seconds % 60);
  }

  function download(game) {
    const url = URL.createObjectURL(new Blob([game.text], {type: 'text/plain'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'quarnel-' + when(game.date).replace(' ', '-').replace(':', '') + '-' +
                 game.score + '.qrp';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => { URL.revokeObjectURL(url); }, 10000);
  }

  function watch(game) {
    QuarnelLink.make(Module.quarnelPageAddress(), game.text).then((link) => {
      // The same address as now reloads nowhere by itself: the page is loaded again.
      if (link === location.href) location.reload();
      else location.assign(link);
    });
  }

  function remove(game) {
    transaction('readwrite', (store) => { store.delete(game.id); }).then(show, storageFailed);
  }

  function row(game) {
    const li = document.createElement('li');
    const words = document.createElement('span');
    words.className = 'game-words';
    words.textContent = 'Score ' + game.score + ' \u00b7 ' + length(game.ticks) + ' \u00b7 ' +
                        when(game.date) + (game.day ? ' \u00b7 game of ' + game.day : '');
    const actions = document.createElement('span');
    actions.className = 'game-actions';
    const buttons = [['Watch', watch], ['Share', (g) => {
                       Module.quarnelShare(g.text, 'A game of Quarnel: ' + g.score + ' points');
                     }], ['Download', download], ['Delete', remove]];
    for (const b of buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = b[0];
      button.addEventListener('click', () => { b[1](game); });
      actions.appendChild(button);
    }
    li.append(words, actions);
    return li;
  }

  function fill(list, games) {
    list.replaceChildren.apply(list, games.map(row));
    list.previousElementSibling.hidden = games.length === 0;
  }
  function show() {
    return all().then((games) => {
      fill(document.getElementById('games-best'), best(games));
      fill(document.getElementById('games-last'), last(games));
      document.getElementById('games-none').hidden = games.length > 0;
    }, (e) => {
      storageFailed(e);
      document.getElementById('games-none').hidden = false;
    });
  }
  function open() {
    document.getElementById('games-today').textContent = 'Play today\'s game (' + today() + ')';
    show().then(() => { if (!dialog.open) dialog.showModal(); });
  }
  for (const b of document.querySelectorAll('[data-open="games"]')) b.addEventListener('click', open);
  dialog.addEventListener('close', () => { canvas.focus(); });
})();
