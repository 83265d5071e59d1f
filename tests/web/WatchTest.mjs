// Links, watching and the player's own games in the page, in Chromium, against the native
// program: a link the page makes plays natively as its file; a link the native program makes
// opens in the page's watch, whose every seek shows the native caption (and frame) of its
// tick; the watch's controls by keys and clicks on a desktop and by touch on a phone; a damaged
// link said in the page; Share to the clipboard and to the system's share sheet; the games
// kept (the 20 best and the 20 last), watched, shared, downloaded and deleted; storage refused
// said once; and the day's game, its seed the native one.
//
// Usage: node WatchTest.mjs BUILD-WEB-DIR NATIVE-QUARNEL [SCREENSHOT-DIR]
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {bmpHash, check, closeAfter, launch, pageHooks, runTest, serve, sleep,
        waitFor} from './Harness.mjs';
import {daySeed, randomGame} from './Games.mjs';

const [webDir, nativeGame, shotDir] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-watch-'));
// Early ticks are compared frame for frame too: the native frames of these.
const FrameTicks = 120;

function native(args, options = {}) {
  return execFileSync(nativeGame, args, {cwd: work, maxBuffer: 1 << 28,
                                        stdio: ['ignore', 'pipe', 'pipe'], ...options}).toString();
}
const traceLines = (text) => text.split('\n').filter((l) => l !== '');
const captionOf = (line) => line.split(' ')[1];

// What the watch view says: shown or not, the tick, the last tick, the score, paused, speed.
function watchState(page) {
  return page.evaluate(() => {
    const view = document.getElementById('watch');
    const m = /^Tick (\d+) \/ (\d+) {2}Score (-?\d+)$/.exec(
        document.getElementById('watch-where').textContent);
    return {shown: !view.hidden && view.checkVisibility(), tick: m ? Number(m[1]) : 0,
            last: m ? Number(m[2]) : 0, score: m ? Number(m[3]) : 0,
            paused: document.getElementById('watch-play').getAttribute('aria-label') === 'Play',
            speed: parseInt(document.getElementById('watch-speed').textContent, 10),
            seek: Number(document.getElementById('watch-seek').value)};
  });
}
function waitWatch(page, test, what, timeout = 20000) {
  return waitFor(page, (source) => {
    const view = document.getElementById('watch');
    const m = /^Tick (\d+) \/ (\d+) {2}Score (-?\d+)$/.exec(
        document.getElementById('watch-where').textContent);
    const s = {shown: !view.hidden, tick: m ? Number(m[1]) : 0, last: m ? Number(m[2]) : 0,
               paused: document.getElementById('watch-play').getAttribute('aria-label') === 'Play',
               speed: parseInt(document.getElementById('watch-speed').textContent, 10)};
    return new Function('s', `return (${source})(s);`)(s);
  }, test.toString(), what, timeout);
}

// The canvas hashed as pageHooks hashes each tick's frame.
function canvasHash(page) {
  return page.evaluate(() => quarnelTest.canvasHash());
}

// The seek bar taken to a tick, as a drag of it ends there.
function seekTo(page, tick) {
  return page.evaluate((t) => {
    const seek = document.getElementById('watch-seek');
    seek.value = String(t);
    seek.dispatchEvent(new Event('input', {bubbles: true}));
    seek.dispatchEvent(new Event('change', {bubbles: true}));
  }, tick);
}

function shot(page, name) {
  return shotDir ? page.screenshot({path: path.join(shotDir, name)}) : null;
}

