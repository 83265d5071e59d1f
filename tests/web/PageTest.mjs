// Plays the game's page in the system's Chromium, headless, and checks it against the native
// program: the title frame pixel for pixel, a started game with its shutter and a piece moved
// and dropped, the caption, ticks stopping while the page is hidden or has no focus, the best
// score kept across a reload, and no error on the console. Every frame the page showed is then
// compared with the native program's frame of the same tick, replaying what the page recorded.
// The page runs nothing while nothing is due: no timer behind the box or while paused, ticks
// on the grid of deadlines also after a stall; and a game played to its end is said in the
// page's bar with the player's own best, kept in the browser's storage, the frames and
// captions still the native ones.
//
// Usage: node PageTest.mjs BUILD-WEB-DIR NATIVE-QUARNEL
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {bmpHash, check, closeAfter, launch, pageHooks, runTest, serve, sleep, StatusCaption,
        waitFor} from './Harness.mjs';


const [webDir, nativeGame] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-page-'));
const Seed = 305419896;
// A seed whose game, the Down key held, ends soon, with points from erased runs.
const EndSeed = 2;
const TickMicros = 125000;

// The RGB bytes of a 24-bit BMP, top row first.
function bmpRgb(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10);
  const width = b.readInt32LE(18);
  const height = b.readInt32LE(22);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgb = new Uint8Array(width * Math.abs(height) * 3);
  for (let y = 0; y < Math.abs(height); y++) {
    const row = offset + (height > 0 ? Math.abs(height) - 1 - y : y) * stride;
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 3;
      rgb[o] = b[row + x * 3 + 2];
      rgb[o + 1] = b[row + x * 3 + 1];
      rgb[o + 2] = b[row + x * 3];
    }
  }
  return rgb;
}

// The native program, headless, on a replay: its trace lines and its frame files. `files`
// are written beside the replay first (a score.atb, say).
function nativeRun(name, replayText, extra = [], files = {}) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir, {recursive: true});
  fs.writeFileSync(path.join(dir, 'replay.qrp'), replayText);
  for (const [file, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, file), text);
  const trace = execFileSync(nativeGame,
      ['--headless', '--replay', 'replay.qrp', '--trace', '-', '--frames', 'frames', ...extra],
      {cwd: dir, stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28}).toString();
  return {dir, lines: trace.split('\n').filter((l) => l !== '')};
}

const tickCount = (page) => page.evaluate(() => quarnelTest.ticks.length);
const audioState = (page) => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');

// No timer or frame callback runs in the page for a while (the page's own waits are over by
// then: this test's polling runs on the page's timers too).
async function checkNoCallbacks(page, what) {
  await sleep(300);
  const before = await page.evaluate(() => quarnelTest.callbacks);
  await sleep(1500);
  const ran = (await page.evaluate(() => quarnelTest.callbacks)) - before;
  check(ran === 0, `no timer or frame callback runs ${what}`, `${ran} ran`);
}

// The tick log's ticks against the grid of 125 ms deadlines, each run of ticks between a
// resume and a pause: a tick is due at the first deadline after the one before it began, and
// the log gives the moment each ended, so ticks k and j > k + 1 are at least (j - k - 1) ticks
// apart, less the time tick k took (at most TickTook on a busy machine). A burst after a stall
// or ticks running ahead of the grid break that. Returns the faults and the ticks checked.
function gridCheck(log) {
  const TickTook = 100000;
  const runs = [];
  for (const line of log.split('\n')) {
    const f = line.split(' ');
    if (f[0] === 'resume') runs.push([]);
    if (f[0] === 'tick' && runs.length > 0) runs[runs.length - 1].push({n: f[1], at: Number(f[2])});
  }
  const faults = [];
  let ticks = 0;
  for (const run of runs) {
    ticks += run.length;
    for (let k = 0; k < run.length; k++) {
      for (let j = k + 2; j < run.length; j++) {
        const least = (j - k - 1) * TickMicros - TickTook;
        if (run[j].at - run[k].at <= least) {
          faults.push(`ticks ${run[k].n} to ${run[j].n} in ${(run[j].at - run[k].at) / 1000} ms`);
        }
      }
    }
  }
  return {faults, ticks};
}

