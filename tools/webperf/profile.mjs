// Where the page's main thread spends its time in play: Chromium's own tracing (CDP Tracing)
// over a window of play driven as measure.mjs drives it, summed by trace event, the time each
// event spent outside the events nested in it. Prints a table of the largest, per second and
// per tick; with a third argument, also writes the whole trace there (for chrome://tracing or
// Perfetto).
//
// Usage: node profile.mjs BUILD-WEB-DIR [SECONDS] [TRACE.json]
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launch, serve, sleep} from '../../tests/web/Harness.mjs';
import {startGame, startPlayer} from './play.mjs';

const webDir = path.resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 10);
const traceFile = process.argv[4];

const Categories = [
  '-*', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink',
  'cc', 'gpu', 'toplevel', 'disabled-by-default-devtools.timeline.frame', 'loading',
  // Samples of the scripts' and WebAssembly's stacks, every 100 us by default.
  'disabled-by-default-v8.cpu_profiler',
];

// The functions the profiler's samples found on the page's main thread at the top of the
// stack, by name, in microseconds between samples.
function sampledFunctions(events, pid, tid) {
  const nodes = new Map();
  const self = new Map();
  for (const e of events) {
    if (e.name !== 'ProfileChunk' || e.pid !== pid) continue;
    const data = e.args?.data?.cpuProfile;
    if (!data) continue;
    for (const n of data.nodes || []) {
      const f = n.callFrame;
      nodes.set(`${e.id}/${n.id}`, f.functionName || `(${f.url ? path.basename(f.url) : 'program'}:${f.lineNumber}:${f.columnNumber})`);
    }
    const deltas = e.args.data.timeDeltas || [];
    (data.samples || []).forEach((id, i) => {
      const name = nodes.get(`${e.id}/${id}`) ?? `node ${id}`;
      self.set(name, (self.get(name) || 0) + (deltas[i + 1] ?? deltas[i] ?? 0));
    });
  }
  return self;
}

// Each event's time on `tid` outside the events nested in it, by name, in microseconds: of
// the clock and of the thread's own CPU (which the machine's other work does not stretch).
function selfTimes(events, pid, tid) {
  const spans = [];
  const open = [];
  for (const e of events) {
    if (e.pid !== pid || e.tid !== tid) continue;
    if (e.ph === 'X' && e.dur !== undefined) {
      spans.push({name: e.name, start: e.ts, end: e.ts + e.dur, cpu: e.tdur ?? e.dur});
    } else if (e.ph === 'B') {
      open.push(e);
    } else if (e.ph === 'E') {
      const b = open.pop();
      if (b) spans.push({name: b.name, start: b.ts, end: e.ts, cpu: (e.tts ?? e.ts) - (b.tts ?? b.ts)});
    }
  }
  spans.sort((a, b) => a.start - b.start || b.end - a.end);
  const self = new Map();
  const stack = [];
  const top = {wall: 0, cpu: 0};
  const add = (name, wall, cpu) => {
    const t = self.get(name) || {wall: 0, cpu: 0};
    t.wall += wall;
    t.cpu += cpu;
    self.set(name, t);
  };
  for (const s of spans) {
    while (stack.length && stack[stack.length - 1].end <= s.start) stack.pop();
    if (stack.length) {
      add(stack[stack.length - 1].name, -(s.end - s.start), -s.cpu);
    } else {
      top.wall += s.end - s.start;
      top.cpu += s.cpu;
    }
    add(s.name, s.end - s.start, s.cpu);
    stack.push(s);
  }
  return {self, top};
}

async function main() {
  const server = await serve(() => webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-web-profile-'));
  const browser = await launch(
      profile, ['--window-size=900,700', '--autoplay-policy=user-gesture-required']);
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument(() => {
      window.quarnelTicks = 0;
      window.Module = window.Module || {};
      Module.quarnelTicked = () => { quarnelTicks++; };
    });
    await page.goto(`${origin}/quarnel.html`);
    // A first visit: the box saying score.atb is not there yet, then the title.
    await page.waitForFunction(() => document.getElementById('message').open, {timeout: 60000});
    await page.click('#message button');
    await page.waitForFunction(() => document.activeElement === document.getElementById('canvas'));
    await startGame(page);
    const stop = startPlayer(page);
    await sleep(1000);  // the game under way first
    const cdp = await page.createCDPSession();
    const events = [];
    cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    const t0 = await page.evaluate(() => quarnelTicks);
    await cdp.send('Tracing.start', {traceConfig: {includedCategories: Categories}});
    await sleep(seconds * 1000);
    await cdp.send('Tracing.end');
    const ticks = (await page.evaluate(() => quarnelTicks)) - t0;
    await done;
    await stop();
    if (traceFile) fs.writeFileSync(traceFile, JSON.stringify({traceEvents: events}));

    // The page's renderer main thread: the one that ran the page's frame.
    const frame = (await cdp.send('Page.getFrameTree')).frameTree.frame.id;
    const thread = events.find((e) => e.args?.data?.frame === frame && e.name === 'TimerFire');
    if (!thread) throw new Error('no timer of the page in the trace');
    const best = {...selfTimes(events, thread.pid, thread.tid), pid: thread.pid, tid: thread.tid};
    const perTick = (us) => (us / 1000 / Math.max(ticks, 1)).toFixed(3).padStart(8);
    console.log(`${seconds} s of play, ${ticks} ticks; the renderer's main thread busy ` +
                `${(best.top.wall / 10000 / seconds).toFixed(3)} % of a core by the clock ` +
                `(${perTick(best.top.wall).trim()} ms a tick), its CPU ` +
                `${(best.top.cpu / 10000 / seconds).toFixed(3)} % (${perTick(best.top.cpu).trim()} ms a tick)`);
    console.log('\nms a tick, by the clock and of CPU, outside the events nested in each:');
    const rows = [...best.self].filter(([, t]) => t.wall > 0).sort((a, b) => b[1].cpu - a[1].cpu);
    for (const [name, t] of rows.slice(0, 30))
      console.log(`${perTick(t.wall)} ${perTick(t.cpu)}  ${name}`);
    // The tasks by what posted them: the ticks' timers, the frames, the sound output's callbacks.
    const tasks = new Map();
    for (const e of events) {
      if (e.pid !== best.pid || e.tid !== best.tid || e.name !== 'ThreadControllerImpl::RunTask') continue;
      const source = e.args?.src_func || e.args?.src_file || '?';
      const t = tasks.get(source) || {count: 0, wall: 0, cpu: 0};
      t.count++;
      t.wall += e.dur ?? 0;
      t.cpu += e.tdur ?? e.dur ?? 0;
      tasks.set(source, t);
    }
    console.log('\ntasks: how many a tick, ms a tick by the clock and of CPU, by what posted them:');
    for (const [source, t] of [...tasks].sort((a, b) => b[1].cpu - a[1].cpu).slice(0, 12))
      console.log(`${(t.count / Math.max(ticks, 1)).toFixed(2).padStart(8)} ${perTick(t.wall)} ${perTick(t.cpu)}  ${source}`);
    const sampled = [...sampledFunctions(events, best.pid, best.tid)].sort((a, b) => b[1] - a[1]);
    if (sampled.length) {
      console.log('\nms a tick by the clock at the top of the sampled stacks:');
      for (const [name, us] of sampled.slice(0, 25)) console.log(`${perTick(us)}  ${name}`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error(`web-profile: ${e.stack || e}`);
  process.exit(1);
});