// Seeks to ticks drawn at random, each paused on the native caption of its tick, and on the
// native frame for the early ones; a seek back to a tick shows the same frame again.
async function checkSeeks(page, lines, what) {
  const frames = path.join(work, 'frames');
  const last = lines.length;
  let state = 12345;
  const random = (n) => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) % n;
  const targets = [1, last, 2, ...Array.from({length: 10}, () => 1 + random(last)),
                   ...Array.from({length: 4}, () => 1 + random(FrameTicks))];
  const wrong = [];
  const seen = new Map();
  for (const t of targets) {
    await seekTo(page, t);
    try {
      await page.waitForFunction((k) => document.getElementById('watch-where').textContent
          .startsWith(`Tick ${k} /`), {timeout: 10000, polling: 20}, t);
    } catch (e) {
      wrong.push(`tick ${t}: never shown (${JSON.stringify(await watchState(page))})`);
      continue;
    }
    const caption = await page.evaluate(() => Module.quarnelCaption);
    const hash = await canvasHash(page);
    if (caption !== captionOf(lines[t - 1])) wrong.push(`tick ${t}: ${caption} vs ${lines[t - 1]}`);
    if (t <= FrameTicks) {
      const expected = bmpHash(path.join(frames, String(t).padStart(6, '0') + '.bmp'));
      if (hash !== expected) wrong.push(`tick ${t}: the frame differs from the native one`);
    }
    if (seen.has(t) && seen.get(t) !== hash) wrong.push(`tick ${t}: a second seek shows another frame`);
    seen.set(t, hash);
  }
  check(wrong.length === 0 && (await watchState(page)).paused,
        `${what}: ${targets.length} seeks to random ticks (1 to ${last}) each show the native ` +
        'caption of the tick, the native frame for the early ones, and leave the watch paused',
        wrong.slice(0, 5).join('; '));
}

// A desktop's page that may use the clipboard, its console's errors kept.
async function desktopPage(browser, origin) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write',
                                             'clipboard-sanitized-write']);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
  await page.evaluateOnNewDocument(pageHooks);
  await page.evaluateOnNewDocument(() => {
    if (location.protocol === 'http:') localStorage.setItem('quarnel/score.atb', '0\r\n');
  });
  return {context, page, errors};
}