// Every frame the page showed is the native program's frame of the same tick, replaying the
// recording the page made with the best score `best`; returns what the page showed and the
// native trace lines.
async function checkFramesNative(page, name, recordingFile, best = null) {
  const shown = await page.evaluate(() => quarnelTest.ticks);
  const recording = await page.evaluate(
      (file) => Array.from(Module.FS.readFile(file)).map((c) => String.fromCharCode(c)).join(''),
      recordingFile);
  const replay = nativeRun(name, recording, ['--ticks', String(shown.length)],
                           best === null ? {} : {'score.atb': `${best}\r\n`});
  let first = -1;
  for (let i = 0; i < shown.length && first < 0; i++) {
    const expected = replay.lines[i].split(' ')[1];
    const hash = bmpHash(path.join(replay.dir, 'frames', String(i + 1).padStart(6, '0') + '.bmp'));
    if (shown[i].caption !== expected || shown[i].hash !== hash) first = i;
  }
  check(first < 0, `all ${shown.length} frames and captions equal the native replay's`,
        first < 0 ? '' : `tick ${first + 1}: ${shown[first].caption} vs ${replay.lines[first]}`);
  return {shown, lines: replay.lines};
}
const lastCaption = (page) => page.evaluate(() => Module.quarnelCaption);

async function main() {
  const server = await serve(() => webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch(path.join(work, 'profile'), [
    '--window-size=900,700',
    // As a browser on a desktop: sound only after the player's first gesture.
    '--autoplay-policy=user-gesture-required']);
  const consoleErrors = [];
  const open = async () => {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    page.on('pageerror', (e) => consoleErrors.push(String(e)));
    await page.evaluateOnNewDocument(pageHooks);
    return page;
  };
  await closeAfter({browser, server, work}, async () => {
    let page = await open();
    await page.goto(`${origin}/quarnel.html?seed=${Seed}&record=recording.qrp&tick-log=ticks.log`);
    await page.focus('#canvas');

    // The first start: no score.atb yet, said in the page's own box.
    if (await waitFor(page, () => document.getElementById('message').open, null,
                      'the missing best score is shown in the page')) {
      await checkNoCallbacks(page, 'behind the box');
      const box = await page.evaluate(() => [document.getElementById('message-title').textContent,
                                             document.getElementById('message-text').textContent]);
      check(box[0] === 'Quarnel  Ver.1.1' && box[1].startsWith('ファイルが見つかりません\n'),
            'the box has the native title and text', JSON.stringify(box));
      await page.click('#message button');
    }
    await waitFor(page, () => document.activeElement === document.getElementById('canvas'), null,
                  'the game has the keyboard after the box is closed');

    // The title frame, as the native program draws it at tick 1.
    await waitFor(page, () => quarnelTest.ticks.length >= 2, null, 'the game ticks');
    const title = nativeRun('title', `seed ${Seed}\n1* -\n`);
    const canvasRgb = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const rgb = [];
      for (let i = 0; i < d.length; i += 4) rgb.push(d[i], d[i + 1], d[i + 2]);
      return [c.width, c.height, rgb];
    });
    const nativeRgb = bmpRgb(path.join(title.dir, 'frames', '000001.bmp'));
    let differing = 0;
    for (let i = 0; i < nativeRgb.length; i++) if (nativeRgb[i] !== canvasRgb[2][i]) differing++;
    check(canvasRgb[0] === 640 && canvasRgb[1] === 480 && differing === 0,
          'the title frame equals the native frame of tick 1, pixel for pixel',
          `${canvasRgb[0]}x${canvasRgb[1]}, ${differing} bytes differ`);

    // Sound may wait for a key (the browser decides): until then the game plays silently.
    const audioBefore = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');

    // Z starts a game: the shutter closes and opens on the first piece.
    await page.keyboard.down('z');
    await waitFor(page, () => /BYC:[1-9]/.test(Module.quarnelCaption), null, 'Z starts a game');
    await page.keyboard.up('z');
    // The output runs while a sound plays, and the shutter's has begun.
    const audioAfter = await audioState(page);
    check(audioAfter === 'running', 'sound plays once a key has been pressed',
          `${audioBefore} -> ${audioAfter}`);
    await waitFor(page, () => /BY:[1-9]/.test(Module.quarnelCaption), null, 'a piece falls');

    // Move the piece and drop it.
    const bx = Number(/BX:(\d+)/.exec(await lastCaption(page))[1]);
    await page.keyboard.down('ArrowLeft');
    await waitFor(page, (x) => Number(/BX:(\d+)/.exec(Module.quarnelCaption)?.[1]) < x, bx,
                  'Left moves the piece');
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.down('ArrowDown');
    await waitFor(page, () => quarnelTest.ticks.some((t) => /^\d+\/\d+$/.test(t.caption)), null,
                  'Down drops the piece until it locks');
    await page.keyboard.up('ArrowDown');
    await waitFor(page, () => /BY:[1-9]/.test(Module.quarnelCaption), null, 'the next piece falls');
    const caption = await lastCaption(page);
    check(StatusCaption.test(caption), 'the game shows the status caption', caption);
    // The page's title follows the caption in play, a second behind at most.
    await waitFor(page, (c) => document.title !== c && /^POINT:\d+HIGH:\d+BF:/.test(document.title), caption,
                  'the page\'s title follows the caption in play', 5000);
    check(await page.$eval('#score', (s) => s.textContent) ===
          `Score ${/^POINT:(\d+)/.exec(caption)[1]}`, 'the bar says the score in words');
    await page.click('#rules summary');
    // The caption is written as the details open, on their toggle event, a task after the click.
    await waitFor(page, (caption) => {
      const s = document.getElementById('status');
      return s.checkVisibility() && new RegExp(caption).test(s.textContent);
    }, StatusCaption.source, 'a click on "Details" in the bar shows the caption');
    await page.click('#rules summary');
    await page.focus('#canvas');
    // The page stalls for longer than a tick: one tick comes late, and the next on time.
    await page.evaluate(() => {
      const end = performance.now() + 400;
      while (performance.now() < end) { /* busy */ }
    });
    const stalled = await tickCount(page);
    await waitFor(page, (n) => quarnelTest.ticks.length > n + 3, stalled, 'ticks go on after a stall');

    // No focus, no ticks; focus back, ticks again.
    await page.focus('#fullscreen');
    await new Promise((r) => setTimeout(r, 300));
    let before = await tickCount(page);
    await new Promise((r) => setTimeout(r, 1000));
    check(await tickCount(page) === before, 'no tick while the game has no focus');
    await waitFor(page, () => Module.SDL2?.audioContext?.state === 'suspended', null,
                  'the sound output is suspended once its sounds have played out');
    await checkNoCallbacks(page, 'while the game has no focus');
    await page.focus('#canvas');
    await waitFor(page, (n) => quarnelTest.ticks.length > n + 2, before,
                  'ticks go on when the game has the focus again');

    // A hidden page: no ticks, and the recording and the best score are written.
    const other = await browser.newPage();
    await other.bringToFront();
    check(await page.evaluate(() => document.visibilityState) === 'hidden', 'the page is hidden');
    await new Promise((r) => setTimeout(r, 300));
    before = await tickCount(page);
    await new Promise((r) => setTimeout(r, 1000));
    check(await tickCount(page) === before, 'no tick while the page is hidden');
    await checkNoCallbacks(page, 'while the page is hidden');
    const grid = gridCheck(await page.evaluate(
        () => new TextDecoder().decode(Module.FS.readFile('ticks.log'))));
    check(grid.ticks > 20 && grid.faults.length === 0,
          'the ticks keep to the 125 ms grid, none in a burst, also after a stall',
          grid.faults.slice(0, 5).join('; '));
    const stored = await page.evaluate(() => localStorage.getItem('quarnel/score.atb'));
    check(stored === '0\r\n', 'score.atb is in the browser\'s storage once the page is hidden',
          JSON.stringify(stored));

    // Every frame the page showed is the native program's frame of the same tick.
    const shown = await page.evaluate(() => quarnelTest.ticks);
    // For the record only: a busy machine may delay a frame, so this is no pass or fail.
    const gaps = shown.slice(1).map((t, i) => t.at - shown[i].at).filter((g) => g < 500);
    gaps.sort((a, b) => a - b);
    if (gaps.length > 0) {
      console.log(`tick intervals while playing: min ${gaps[0].toFixed(1)} / median ` +
                  `${gaps[gaps.length >> 1].toFixed(1)} / max ${gaps[gaps.length - 1].toFixed(1)} ms`);
    }
    const replay = await checkFramesNative(page, 'replay', 'recording.qrp');
    check(replay.lines.some((l) => / ph=9 .*snd=shutter/.test(l)) &&
          replay.lines.some((l) => / ph=1 /.test(l)),
          'the frames compared include the shutter and a falling piece');

    // Shown again, the game plays on.
    await other.close();
    await page.bringToFront();
    await waitFor(page, (n) => quarnelTest.ticks.length > n + 2, shown.length,
                  'ticks go on when the page is shown again');

    // Closed: the best score is written at the close; a new page of the game reads it back.
    await page.close({runBeforeUnload: true});
    page = await open();
    await page.goto(`${origin}/blank`);
    await waitFor(page, () => localStorage.getItem('quarnel/score.atb') === '0\r\n', null,
                  'score.atb is kept when the page is closed');
    await page.evaluate(() => localStorage.setItem('quarnel/score.atb', '4321\r\n'));
    await page.goto(`${origin}/quarnel.html`);
    // With score.atb found there is no box: the game plays at once, with the keyboard.
    if (await waitFor(page, () => quarnelTest.ticks.length > 0, null,
                      'the game starts by itself when score.atb is found')) {
      const loadToTitle = await page.evaluate(() => quarnelTest.firstFrameAt);
      console.log(`load to title: ${Math.round(loadToTitle)} ms`);
    }
    await waitFor(page, () => /HIGH:4321BF/.test(Module.quarnelCaption), null,
                  'the best score is read back from the browser\'s storage');
    check(!(await page.evaluate(() => document.getElementById('message').open)),
          'no box when score.atb is found');
    await page.evaluate(() => localStorage.removeItem('quarnel/score.atb'));
    const third = await browser.newPage();
    await third.bringToFront();
    await waitFor(page, () => localStorage.getItem('quarnel/score.atb') === '4321\r\n', null,
                  'the best score read is written back when the page is hidden');

    // The player's settings, kept in the browser's storage, reach the game as it starts: the
    // sound off, and Q the pause key instead of P.
    await third.close();
    await page.bringToFront();
    await page.evaluate(() => localStorage.setItem('quarnel/settings',
                                                   JSON.stringify({mute: true, keys: {pause: ['Q']}})));
    await page.goto(`${origin}/quarnel.html`);
    await page.focus('#canvas');
    await waitFor(page, () => quarnelTest.ticks.length > 1, null, 'the game starts with settings');
    await waitFor(page, () => document.getElementById('mute').textContent === 'Sound off' &&
                              document.getElementById('mute').getAttribute('aria-pressed') === 'false',
                  null, 'the sound is off, as the settings say, and the sound button says so');
    await page.click('#mute');
    await waitFor(page, () => document.getElementById('mute').textContent === 'Sound on' &&
                              document.getElementById('mute').getAttribute('aria-pressed') === 'true',
                  null, 'the sound button lets the sound be heard, and says so');
    await waitFor(page, () => document.activeElement === document.getElementById('canvas'), null,
                  'the game has the keyboard back after the button');
    await page.keyboard.press('KeyP');
    await page.keyboard.press('KeyQ');
    await waitFor(page, () => !document.getElementById('player-paused').hidden, null,
                  'Q pauses the game, and the page says so');
    check(await page.$eval('#player-paused', (w) => w.textContent) === 'Paused: press Q to play on',
          'the pause names the player\'s own key to play on');
    await waitFor(page, () => document.title === Module.quarnelCaption, null,
                  'paused, the page\'s title is the caption the game stands at');
    const pausedAt = await tickCount(page);
    await new Promise((resolve) => setTimeout(resolve, 600));
    check(await tickCount(page) === pausedAt, 'no tick while paused');
    await checkNoCallbacks(page, 'while the player has paused');
    await page.keyboard.press('KeyQ');
    await waitFor(page, (n) => quarnelTest.ticks.length > n + 1, pausedAt,
                  'the same key goes on');
    check(await page.evaluate(() => document.getElementById('player-paused').hidden),
          'the pause is no longer said');
    await page.click('#settings-open');
    const inDialog = await page.evaluate(() => {
      const f = document.getElementById('settings-form').elements;
      return [document.getElementById('settings').open, f.mute.checked, f.marks.checked,
              f['keys.pause'].value, f['keys.left'].value];
    });
    check(JSON.stringify(inDialog) === JSON.stringify([true, true, false, 'Q', '']),
          'the settings dialog shows what is kept', JSON.stringify(inDialog));
    // Its choices are the table's, made by the build; a key name is checked as it is typed.
    check(await page.evaluate(() => Module.quarnelOptions.map((o) => o.setting).join()) ===
          'mute,marks', 'the dialog shows the choices of the table of options');
    const problemOf = () => page.evaluate(
        () => document.querySelector('#settings-form input[name="keys.pause"]').nextElementSibling.textContent);
    await page.type('#settings-form input[name="keys.pause"]', ', Esc');
    await waitFor(page, () => document.querySelector('#settings-form input[name="keys.pause"]')
                      .nextElementSibling.textContent !== '', null, 'a key name not known is said');
    check(await problemOf() === "no key is called 'Esc' (perhaps 'Escape'?)",
          'beside the field, with the name most likely meant', await problemOf());
    await page.type('#settings-form input[name="keys.pause"]', 'ape');
    await waitFor(page, () => document.querySelector('#settings-form input[name="keys.pause"]')
                      .nextElementSibling.textContent === '', null, 'a known name is not said');
    await page.click('#settings-form button[value=cancel]');
    // Saved, the settings' mute is applied at once: the sound, heard since the button, goes off.
    await page.click('#settings-open');
    await page.click('#settings-form button[value=save]');
    await waitFor(page, () => document.getElementById('mute').textContent === 'Sound off' &&
                              document.getElementById('mute').getAttribute('aria-pressed') === 'false',
                  null, 'the saved settings turn the sound off at once');
    // Keys saved apply at once too, without loading the page again: R pauses, Q no longer.
    await page.click('#settings-open');
    await page.$eval('#settings-form input[name="keys.pause"]', (field) => { field.value = 'R'; });
    await page.click('#settings-form button[value=save]');
    await waitFor(page, () => document.activeElement === document.getElementById('canvas'), null,
                  'the game has the keyboard back after the dialog');
    const beforeKeys = await tickCount(page);
    await waitFor(page, (n) => quarnelTest.ticks.length > n + 1, beforeKeys, 'the game plays on');
    await page.keyboard.press('KeyQ');
    await page.keyboard.press('KeyR');
    await waitFor(page, () => !document.getElementById('player-paused').hidden, null,
                  'R, saved as the pause key, pauses the game at once');
    check(await page.$eval('#player-paused', (w) => w.textContent) === 'Paused: press R to play on',
          'the pause names the key just saved');
    const pausedByR = await tickCount(page);
    await page.keyboard.press('KeyQ');
    await new Promise((resolve) => setTimeout(resolve, 400));
    check(await tickCount(page) === pausedByR, 'Q, no longer the pause key, does not go on');
    await page.keyboard.press('KeyR');
    await waitFor(page, (n) => quarnelTest.ticks.length > n + 1, pausedByR, 'R goes on');

    // A game played to its end: the bar says so and the player's new best until the next game
    // starts, then the score as the last game's.
    const ender = await open();
    await ender.bringToFront();
    await ender.goto(`${origin}/quarnel.html?seed=${EndSeed}&record=end.qrp`);
    await ender.focus('#canvas');
    await waitFor(ender, () => quarnelTest.ticks.length > 0, null, 'a second game is on the title');
    await ender.keyboard.down('z');
    await waitFor(ender, () => /BYC:[1-9]/.test(Module.quarnelCaption), null, 'Z starts the second game');
    await ender.keyboard.up('z');
    check(await ender.$eval('#last-game', (e) => e.hidden), 'no last game in the bar before one ends');
    await ender.keyboard.down('ArrowDown');
    await waitFor(ender, () => !document.getElementById('last-game').hidden, null,
                  'the bar shows the game\'s end once the game ends', 120000);
    await ender.keyboard.up('ArrowDown');
    const ended = await ender.evaluate(() => [document.getElementById('last-game').textContent,
                                              document.getElementById('best').textContent,
                                              localStorage.getItem('quarnel/best')]);
    const endScore = /^Game over: ([1-9]\d*)$/.exec(ended[0])?.[1];
    check(endScore && ended[1] === `New best: ${endScore}` && ended[2] === endScore,
          'it reads "Game over: N" and "New best: N", the best kept in the browser\'s storage',
          JSON.stringify(ended));
    // Z held through the shutter starts the next game as the title comes back.
    await ender.keyboard.down('z');
    await waitFor(ender, () => /^Last game: /.test(document.getElementById('last-game').textContent),
                  null, 'the game\'s end is the last game once the next game starts', 60000);
    await ender.keyboard.up('z');
    check(await ender.$eval('#best', (e) => e.textContent) === `Your best: ${endScore}`,
          'the best is said as the player\'s own then');
    // Paused, the recording is written out.
    await ender.focus('#fullscreen');
    await sleep(500);
    const end = await checkFramesNative(ender, 'end', 'end.qrp', 4321);
    // Tick for tick, against the native phases: the score the game reached, from the tick it
    // ended until the tick the next one started.
    let reached = null;
    let wrong = -1;
    for (let i = 0; i < end.shown.length && wrong < 0; i++) {
      const phase = (line) => (line ? Number(/ ph=(\d+)/.exec(line)[1]) : -1);
      const now = phase(end.lines[i]);
      if (now !== phase(end.lines[i - 1])) {
        if (now === 7) reached = `Game over: ${/ sc=(\d+)/.exec(end.lines[i])[1]}`;
        if (now === 9 && reached) reached = reached.replace('Game over', 'Last game');
      }
      if (end.shown[i].lastGame !== reached) wrong = i;
    }
    check(wrong < 0 && end.lines.some((l) => / ph=7 /.test(l)),
          'the bar shows the score the game reached from its end, as the last game once the next starts',
          wrong < 0 ? '' : `tick ${wrong + 1}: ${end.shown[wrong].lastGame} vs ${end.lines[wrong]}`);

    // A browser that refuses its storage: a new best is said all the same, and nothing breaks.
    const refused = await ender.evaluate(() => {
      Storage.prototype.setItem = () => { throw new DOMException('refused', 'QuotaExceededError'); };
      Module.quarnelLastGame(99999);
      return document.getElementById('best').textContent;
    });
    check(refused === 'New best: 99999', 'a best the browser will not keep is still said', refused);

    // A browser that holds the sound back for good: the shutter's sound never ends, and the
    // paused game still runs nothing.
    const held = await open();
    await held.evaluateOnNewDocument(() => {
      const Context = window.AudioContext;
      window.AudioContext = class extends Context {
        constructor(...args) {
          super(...args);
          super.suspend();
        }
        resume() { return new Promise(() => {}); }
      };
    });
    await held.bringToFront();
    await held.goto(`${origin}/quarnel.html?seed=${Seed}`);
    await waitFor(held, (n) => document.getElementById('best').textContent === `Your best: ${n}`,
                  endScore, 'the player\'s best is read back when the page opens again');
    await held.focus('#canvas');
    await held.keyboard.down('z');
    await waitFor(held, () => /BYC:[2-9]/.test(Module.quarnelCaption), null,
                  'a game starts with its sound held back');
    await held.keyboard.up('z');
    await held.focus('#fullscreen');
    check(await audioState(held) !== 'running', 'the sound output does not run');
    await checkNoCallbacks(held, 'while paused with a sound held back');

    check(consoleErrors.length === 0, 'no errors on the console', consoleErrors.join('\n   | '));
  });
}

runTest(main);
