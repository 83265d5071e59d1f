// Plays the game's page in the system's Chromium, headless, and checks it against the native
// program: the title frame pixel for pixel, a started game with its shutter and a piece moved
// and dropped, the caption, ticks stopping while the page is hidden or has no focus, the best
// score kept across a reload, and no error on the console. Every frame the page showed is then
// compared with the native program's frame of the same tick, replaying what the page recorded.
//
// Usage: node PageTest.mjs BUILD-WEB-DIR NATIVE-QUARNEL
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const [webDir, nativeGame] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-page-'));
const Seed = 305419896;
const StatusCaption = /^POINT:\d+HIGH:\d+BF:\d+\/BX:\d+\/BY:\d+\/BYC:\d+$/;
let passes = 0;
let failures = 0;

function check(ok, what, detail = '') {
  if (ok) {
    passes++;
    console.log(`PASS: ${what}`);
  } else {
    failures++;
    console.log(`FAIL: ${what}${detail ? `\n   | ${detail}` : ''}`);
  }
  return ok;
}

// The page's files from a server of our own on a free port of the loopback.
function serve(dir) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name === '/blank') {  // a page of the same origin without the game
      res.writeHead(200, {'Content-Type': 'text/html'}).end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
      return;
    }
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// FNV-1a over the RGB bytes of a frame, top row first: the page and the BMP hash alike.
function fnv(rgbAt, count) {
  let h = 0x811c9dc5;
  for (let i = 0; i < count; i++) {
    h ^= rgbAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h;
}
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
function bmpHash(file) {
  const rgb = bmpRgb(file);
  return fnv((i) => rgb[i], rgb.length);
}

// The native program, headless, on a replay: its trace lines and its frame files.
function nativeRun(name, replayText, extra = []) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir, {recursive: true});
  fs.writeFileSync(path.join(dir, 'replay.qrp'), replayText);
  const trace = execFileSync(nativeGame,
      ['--headless', '--replay', 'replay.qrp', '--trace', '-', '--frames', 'frames', ...extra],
      {cwd: dir, stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28}).toString();
  return {dir, lines: trace.split('\n').filter((l) => l !== '')};
}

// Installed before the game starts: each tick's caption and frame hash, and the moment of the
// first frame.
function pageHooks() {
  window.quarnelTest = {ticks: [], firstFrameAt: null};
  window.Module = window.Module || {};
  Module.quarnelTicked = () => {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let h = 0x811c9dc5;
    for (let i = 0; i < pixels.length; i++) {
      if ((i & 3) === 3) continue;
      h ^= pixels[i];
      h = Math.imul(h, 0x01000193) >>> 0;
    }
    if (quarnelTest.firstFrameAt === null) quarnelTest.firstFrameAt = performance.now();
    quarnelTest.ticks.push({caption: document.title, hash: h, at: performance.now()});
  };
}

async function waitFor(page, fn, arg, what, timeout = 20000) {
  try {
    await page.waitForFunction(fn, {timeout, polling: 20}, arg);
    return check(true, what);
  } catch (e) {
    return check(false, what, 'timed out');
  }
}
const tickCount = (page) => page.evaluate(() => quarnelTest.ticks.length);
const lastCaption = (page) => page.evaluate(() => document.title);