async function desktop(browser, origin, game, lines) {
  const {context, page, errors} = await desktopPage(browser, origin);

  // A link the page makes plays natively, tick for tick as its file.
  await page.goto(`${origin}/quarnel.html`);
  await waitFor(page, () => Module.quarnelStarted === true, null, 'desktop: the game starts');
  const pageLink = await page.evaluate((text) => QuarnelLink.make(Module.quarnelPageAddress(), text),
                                       game);
  check(pageLink.startsWith(`${origin}/quarnel.html#g=1.`), 'the page makes a link of its own address',
        pageLink.slice(0, 80));
  fs.writeFileSync(path.join(work, 'game.qrp'), game);
  const fromLink = native(['--headless', '--replay', pageLink, '--trace', '-']);
  check(traceLines(fromLink).length === lines.length &&
        fromLink === native(['--headless', '--replay', 'game.qrp', '--trace', '-']),
        `a link made by the page plays natively with the file's trace (${lines.length} ticks)`);

  // A link the native program makes opens in the page's watch, which shows the recording.
  const nativeLink = native(['--share', 'game.qrp', '--page-url', `${origin}/quarnel.html`]).trim();
  await page.goto(nativeLink);
  await waitWatch(page, (s) => s.shown && s.tick >= 1 && s.last > 1,
                  'desktop: a link made natively opens in the watch view');
  const started = await watchState(page);
  check(started.last === lines.length && started.speed === 1 && !started.paused,
        `the watch plays at speed 1, to the recording's last tick (${lines.length})`,
        JSON.stringify(started));
  await shot(page, 'watch-desktop.png');

  // The page's buttons, by clicks: pause, a tick forward and back, the speeds in turn.
  await page.click('#watch-play');
  await waitWatch(page, (s) => s.paused, 'the play button pauses');
  const at = 100;
  await seekTo(page, at);
  await waitWatch(page, (s) => s.paused && s.tick === 100, 'a seek leaves the watch paused');
  await page.click('#watch-forward');
  await waitWatch(page, new Function('s', `return s.paused && s.tick === ${at + 1};`),
                  'a tick forward shows the next tick');
  await page.click('#watch-back');
  await page.click('#watch-back');
  await waitWatch(page, new Function('s', `return s.paused && s.tick === ${at - 1};`),
                  'two ticks back show the tick before');
  check(await page.evaluate(() => document.activeElement === document.getElementById('canvas')),
        'the game has the keys back after a button');
  const speeds = [];
  for (let i = 0; i < 5; i++) {
    await page.click('#watch-speed');
    const want = [2, 4, 8, 16, 1][i];
    await waitWatch(page, new Function('s', `return s.speed === ${want};`), `the speed button: ${want}x`);
    speeds.push((await watchState(page)).speed);
  }
  check(speeds.join() === '2,4,8,16,1', 'the speed goes 2, 4, 8, 16 and back to 1', speeds.join());
  // A click on the seek bar's middle shows the tick under it.
  const bar = await page.$eval('#watch-seek', (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.x + r.width / 2, y: r.y + r.height / 2};
  });
  await page.mouse.click(bar.x, bar.y);
  await waitWatch(page, new Function('s', `return s.paused && Math.abs(s.tick - ${lines.length / 2}) < ${
                        lines.length / 20};`), 'a click on the seek bar\'s middle shows the middle tick');

  await checkSeeks(page, lines, 'desktop');

  // Share: the link to the clipboard, said in the page, also where the desktop's browser has
  // a share sheet; the link is the game's.
  await page.evaluate(() => {
    window.quarnelShared = [];
    navigator.share = (data) => Promise.resolve(quarnelShared.push(data));
  });
  await page.click('#watch-share');
  await waitFor(page, () => document.getElementById('note').textContent === 'Link copied' &&
                            !document.getElementById('note').hidden, null,
                'desktop: Share copies the link and says "Link copied"');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const back = await page.evaluate((l) => QuarnelLink.read(l).then((b) => new TextDecoder().decode(b)),
                                   copied);
  check(copied.startsWith(`${origin}/quarnel.html#g=1.`) && back === game &&
        await page.evaluate(() => quarnelShared.length === 0),
        'the link copied is the watched game\'s', copied.slice(0, 80));
  // S shares too, while the game has the keys; a clipboard refused shows the link to copy.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
  });
  await page.focus('#canvas');
  await page.keyboard.press('KeyS');
  await waitFor(page, () => document.getElementById('share').open &&
                            /#g=1\./.test(document.getElementById('share-link').value), null,
                'S shares too; with the clipboard refused the link is shown to copy');
  await page.click('#share button');

  // "Play these pieces": the watch ends, a game of the same seed is the player's.
  await page.focus('#canvas');
  await page.click('#watch-again');
  await waitWatch(page, (s) => !s.shown, '"Play these pieces" ends the watch');
  check(await page.evaluate(() => !document.documentElement.classList.contains('watching')),
        'the page is laid out as for playing again');

  // "Play from here" at a tick: the game goes on from it, the player's.
  await page.goto('about:blank');
  await page.goto(nativeLink);
  await waitWatch(page, (s) => s.shown && s.tick >= 1, 'the link opens again');
  await seekTo(page, 200);
  await waitWatch(page, (s) => s.tick === 200, 'a seek to tick 200');
  await page.focus('#canvas');
  await page.click('#watch-take');
  await waitWatch(page, (s) => !s.shown, '"Play from here" ends the watch');
  const before = await page.evaluate(() => quarnelTest.ticks.length);
  await page.focus('#canvas');
  await waitFor(page, (n) => quarnelTest.ticks.length > n + 3, before,
                'the game plays on from the tick, the player\'s');

  // A damaged link: said in the page, and the game starts on its title.
  for (const [name, link, said] of [
    ['cut short', nativeLink.slice(0, -30), /damaged or cut short|cut short/],
    ['of a newer version', nativeLink.replace('#g=1.', '#g=7.'), /newer version/],
    ['not base64url', `${origin}/quarnel.html#g=1.ab$cd`, /not one a link of a game holds/],
  ]) {
    await page.goto('about:blank');
    await page.goto(link);
    const ok = await waitFor(page, () => document.getElementById('message').open, null,
                             `a link ${name} is said in the page`);
    const text = await page.$eval('#message-text', (e) => e.textContent);
    check(ok && said.test(text) && /cannot be played/.test(text), `  it says: ${text}`);
    await page.click('#message button');
    await waitFor(page, () => quarnelTest.ticks.length > 2 && /^POINT:/.test(Module.quarnelCaption), null,
                  `after a link ${name} the game plays its title`);
  }
  // A replay that does not parse: the game says so.
  const broken = await page.evaluate((text) => QuarnelLink.make(Module.quarnelPageAddress(), text),
                                     'seed 1\n3* stLeft\n2* stNoSuchState\n');
  await page.goto('about:blank');
  await page.goto(broken);
  await waitFor(page, () => document.getElementById('message').open &&
                            /stNoSuchState/.test(document.getElementById('message-text').textContent),
                null, 'a link whose replay does not parse is said by the game, in the page');
  check(errors.length === 0, 'desktop: no errors on the console', errors.join('\n   | '));
  await context.close();
}

