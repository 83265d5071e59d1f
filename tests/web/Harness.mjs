// What the tests that play the page in Chromium share: checks that count, a server of the
// page's files, the browser, waits on conditions, and the native program's replay of what the
// page recorded.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

export const StatusCaption = /^POINT:\d+HIGH:\d+BF:\d+\/BX:\d+\/BY:\d+\/BYC:\d+$/;

let passes = 0;
let failures = 0;
export function check(ok, what, detail = '') {
  if (ok) {
    passes++;
    console.log(`PASS: ${what}`);
  } else {
    failures++;
    console.log(`FAIL: ${what}${detail ? `\n   | ${detail}` : ''}`);
  }
  return ok;
}
function finish() {
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

// Runs a test's `main`, then says how its checks went; what it throws is a failure of its own.
export function runTest(main) {
  main().then(finish, (e) => {
    console.log(`FAIL: ${e.stack || e}`);
    process.exit(1);
  });
}

// `body`, after which the browser and the server are closed and `work` removed, however it ends.
export async function closeAfter({browser, server, work}, body) {
  try {
    await body();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

const Types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml',
};

export const BlankPage = '<!doctype html><title>blank</title><link rel="icon" href="data:,">';

// The files of `root()` (asked at each request, so a test can serve another build) on a free
// port of the loopback, and `pages` by their paths: by default /blank, a page of the same
// origin without the game. While `root()` is null the server is as good as gone: every
// connection is dropped unanswered.
export function serve(root, pages = {'/blank': BlankPage}) {
  const server = http.createServer((req, res) => {
    const dir = root();
    if (dir === null) {
      req.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (Object.hasOwn(pages, name)) {
      res.writeHead(200, {'Content-Type': 'text/html'}).end(pages[name]);
      return;
    }
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': Types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export function launch(profileDir, moreArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--mute-audio', ...moreArgs],
    userDataDir: profileDir,
  });
}

export async function waitFor(page, fn, arg, what, timeout = 20000) {
  try {
    await page.waitForFunction(fn, {timeout, polling: 20}, arg);
    return check(true, what);
  } catch (e) {
    return check(false, what, 'timed out');
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Installed before the game starts: each tick's caption, frame hash and the bar's last game,
// the moment of the first frame, and a count of the timer and frame callbacks the page runs.
export function pageHooks() {
  window.quarnelTest = {ticks: [], firstFrameAt: null, callbacks: 0};
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      if (typeof callback !== 'function') return original.call(window, callback, ...rest);
      const counted = function (...args) {
        quarnelTest.callbacks++;
        return callback.apply(this, args);
      };
      return original.call(window, counted, ...rest);
    };
  }
  window.Module = window.Module || {};
  // FNV-1a over the canvas's RGB bytes, as bmpHash hashes a native frame.
  quarnelTest.canvasHash = () => {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let h = 0x811c9dc5;
    for (let i = 0; i < pixels.length; i++) {
      if ((i & 3) === 3) continue;
      h ^= pixels[i];
      h = Math.imul(h, 0x01000193) >>> 0;
    }
    return h;
  };
  Module.quarnelTicked = () => {
    const h = quarnelTest.canvasHash();
    if (quarnelTest.firstFrameAt === null) quarnelTest.firstFrameAt = performance.now();
    const lastGame = document.getElementById('last-game');
    quarnelTest.ticks.push({caption: Module.quarnelCaption, hash: h, at: performance.now(),
                            lastGame: lastGame.hidden ? null : lastGame.textContent});
  };
}

// FNV-1a over the RGB bytes of a 24-bit BMP, top row first, as pageHooks hashes the canvas.
export function bmpHash(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10);
  const width = b.readInt32LE(18);
  const height = b.readInt32LE(22);
  const rows = Math.abs(height);
  const stride = Math.ceil((width * 3) / 4) * 4;
  let h = 0x811c9dc5;
  for (let y = 0; y < rows; y++) {
    const row = offset + (height > 0 ? rows - 1 - y : y) * stride;
    for (let x = 0; x < width; x++) {
      for (const c of [2, 1, 0]) {
        h ^= b[row + x * 3 + c];
        h = Math.imul(h, 0x01000193) >>> 0;
      }
    }
  }
  return h;
}

// Replays what the page recorded with the native program, headless, and checks that every
// frame and caption the page showed is the native one of the same tick.
export function checkNativeReplay(nativeGame, dir, recording, shown, what) {
  fs.mkdirSync(dir, {recursive: true});
  fs.writeFileSync(path.join(dir, 'replay.qrp'), recording);
  const trace = execFileSync(nativeGame,
      ['--headless', '--replay', 'replay.qrp', '--ticks', String(shown.length), '--trace', '-',
       '--frames', 'frames'],
      {cwd: dir, stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28}).toString();
  const lines = trace.split('\n').filter((l) => l !== '');
  let first = -1;
  for (let i = 0; i < shown.length && first < 0; i++) {
    const hash = bmpHash(path.join(dir, 'frames', String(i + 1).padStart(6, '0') + '.bmp'));
    if (shown[i].caption !== lines[i]?.split(' ')[1] || shown[i].hash !== hash) first = i;
  }
  check(shown.length > 0 && first < 0,
        `${what}: all ${shown.length} frames and captions equal the native replay's`,
        first < 0 ? '' : `tick ${first + 1}: ${shown[first].caption} vs ${lines[first]}`);
  return lines;
}
