// The page as an app: Chromium finds nothing against installing it, its service worker keeps
// it for a reload without the network, which then plays, a new build served replaces the one
// kept, and the best score survives all of it.
//
// Usage: node InstallTest.mjs BUILD-WEB-DIR
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {check, closeAfter, launch, runTest, serve, waitFor} from './Harness.mjs';

const webDir = path.resolve(process.argv[2]);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-install-'));
const Served = ['index.html', 'quarnel.html', 'quarnel.js', 'quarnel.wasm', 'service-worker.js',
                'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

// A copy of the build, and a second one standing for the next build: its page and its worker
// differ, as those of a build from changed sources do.
function builds() {
  const first = path.join(work, 'first');
  const next = path.join(work, 'next');
  for (const dir of [first, next]) {
    fs.mkdirSync(dir);
    for (const file of Served) fs.copyFileSync(path.join(webDir, file), path.join(dir, file));
  }
  for (const page of ['index.html', 'quarnel.html']) {
    const file = path.join(next, page);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8')
        .replace('<title>', '<meta name="quarnel-build" content="next">\n<title>'));
  }
  const worker = path.join(next, 'service-worker.js');
  const text = fs.readFileSync(worker, 'utf8');
  const build = /const Build = '(quarnel-[0-9a-f]+)'/.exec(text);
  check(build !== null, 'the service worker names its build', text.slice(0, 400));
  fs.writeFileSync(worker, text.replace(build[1], build[1] + 'next'));
  return {first, next, firstCache: build[1], nextCache: build[1] + 'next'};
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
const isNext = (page) => page.evaluate(
    () => document.querySelector('meta[name="quarnel-build"]')?.content === 'next');

async function plays(page, what) {
  await waitFor(page, () => /^POINT:\d+HIGH:4321BF/.test(Module.quarnelCaption), null,
                `${what}: the title is up, with the best score kept`);
  await page.focus('#canvas');
  await page.keyboard.down('z');
  await waitFor(page, () => /BYC:[1-9]/.test(Module.quarnelCaption), null, `${what}: Z starts a game`);
  await page.keyboard.up('z');
}

async function main() {
  const {first, next, firstCache, nextCache} = builds();
  let build = first;
  let online = true;
  const server = await serve(() => (online ? build : null));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch(path.join(work, 'profile'));
  const errors = [];
  await closeAfter({browser, server, work}, async () => {
    const page = await browser.newPage();
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await page.createCDPSession();
    const offline = async (on) => {
      online = !on;
      await cdp.send('Network.emulateNetworkConditions',
                     {offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    };
    await page.goto(`${origin}/blank`);
    await page.evaluate(() => localStorage.setItem('quarnel/score.atb', '4321\r\n'));
    await page.goto(`${origin}/`);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, null,
                  'the service worker takes the page over');

    // Installable: a manifest with its icons, a worker serving the page.
    const manifest = await cdp.send('Page.getAppManifest');
    const parsed = JSON.parse(manifest.data || '{}');
    check(manifest.errors.length === 0 && parsed.name === 'Quarnel' &&
          parsed.icons.some((i) => i.purpose === 'maskable'),
          'the manifest is read without errors, with a maskable icon',
          JSON.stringify(manifest.errors));
    let installErrors = null;
    for (let i = 0; i < 100; i++) {
      installErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
      if (installErrors.length === 0) break;
      await new Promise((r) => setTimeout(r, 200));
    }
    check(installErrors.length === 0, 'Chromium reports no installability error',
          JSON.stringify(installErrors));
    check(JSON.stringify(await cacheNames(page)) === JSON.stringify([firstCache]),
          'the build\'s files are kept under its own name');
    await plays(page, 'online');

    // Without the network: the page comes from the worker, whatever the query. (The browser's
    // offline mode leaves the worker's own requests through: the server goes as well.)
    await offline(true);
    const before = errors.length;
    check(await page.evaluate(() => fetch('/blank').then(() => false, () => true)),
          'the network is gone');
    // (That failed request is on the console: the one error expected.)
    if (errors.length === before + 1 && /ERR_FAILED/.test(errors[before])) errors.pop();
    await page.goto(`${origin}/?seed=42`);
    await plays(page, 'offline');
    await page.goto(`${origin}/quarnel.html`);
    await plays(page, 'offline, the page by its name');
    await offline(false);

    // A new build: fetched at the next load, which still plays the old one; the old files go,
    // and the load after plays the new build, with and without the network.
    build = next;
    await page.goto(`${origin}/`);
    await waitFor(page, async (name) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === name;
    }, nextCache, 'a new build served replaces the one kept');
    await page.goto(`${origin}/`);
    check(await isNext(page), 'the next load is the new build');
    await plays(page, 'the new build');
    await offline(true);
    await page.reload();
    check(await isNext(page), 'offline, the new build is the one kept');
    await plays(page, 'the new build offline');

    check(await page.evaluate(() => localStorage.getItem('quarnel/score.atb')) === '4321\r\n',
          'the best score is still in the page\'s storage');
    check(errors.length === 0, 'no errors on the console', errors.join('\n   | '));
  });
}

runTest(main);