// Fingers on the touch screen, as the browser's own touch input delivers them.
async function tap(cdp, page, selector) {
  const p = await page.$eval(selector, (e) => {
    e.scrollIntoView({block: 'nearest'});
    const r = e.getBoundingClientRect();
    return {x: r.x + r.width / 2, y: r.y + r.height / 2};
  });
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: p.x, y: p.y, id: 1}]});
  await sleep(40);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// The buttons of a box shown on the screen (a long list scrolls): each at least 48 x 48, none
// over another.
function targets(page, selector) {
  return page.$$eval(selector, (all) => all.filter((b) => {
    const r = b.getBoundingClientRect();
    return b.checkVisibility() && r.bottom > 0 && r.top < innerHeight;
  }).map((b) => {
    const r = b.getBoundingClientRect();
    return {id: b.id || b.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            width: r.width, height: r.height};
  }));
}
function checkTargets(list, what, width, height) {
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const bad = list.filter((b, i) => b.width < 48 || b.height < 48 || b.left < 0 || b.right > width ||
                                    list.some((o, j) => j !== i && overlap(b, o)));
  check(list.length > 0 && bad.length === 0,
        `${what}: ${list.length} buttons, each at least 48 x 48, apart, on the screen`,
        JSON.stringify(bad));
}

async function phonePage(browser) {
  const width = 390;
  const height = 844;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/120.0 Mobile Safari/537.36',
    viewport: {width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  });
  await page.evaluateOnNewDocument(pageHooks);
  // The phone's share sheet: what it is handed is kept.
  await page.evaluateOnNewDocument(() => {
    localStorage.setItem('quarnel/score.atb', '0\r\n');
    window.quarnelShared = [];
    navigator.share = (data) => {
      quarnelShared.push(data);
      return Promise.resolve();
    };
    navigator.canShare = () => true;
  });
  const cdp = await page.createCDPSession();
  return {context, page, cdp, errors, width, height};
}

async function watchByTouch(browser, nativeLink, game, lines) {
  const {context, page, cdp, errors, width, height} = await phonePage(browser);
  await page.goto(nativeLink);
  await waitWatch(page, (s) => s.shown && s.tick >= 1, 'phone: the link opens in the watch view');
  checkTargets(await targets(page, '#watch button'), 'phone: the watch', width, height);
  check(await page.evaluate(() => !document.querySelector('button[aria-label="Move left"]').checkVisibility()),
        'phone: the touch buttons are put away while watching');
  await tap(cdp, page, '#watch-play');
  await waitWatch(page, (s) => s.paused, 'phone: a tap on the play button pauses');
  const at = (await watchState(page)).tick + 1;
  await tap(cdp, page, '#watch-forward');
  await waitWatch(page, new Function('s', `return s.tick === ${at};`), 'phone: a tap a tick forward');
  await tap(cdp, page, '#watch-back');
  await waitWatch(page, new Function('s', `return s.tick === ${at - 1};`), 'phone: a tap a tick back');
  await tap(cdp, page, '#watch-speed');
  await waitWatch(page, (s) => s.speed === 2, 'phone: a tap on the speed: 2x');
  await tap(cdp, page, '#watch-seek');
  await waitWatch(page, new Function('s', `return Math.abs(s.tick - ${lines.length / 2}) < ${
                        lines.length / 10};`), 'phone: a tap on the seek bar\'s middle shows its tick');
  await checkSeeks(page, lines, 'phone');
  await seekTo(page, Math.min(lines.length, 900));
  await waitWatch(page, new Function('s', `return s.tick === ${Math.min(lines.length, 900)};`),
                  'phone: a seek for the picture');
  await shot(page, 'watch-phone.png');
  await tap(cdp, page, '#watch-share');
  await waitFor(page, () => quarnelShared.length === 1, null, 'phone: Share opens the share sheet');
  const shared = await page.evaluate(() => quarnelShared[0]);
  const back = await page.evaluate((l) => QuarnelLink.read(l).then((b) => new TextDecoder().decode(b)),
                                   shared.url);
  check(back === game, 'phone: the share sheet has the game\'s link', shared.url.slice(0, 80));
  await tap(cdp, page, '#watch-take');
  await waitWatch(page, (s) => !s.shown, 'phone: a tap on "Play from here" ends the watch');
  await waitFor(page, () => document.querySelector('button[aria-label="Move left"]').checkVisibility(),
                null, 'phone: the touch buttons are back for playing');
  check(errors.length === 0, 'phone: no errors on the console', errors.join('\n   | '));
  await context.close();
}

