// Measures what the game's page costs in headless Chromium beside a blank page, an empty 60 Hz
// requestAnimationFrame loop and an empty 8 Hz timer, each for the same time, and prints the figures as JSON for
// report.py: the page's main thread busy time (CDP Performance.getMetrics, TaskDuration) and
// the CPU of all Chromium's processes, both as a share of one core, and the ticks' intervals.
//
// Usage: node measure.mjs BUILD-WEB-DIR [SECONDS]
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The page's tests' server and browser, so that what is measured is what is tested.
import {BlankPage, launch, serve, sleep} from '../../tests/web/Harness.mjs';
import {startGame, startPlayer} from './play.mjs';

const webDir = path.resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 20);
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK']).toString());
const say = (text) => process.stderr.write(`web-perf: ${text}\n`);

const Pages = {
  '/blank': BlankPage,
  '/loop': '<!doctype html><title>loop</title><link rel="icon" href="data:,"><script>' +
      'function frame() { requestAnimationFrame(frame); } requestAnimationFrame(frame);</script>',
  // The least a page woken for each tick can cost: a timer every 125 ms that does nothing.
  '/timer': '<!doctype html><title>timer</title><link rel="icon" href="data:,"><script>' +
      'function tick() { setTimeout(tick, 125); } tick();</script>',
};

// CPU seconds of the browser and every process under it, from /proc, and of the main threads
// of its renderers alone: those are the pages' main threads, and as one page at a time runs,
// the one measured. Unlike the task time, a thread's CPU time does not grow while the machine's
// other work keeps it waiting.
function treeCpu(root) {
  const parent = new Map();
  const cpu = new Map();
  for (const pid of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(pid), Number(fields[1]));
    cpu.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / clockTicks);
  }
  let all = 0;
  let renderersMain = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p === root) {
        all += seconds;
        renderersMain += rendererMainCpu(pid);
        break;
      }
    }
  }
  return {all, renderersMain};
}

// The CPU seconds of a renderer's main thread (the process's first, whose id is the
// process's), to the nanosecond; 0 for another kind of process.
function rendererMainCpu(pid) {
  try {
    if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) return 0;
    return Number(fs.readFileSync(`/proc/${pid}/task/${pid}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
  } catch (e) {
    return 0;  // gone meanwhile
  }
}

async function metrics(cdp) {
  const got = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(got.metrics.map((m) => [m.name, m.value]));
}

// Each tick's moment, from the hook the page calls after a tick's frame, and how long the
// sound output takes to run again each time it is resumed.
function tickHook() {
  window.quarnelPerf = {ticks: [], resumes: []};
  window.Module = window.Module || {};
  Module.quarnelTicked = () => { quarnelPerf.ticks.push(performance.now()); };
  if (window.AudioContext) {
    const resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function () {
      const asked = performance.now();
      return resume.call(this).then((value) => {
        quarnelPerf.resumes.push(performance.now() - asked);
        return value;
      });
    };
  }
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

async function main() {
  const server = await serve(() => webDir, Pages);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-web-perf-'));
  // As on a desktop: sound once the player has pressed a key.
  const browser = await launch(
      profile, ['--window-size=900,700', '--autoplay-policy=user-gesture-required']);
  const browserPid = browser.process().pid;
  const result = {seconds, rows: {}};
  const open = async () => {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument(tickHook);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    return {page, cdp};
  };
  // One window: the page's main thread and Chromium's CPU, and the ticks in it.
  const measure = async (name, target) => {
    say(`${name}, ${seconds} s`);
    await sleep(1000);  // what the last step set going settles first
    const page = target.page;
    const [t0, r0] = await page.evaluate(
        () => (window.quarnelPerf ? [quarnelPerf.ticks.length, quarnelPerf.resumes.length] : [0, 0]));
    const m0 = await metrics(target.cdp);
    const c0 = treeCpu(browserPid);
    await sleep(seconds * 1000);
    const m1 = await metrics(target.cdp);
    const c1 = treeCpu(browserPid);
    const [ticks, resumes] = await page.evaluate(
        (from, fromResumes) => (window.quarnelPerf ? [quarnelPerf.ticks.slice(from),
                                                      quarnelPerf.resumes.slice(fromResumes)] : [[], []]),
        t0, r0);
    const wall = m1.Timestamp - m0.Timestamp;
    const gaps = ticks.slice(1).map((t, i) => t - ticks[i]).sort((a, b) => a - b);
    result.rows[name] = {
      main: (100 * (m1.TaskDuration - m0.TaskDuration)) / wall,
      mainCpu: (100 * (c1.renderersMain - c0.renderersMain)) / wall,
      chromium: (100 * (c1.all - c0.all)) / wall,
      ticks: ticks.length,
      median: gaps.length ? percentile(gaps, 0.5) : null,
      p99: gaps.length ? percentile(gaps, 0.99) : null,
      audio: await page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? null),
      resumes,
    };
  };
  try {
    const blank = await open();
    await blank.page.goto(`${origin}/blank`);
    await measure('blank', blank);
    await blank.page.goto(`${origin}/loop`);
    await measure('loop', blank);
    await blank.page.goto(`${origin}/timer`);
    await measure('timer', blank);
    await blank.page.close();

    // A first visit: the game waits behind its box saying score.atb is not there yet.
    const game = await open();
    await game.page.goto(`${origin}/quarnel.html`);
    await game.page.waitForFunction(() => document.getElementById('message').open,
                                    {timeout: 60000});
    await measure('box', game);
    await game.page.click('#message button');
    await game.page.waitForFunction(() => document.activeElement === document.getElementById('canvas'));
    // A key the title ignores: the player's first gesture, after which sound may play.
    await game.page.keyboard.press('ArrowLeft');
    await measure('title', game);
    // The focus on the page's own button: the game pauses.
    await game.page.focus('#fullscreen');
    await measure('unfocused', game);
    // Another tab in front: the game's page is hidden.
    const other = await browser.newPage();
    await other.bringToFront();
    await measure('hidden', game);
    await other.close();
    await game.page.bringToFront();
    await game.page.focus('#canvas');
    await startGame(game.page);
    const stop = startPlayer(game.page);
    await measure('play', game);
    await stop();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(JSON.stringify(result, null, 1));
}

main().catch((e) => {
  console.error(`web-perf: ${e.stack || e}`);
  process.exit(1);
});