async function main() {
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--window-size=900,700', '--mute-audio',
           // As a browser on a desktop: sound only after the player's first gesture.
           '--autoplay-policy=user-gesture-required'],
    userDataDir: path.join(work, 'profile'),
  });
  const consoleErrors = [];
  const open = async () => {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    page.on('pageerror', (e) => consoleErrors.push(String(e)));
    await page.evaluateOnNewDocument(pageHooks);
    return page;
  };
  try {
    let page = await open();
    await page.goto(`${origin}/quarnel.html?seed=${Seed}&record=recording.qrp`);
    await page.focus('#canvas');

    // The first start: no score.atb yet, said in the page's own box.
    if (await waitFor(page, () => document.getElementById('message').open, null,
                      'the missing best score is shown in the page')) {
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
    await waitFor(page, () => /BYC:[1-9]/.test(document.title), null, 'Z starts a game');
    await page.keyboard.up('z');
    const audioAfter = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
    check(audioAfter === 'running', 'sound plays once a key has been pressed',
          `${audioBefore} -> ${audioAfter}`);
    await waitFor(page, () => /BY:[1-9]/.test(document.title), null, 'a piece falls');

    // Move the piece and drop it.
    const bx = Number(/BX:(\d+)/.exec(await lastCaption(page))[1]);
    await page.keyboard.down('ArrowLeft');
    await waitFor(page, (x) => Number(/BX:(\d+)/.exec(document.title)?.[1]) < x, bx,
                  'Left moves the piece');
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.down('ArrowDown');
    await waitFor(page, () => quarnelTest.ticks.some((t) => /^\d+\/\d+$/.test(t.caption)), null,
                  'Down drops the piece until it locks');
    await page.keyboard.up('ArrowDown');
    await waitFor(page, () => /BY:[1-9]/.test(document.title), null, 'the next piece falls');
    const caption = await lastCaption(page);
    check(StatusCaption.test(caption), 'document.title shows the status caption', caption);
    check(await page.$eval('#status', (s) => s.textContent) === caption,
          'the status line under the frame shows the caption');

    // No focus, no ticks; focus back, ticks again.
    await page.focus('#fullscreen');
    await new Promise((r) => setTimeout(r, 300));
    let before = await tickCount(page);
    await new Promise((r) => setTimeout(r, 1000));
    check(await tickCount(page) === before, 'no tick while the game has no focus');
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
    const recording = await page.evaluate(
        () => Array.from(Module.FS.readFile('recording.qrp')).map((c) => String.fromCharCode(c)).join(''));
    const replay = nativeRun('replay', recording, ['--ticks', String(shown.length)]);
    let first = -1;
    for (let i = 0; i < shown.length && first < 0; i++) {
      const expected = replay.lines[i].split(' ')[1];
      const hash = bmpHash(path.join(replay.dir, 'frames', String(i + 1).padStart(6, '0') + '.bmp'));
      if (shown[i].caption !== expected || shown[i].hash !== hash) first = i;
    }
    check(first < 0, `all ${shown.length} frames and captions equal the native replay's`,
          first < 0 ? '' : `tick ${first + 1}: ${shown[first].caption} vs ${replay.lines[first]}`);
    check(replay.lines.some((l) => / ph=9 .*snd=shutter/.test(l)) &&
          replay.lines.some((l) => / ph=1 /.test(l)),
          'the frames compared include the shutter and a falling piece');

    // Closed: the best score is written at the close; a new page of the game reads it back.
    await other.close();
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
    await waitFor(page, () => /HIGH:4321BF/.test(document.title), null,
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
    await waitFor(page, () => document.getElementById('mute').textContent === 'Sound on', null,
                  'the sound is off, as the settings say');
    await page.click('#mute');
    await waitFor(page, () => document.getElementById('mute').textContent === 'Mute', null,
                  'the mute button lets the sound be heard');
    await waitFor(page, () => document.activeElement === document.getElementById('canvas'), null,
                  'the game has the keyboard back after the button');
    await page.keyboard.press('KeyP');
    await page.keyboard.press('KeyQ');
    await waitFor(page, () => !document.getElementById('player-paused').hidden, null,
                  'Q pauses the game, and the page says so');
    const pausedAt = await tickCount(page);
    await new Promise((resolve) => setTimeout(resolve, 600));
    check(await tickCount(page) === pausedAt, 'no tick while paused');
    await page.keyboard.press('KeyQ');
    await waitFor(page, (n) => quarnelTest.ticks.length > n + 1, pausedAt,
                  'the same key goes on');
    check(await page.evaluate(() => document.getElementById('player-paused').hidden),
          'the pause is no longer said');
    await page.click('#settings-open');
    const inDialog = await page.evaluate(() => {
      const f = document.getElementById('settings-form').elements;
      return [document.getElementById('settings').open, f.mute.checked, f.marks.checked,
              f.pause.value, f.left.value];
    });
    check(JSON.stringify(inDialog) === JSON.stringify([true, true, false, 'Q', '']),
          'the settings dialog shows what is kept', JSON.stringify(inDialog));
    await page.click('#settings-form button[value=cancel]');

    check(consoleErrors.length === 0, 'no errors on the console', consoleErrors.join('\n   | '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