// The player's games by touch: the 20 best and the 20 last of 45 games kept.
async function gamesByTouch(browser, origin, game) {
  const {context, page, cdp, errors, width, height} = await phonePage(browser);
  await page.goto(`${origin}/quarnel.html`);
  await waitFor(page, () => Module.quarnelStarted === true, null, 'phone: the game starts');
  const scores = Array.from({length: 45}, (_, i) => (i * 37) % 101);
  await page.evaluate((list, text) => {
    list.forEach((score, i) => Module.quarnelGameKept(text, score, 800 + i, i === 44 ? '2026-12-13' : ''));
  }, scores, game);
  const keptWant = new Set();
  scores.map((s, i) => ({s, i})).sort((a, b) => b.s - a.s || a.i - b.i).slice(0, 20)
      .forEach((g) => keptWant.add(g.i));
  for (let i = 25; i < 45; i++) keptWant.add(i);
  await tap(cdp, page, '#more [data-open="games"]');
  await waitFor(page, () => document.getElementById('games').open &&
                            document.querySelectorAll('#games-best li').length === 20, null,
                'phone: a tap on "Your games" lists them');
  const listed = await page.evaluate(() => ['games-best', 'games-last'].map((id) =>
      Array.from(document.querySelectorAll(`#${id} .game-words`)).map((e) => e.textContent)));
  const length = (ticks) => `${Math.floor(Math.round(ticks / 8) / 60)}:${String(Math.round(ticks / 8) % 60).padStart(2, '0')}`;
  const bestWant = [...scores.keys()].sort((a, b) => scores[b] - scores[a] || a - b).slice(0, 20);
  const lastWant = [...scores.keys()].reverse().slice(0, 20);
  const listedOk = (words, want) => words.length === 20 && words.every((w, k) =>
      w.startsWith(`Score ${scores[want[k]]} \u00b7 ${length(800 + want[k])} \u00b7 `));
  check(listedOk(listed[0], bestWant) && listedOk(listed[1], lastWant) &&
        /game of 2026-12-13$/.test(listed[1][0]),
        'phone: the 20 best by score and the 20 last, with score, length, date and day',
        JSON.stringify(listed.map((l) => l.slice(0, 3))));
  const stored = await page.evaluate(() => new Promise((resolve) => {
    indexedDB.open('quarnel').onsuccess = (e) => {
      e.target.result.transaction('games').objectStore('games').getAll().onsuccess =
          (r) => resolve(r.target.result.map((g) => g.ticks - 800));
    };
  }));
  check(stored.length === keptWant.size && stored.every((i) => keptWant.has(i)),
        `phone: the browser keeps those ${keptWant.size} games, no other`, JSON.stringify(stored));
  checkTargets(await targets(page, '#games button'), 'phone: your games', width, height);
  await shot(page, 'games-phone.png');

  // Each game: shared, downloaded, deleted, watched.
  await tap(cdp, page, '#games-best li:first-child .game-actions button:nth-child(2)');
  await waitFor(page, () => quarnelShared.length === 1 && /#g=1\./.test(quarnelShared[0].url), null,
                'phone: a game kept is shared');
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, {recursive: true});
  const browserSession = await browser.target().createCDPSession();
  await browserSession.send('Browser.setDownloadBehavior',
                            {behavior: 'allow', downloadPath: downloads, browserContextId: context.id});
  await tap(cdp, page, '#games-best li:first-child .game-actions button:nth-child(3)');
  let file = null;
  for (let i = 0; i < 200 && !file; i++) {
    file = fs.readdirSync(downloads).find((f) => f.endsWith('.qrp'));
    if (!file) await sleep(50);
  }
  check(file && /^quarnel-\d{4}-\d\d-\d\d-\d{4}-100\.qrp$/.test(file) &&
        fs.readFileSync(path.join(downloads, file), 'utf8') === game,
        'phone: a game kept downloads as its .qrp file', String(file));
  const firstLast = await page.$eval('#games-last li:first-child .game-words', (e) => e.textContent);
  await tap(cdp, page, '#games-last li:first-child .game-actions button:nth-child(4)');
  await waitFor(page, (w) => document.querySelector('#games-last li:first-child .game-words')
      .textContent !== w, firstLast, 'phone: a game kept is deleted');
  const storedCount = () => page.evaluate(() => new Promise((resolve) => {
    indexedDB.open('quarnel').onsuccess = (e) => {
      e.target.result.transaction('games').objectStore('games').count().onsuccess =
          (r) => resolve(r.target.result);
    };
  }));
  check(await storedCount() === keptWant.size - 1, 'phone: the browser keeps one game fewer');
  await tap(cdp, page, '#games-best li:first-child .game-actions button:nth-child(1)');
  await waitWatch(page, (s) => s.shown && s.tick >= 1 && location.hash.startsWith('#g=1.'),
                  'phone: a game kept is watched from its link');
  check(errors.length === 0, 'phone: no errors on the console', errors.join('\n   | '));
  await context.close();
}

