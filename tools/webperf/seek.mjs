// How long a seek takes in the page's watch: a random game of ten minutes (4,800 ticks) opened
// from its link, then seeks to ticks drawn at random, each timed from the command to the watch
// view being told of the tick reached. Prints the median and the slowest.
//
// Usage: node seek.mjs BUILD-WEB-DIR NATIVE-QUARNEL [SEEKS]
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {randomGame} from '../../tests/web/Games.mjs';
import {launch, serve} from '../../tests/web/Harness.mjs';

const webDir = path.resolve(process.argv[2]);
const nativeGame = path.resolve(process.argv[3]);
const seeks = Number(process.argv[4] || 40);
const Ticks = 4800;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-seek-'));
const server = await serve(() => webDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launch(path.join(work, 'profile'));
try {
  fs.writeFileSync(path.join(work, 'game.qrp'), randomGame(20261213, Ticks));
  const link = execFileSync(nativeGame, ['--share', 'game.qrp', '--page-url',
                                         `${origin}/quarnel.html`], {cwd: work}).toString().trim();
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { localStorage.setItem('quarnel/score.atb', '0\r\n'); });
  await page.goto(link);
  await page.waitForFunction(() => Module.quarnelStarted === true && Module.quarnelWatch,
                             {timeout: 30000});
  // The watch view is told of each tick shown; the seek is done when it hears of its target.
  await page.evaluate(() => {
    window.quarnelSeek = {at: null, target: 0, reached: null};
    const shown = Module.quarnelWatch;
    Module.quarnelWatch = function (watching, tick, ...rest) {
      if (quarnelSeek.at !== null && tick === quarnelSeek.target)
        quarnelSeek.reached = performance.now() - quarnelSeek.at;
      return shown.call(this, watching, tick, ...rest);
    };
    Module._quarnel_watch_command(1, 0);  // paused, so that only the seeks move it
  });
  const times = [];
  let seed = 7;
  for (let i = 0; i < seeks; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const target = 1 + (seed % Ticks);
    const took = await page.evaluate(async (t) => {
      quarnelSeek.target = t;
      quarnelSeek.reached = null;
      quarnelSeek.at = performance.now();
      Module._quarnel_watch_command(3, t);
      if (Module.quarnelWake) Module.quarnelWake();
      while (quarnelSeek.reached === null) await new Promise((r) => setTimeout(r, 1));
      return quarnelSeek.reached;
    }, target);
    times.push(took);
  }
  times.sort((a, b) => a - b);
  console.log(`seeks in a ${Ticks}-tick game, ${seeks} of them: median ` +
              `${times[times.length >> 1].toFixed(1)} ms, slowest ${times[times.length - 1].toFixed(1)} ms`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