// By keys on a desktop: the watch with the game's keys, a game played to its end kept, and
// "Your games" opened, listed and used from the keyboard.
async function byKeys(browser, origin, nativeLink, lines) {
  const {context, page, errors} = await desktopPage(browser, origin);
  await page.goto(nativeLink);
  await waitWatch(page, (s) => s.shown && s.tick >= 1, 'keys: the link opens in the watch view');
  await page.focus('#canvas');
  const key = async (name, test, what) => {
    await page.keyboard.press(name);
    return waitWatch(page, test, `keys: ${what}`);
  };
  await key('KeyP', (s) => s.paused, 'P pauses');
  await key('End', new Function('s', `return s.paused && s.tick === ${lines.length};`),
            'End shows the last tick');
  await key('Home', (s) => s.paused && s.tick === 1, 'Home shows the first tick');
  await key('PageDown', (s) => s.tick === 81, 'Page Down seeks ten seconds on');
  await key('Period', (s) => s.tick === 82, '. steps a tick forward');
  await key('Comma', (s) => s.tick === 81, ', steps a tick back');
  await key('BracketRight', (s) => s.speed === 2, '] plays faster');
  await key('BracketLeft', (s) => s.speed === 1, '[ plays slower');
  check(captionOf(lines[80]) === await page.evaluate(() => Module.quarnelCaption),
        'keys: the caption at tick 81 is the native one');
  await page.keyboard.press('KeyS');
  await waitFor(page, () => document.getElementById('note').textContent === 'Link copied', null,
                'keys: S copies the link');
  await key('KeyP', (s) => !s.paused, 'P plays on');
  await key('KeyN', (s) => !s.shown, 'N plays these pieces: the watch ends');
  await page.goto('about:blank');
  await page.goto(nativeLink);
  await waitWatch(page, (s) => s.shown && s.tick >= 1, 'keys: the link opens again');
  await page.focus('#canvas');
  await key('End', new Function('s', `return s.tick === ${lines.length};`), 'End again');
  await key('KeyT', (s) => !s.shown, 'T plays from here: the watch ends');
  const from = await page.evaluate(() => quarnelTest.ticks.length);
  await waitFor(page, (n) => quarnelTest.ticks.length > n + 3, from,
                'keys: the game plays on from the recording\'s last tick');

  // A game played to its end is kept, with the score the bar says; its replay is that game.
  await page.goto(`${origin}/quarnel.html?seed=2`);
  await waitFor(page, () => Module.quarnelStarted === true, null, 'keys: a game on the title');
  await page.focus('#canvas');
  await page.keyboard.down('z');
  await waitFor(page, () => /BYC:[1-9]/.test(Module.quarnelCaption), null, 'keys: Z starts a game');
  await page.keyboard.up('z');
  await page.keyboard.down('ArrowDown');
  const over = await waitFor(page, () => /^Game over: \d+$/.test(
      document.getElementById('last-game').textContent), null, 'keys: Down held ends the game', 120000);
  await page.keyboard.up('ArrowDown');
  if (over) {
    const score = Number(/\d+$/.exec(await page.$eval('#last-game', (e) => e.textContent))[0]);
    // Opened from the keyboard: the button focused, Enter.
    await page.focus('#games-open');
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.getElementById('games').open &&
                              document.querySelectorAll('#games-last li').length === 1, null,
                  'keys: Enter on "Your games" lists the game just played');
    const kept = await page.evaluate(() => new Promise((resolve) => {
      indexedDB.open('quarnel').onsuccess = (e) => {
        e.target.result.transaction('games').objectStore('games').getAll().onsuccess =
            (r) => resolve(r.target.result[0]);
      };
    }));
    fs.writeFileSync(path.join(work, 'kept.qrp'), kept.text);
    const replayed = traceLines(native(['--headless', '--replay', 'kept.qrp', '--trace', '-']));
    const ended = replayed.find((l) => / ph=7 /.test(l));
    check(kept.score === score && ended && / sc=(\d+)/.exec(ended)[1] === String(score) &&
          kept.day === '' && kept.ticks > 0,
          `keys: the game kept has the score the bar said (${score}), and its replay plays ` +
          'natively to that score', JSON.stringify({score: kept.score, ticks: kept.ticks, ended}));
    // Tab from the dialog's first button to the game's Watch, then its Share; Enter shares.
    const focused = () => page.evaluate(() => document.activeElement.textContent);
    let steps = 0;
    while (await focused() !== 'Share' && steps++ < 10) await page.keyboard.press('Tab');
    await page.evaluate(() => { document.getElementById('note').textContent = ''; });
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.getElementById('note').textContent === 'Link copied', null,
                  'keys: Tab to a game\'s Share and Enter copies its link');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const back = await page.evaluate(
        (l) => QuarnelLink.read(l).then((b) => new TextDecoder().decode(b)), copied);
    check(back === kept.text, 'keys: the link copied is the kept game\'s');
    await page.keyboard.press('Escape');
    await waitFor(page, () => !document.getElementById('games').open &&
                              document.activeElement === document.getElementById('canvas'), null,
                  'keys: Escape closes the list, the game has the keys back');
  }
  check(errors.length === 0, 'keys: no errors on the console', errors.join('\n   | '));
  await context.close();
}

// A browser that refuses its storage: said once, and the game plays on.
async function refused(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(pageHooks);
  await page.evaluateOnNewDocument(() => {
    localStorage.setItem('quarnel/score.atb', '0\r\n');
    IDBObjectStore.prototype.add = function () {
      throw new DOMException('full', 'QuotaExceededError');
    };
  });
  await page.goto(`${origin}/quarnel.html`);
  await waitFor(page, () => Module.quarnelStarted === true, null, 'full storage: the game starts');
  await page.evaluate(() => {
    window.quarnelNotes = [];
    new MutationObserver(() => { quarnelNotes.push(document.getElementById('note').textContent); })
        .observe(document.getElementById('note'), {childList: true, characterData: true, subtree: true});
    Module.quarnelGameKept('seed 1\n', 10, 5, '');
  });
  await waitFor(page, () => /cannot be kept: the browser's storage for this site is full/.test(
      document.getElementById('note').textContent), null, 'a full storage is said');
  await page.evaluate(() => Module.quarnelGameKept('seed 1\n', 11, 5, ''));
  await sleep(500);
  check(await page.evaluate(() => quarnelNotes.length) === 1, 'it is said once');
  const ticks = await page.evaluate(() => quarnelTest.ticks.length);
  await page.focus('#canvas');
  await waitFor(page, (n) => quarnelTest.ticks.length > n + 2, ticks, 'the game plays on');

  // No IndexedDB at all: said too.
  const other = await context.newPage();
  await other.evaluateOnNewDocument(() => {
    localStorage.setItem('quarnel/score.atb', '0\r\n');
    indexedDB.open = () => { throw new DOMException('refused', 'SecurityError'); };
  });
  await other.goto(`${origin}/quarnel.html`);
  await waitFor(other, () => Module.quarnelStarted === true, null, 'storage refused: the game starts');
  await other.evaluate(() => Module.quarnelGameKept('seed 1\n', 10, 5, ''));
  await waitFor(other, () => /cannot be kept: the browser refuses/.test(
      document.getElementById('note').textContent), null, 'storage refused is said');
  await context.close();
}

// The day's game: the bar says the day, and its seed is the native one.
async function day(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
  await page.evaluateOnNewDocument(pageHooks);
  await page.evaluateOnNewDocument(() => {
    if (location.protocol === 'http:') localStorage.setItem('quarnel/score.atb', '0\r\n');
  });
  await page.goto(`${origin}/quarnel.html`);
  await waitFor(page, () => Module.quarnelStarted === true, null, 'day: the page starts');
  const today = new Date().toISOString().slice(0, 10);
  await page.click('#today');
  await waitFor(page, (d) => location.search === `?daily=${d}` && Module.quarnelStarted === true,
                today, '"Today\'s game" loads the page with today\'s date (UTC)');
  check(await page.$eval('#day', (e) => e.checkVisibility() && e.innerText) ===
        `Today's game ${today}`, 'the bar says it is today\'s game, and which day');
  // By touch, upright and sideways, the bar says the day in short, whole within the bar
  // beside the longest words.
  for (const [w, h] of [[390, 844], [844, 390], [360, 740]]) {
    const phonePage = await context.newPage();
    await phonePage.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile',
      viewport: {width: w, height: h, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
                 isLandscape: w > h}});
    await phonePage.goto(`${origin}/quarnel.html?daily=2026-12-13`);
    await waitFor(phonePage, () => Module.quarnelStarted === true, null, `${w}x${h}: a day's game`);
    const bar = await phonePage.evaluate(() => {
      for (const [id, text] of [['score', 'Score 99999'], ['best', 'New best: 99999'],
                                ['last-game', 'Last game: 99999']]) {
        const e = document.getElementById(id);
        e.textContent = text;
        e.hidden = false;
      }
      const b = document.getElementById('bar').getBoundingClientRect();
      const shown = Array.from(document.querySelectorAll('#words > span, #rules summary'))
          .filter((e) => e.checkVisibility());
      return {day: document.getElementById('day').innerText,
              bad: shown.filter((e) => {
                const r = e.getBoundingClientRect();
                return e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1 ||
                       r.top < b.top - 1 || r.bottom > b.bottom + 1 || r.left < b.left - 1 ||
                       r.right > b.right + 1;
              }).map((e) => e.id || e.textContent)};
    });
    check(bar.day === 'Day 2026-12-13' && bar.bad.length === 0,
          `${w}x${h}: by touch the bar says "Day 2026-12-13", its words whole within it`,
          JSON.stringify(bar));
    checkTargets(await targets(phonePage, '#more button, .pad button, #bar button'),
                 `${w}x${h}: "Your games", "Today's game", the touch buttons and the bar's`, w, h);
    await phonePage.close();
  }
  for (const d of ['2026-12-13', '2027-02-28']) {
    await page.goto(`${origin}/quarnel.html?daily=${d}&record=day.qrp`);
    await page.focus('#canvas');
    await page.keyboard.down('z');
    await waitFor(page, () => /BYC:[1-9]/.test(Module.quarnelCaption), null, `${d}: Z starts the day's game`);
    await page.keyboard.up('z');
    await page.focus('#fullscreen');
    await sleep(300);
    const recording = await page.evaluate(
        () => new TextDecoder().decode(Module.FS.readFile('day.qrp')));
    const seed = Number(/^seed (\d+)$/m.exec(recording)?.[1]);
    fs.writeFileSync(path.join(work, 'day.qrp'), recording);
    const withDay = native(['--headless', '--replay', 'day.qrp', '--daily', d, '--ticks', '60',
                            '--trace', '-']);
    const withSeed = native(['--headless', '--replay', 'day.qrp', '--seed', String(daySeed(d)),
                             '--ticks', '60', '--trace', '-']);
    check(seed === daySeed(d) && withDay === withSeed && new RegExp(d).test(recording),
          `${d}: the page's seed ${seed} is the day's (FNV-1a ${daySeed(d)}), the native one, ` +
          'and the recording names the day', recording.split('\n').slice(0, 3).join(' | '));
  }
  await context.close();
}

async function main() {
  const server = await serve(() => webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch(path.join(work, 'profile'));
  await closeAfter({browser, server, work}, async () => {
    const game = randomGame(20261213, 4000);
    fs.writeFileSync(path.join(work, 'game.qrp'), game);
    const lines = traceLines(native(['--headless', '--replay', 'game.qrp', '--trace', '-']));
    native(['--headless', '--replay', 'game.qrp', '--ticks', String(FrameTicks), '--frames', 'frames']);
    const nativeLink = native(['--share', 'game.qrp', '--page-url', `${origin}/quarnel.html`]).trim();
    await desktop(browser, origin, game, lines);
    await byKeys(browser, origin, nativeLink, lines);
    await watchByTouch(browser, nativeLink, game, lines);
    await gamesByTouch(browser, origin, game);
    await refused(browser, origin);
    await day(browser, origin);
  });
}

runTest(main);
