// Plays the game's page as on a phone, by touch only, upright and sideways: the buttons, the
// layout, the page standing still under the fingers, the pause hint, a game played to its end
// with the bar keeping its place whatever it says, and the recording of a touch game replayed
// natively. A desktop without touch sees no buttons.
//
// Usage: node PhoneTest.mjs BUILD-WEB-DIR NATIVE-QUARNEL [SCREENSHOT-DIR]
// Needs puppeteer-core on NODE_PATH; CHROMIUM names the browser (default /usr/bin/chromium).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {check, checkNativeReplay, closeAfter, launch, pageHooks, runTest, serve, sleep,
        waitFor} from './Harness.mjs';

const [webDir, nativeGame, shotDir] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-phone-'));
const Seed = 305419896;
const Buttons = ['Move left', 'Move right', 'Soft drop', 'Turn anticlockwise', 'Turn clockwise'];

const field = (caption, name) => Number(new RegExp(name + ':(\\d+)').exec(caption)?.[1]);

// The page's buttons as the player sees them: where, how large, whether shown.
function controls(page) {
  return page.evaluate((labels) => labels.map((label) => {
    const b = document.querySelector(`button[aria-label="${label}"]`);
    if (!b) return {label, found: false};
    const r = b.getBoundingClientRect();
    return {label, found: true, shown: b.checkVisibility(), x: r.x + r.width / 2,
            y: r.y + r.height / 2, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            width: r.width, height: r.height};
  }), Buttons);
}

// Fingers on the touch screen, as the browser's own touch input delivers them.
class Fingers {
  constructor(cdp) { this.cdp = cdp; }
  async down(...points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i + 1}))});
  }
  async up() {
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }
  async tap(point, ms = 40) {
    await this.down(point);
    await sleep(ms);
    await this.up();
  }
}

// Neither scrolled nor zoomed.
async function still(page) {
  return page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
}

// Where the frame and the bar are, and what of the bar's text is cut or outside it.
function measureBar(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    };
    const bar = document.getElementById('bar');
    const b = bar.getBoundingClientRect();
    const shown = Array.from(bar.querySelectorAll('#words > span, #rules summary, #status, button'))
        .filter((e) => e.checkVisibility());
    const cut = shown.filter((e) => e.scrollWidth > e.clientWidth + 1 ||
                                    e.scrollHeight > e.clientHeight + 1)
        .map((e) => `${e.id || e.tagName}: ${e.textContent}`);
    // The caption's band lies over the frame, within the screen; all else within the bar.
    const outside = shown.filter((e) => {
      const r = e.getBoundingClientRect();
      return e.id === 'status'
          ? r.top < 0 || r.bottom > b.top + 1 || r.left < b.left - 1 || r.right > b.right + 1
          : r.top < b.top - 1 || r.bottom > b.bottom + 1 || r.left < b.left - 1 ||
            r.right > b.right + 1;
    }).map((e) => e.id || e.textContent);
    return {frame: box(document.getElementById('canvas')), bar: box(bar), cut, outside,
            words: Array.from(document.querySelectorAll('#words > span'))
                .filter((e) => !e.hidden).map((e) => e.textContent)};
  });
}

// Each viewport's frame and bar, as on the title and at every later look.
const layouts = new Map();
function keepLayout(size, when, measured, title = false) {
  if (!layouts.has(size)) layouts.set(size, []);
  layouts.get(size).push({when, title, frame: measured.frame, bar: measured.bar});
}

// At each size, the frame and the bar where they were on the title, at every look.
function checkLayoutsKept() {
  const same = (a, b) => ['left', 'top', 'width', 'height'].every((k) => Math.abs(a[k] - b[k]) < 0.5);
  for (const [size, looks] of layouts) {
    const title = looks.find((l) => l.title);
    if (!check(title, `${size}: the layout on the title was seen`)) continue;
    const moved = looks.filter((l) => !same(l.frame, title.frame) || !same(l.bar, title.bar));
    check(moved.length === 0,
          `${size}: the frame and the bar keep their size and place through ${looks.length} looks ` +
          'before, during and after a game, whatever the bar says',
          JSON.stringify({title, moved: moved.slice(0, 3)}));
  }
}

// Whatever the bar says, the frame and the bar keep their places: the longest words and
// caption, the sound on and off, the caption shown and not. Each look is kept for the check
// against the title's; the bar is left as it was.
async function checkBarHolds(page, name, width, height, title = false) {
  const size = `${width}x${height}`;
  const now = await measureBar(page);
  keepLayout(size, `${name}, as it is`, now, title);
  check(now.cut.length === 0 && now.outside.length === 0,
        `${name}: the bar's words (${now.words.join(' / ')}) are whole, within the bar`,
        JSON.stringify(now));
  const saved = await page.evaluate(() => {
    const mute = document.getElementById('mute');
    return {words: ['score', 'best', 'last-game'].map((id) => {
              const e = document.getElementById(id);
              return [id, e.textContent, e.hidden, e.className];
            }),
            label: document.getElementById('mute-label').textContent,
            pressed: mute.getAttribute('aria-pressed'),
            open: document.getElementById('rules').open};
  });
  const Longest = [['Score 99999', 'Your best: 99999', 'Last game: 99999'],
                   ['Score 99999', 'New best: 99999', 'Game over: 99999']];
  for (const words of Longest) {
    for (const muted of [false, true]) {
      for (const open of [false, true]) {
        await page.evaluate((w, m, o) => {
          ['score', 'best', 'last-game'].forEach((id, i) => {
            const e = document.getElementById(id);
            e.textContent = w[i];
            e.hidden = false;
          });
          Module.quarnelShowMuted(m);
          document.getElementById('rules').open = o;
          document.getElementById('status').textContent =
              'POINT:9999999HIGH:9999999BF:20/BX:7/BY:12/BYC:8';
        }, words, muted, open);
        const m = await measureBar(page);
        const when = `${words[2]}, ${muted ? 'muted' : 'sound on'}, caption ${open ? 'shown' : 'hidden'}`;
        keepLayout(size, `${name}, ${when}`, m);
        if (m.cut.length || m.outside.length) {
          check(false, `${name}: with ${when} the bar's text is whole, within the bar`,
                JSON.stringify(m));
        }
      }
    }
  }
  check(true, `${name}: the longest words and caption, muted or not, are whole within the bar`);
  await page.evaluate((s) => {
    for (const [id, text, hidden, className] of s.words) {
      const e = document.getElementById(id);
      e.textContent = text;
      e.hidden = hidden;
      e.className = className;
    }
    document.getElementById('mute-label').textContent = s.label;
    document.getElementById('mute').setAttribute('aria-pressed', s.pressed);
    document.getElementById('rules').open = s.open;
  }, saved);
}

// The buttons all there, shown, large enough for a finger, clear of the frame and of each
// other, and on the screen: under the frame upright, at its sides sideways. The frame as large
// as the room beside them allows, in its own shape, and the bar readable and large enough.
async function checkLayout(page, name, width, height, title = false) {
  const buttons = await controls(page);
  const frame = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    const s = document.getElementById('screen');
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
            height: r.height, roomWidth: s.clientWidth, roomHeight: s.clientHeight};
  });
  const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                          b.bottom <= a.top;
  check(buttons.every((b) => b.found && b.shown && b.width >= 48 && b.height >= 48 &&
                             b.left >= 0 && b.top >= 0 && b.right <= width &&
                             b.bottom <= height && apart(b, frame)) &&
        buttons.every((b, i) => buttons.slice(i + 1).every((c) => apart(b, c))),
        `${name}: the five buttons are shown, each at least 48 x 48, apart and off the frame`,
        JSON.stringify(buttons.map((b) => [b.label, b.shown, b.width, b.height, b.left, b.top])));
  if (width < height) {
    check(buttons.every((b) => b.top >= frame.bottom),
          `${name}: upright, the buttons are under the frame`);
  } else {
    const leftSide = buttons.filter((b) => b.right <= frame.left).length;
    const rightSide = buttons.filter((b) => b.left >= frame.right).length;
    check(leftSide > 0 && rightSide > 0 && leftSide + rightSide === buttons.length,
          `${name}: sideways, the buttons are at both sides of the frame`,
          `${leftSide} left, ${rightSide} right`);
  }
  check(Math.abs(frame.width * 3 - frame.height * 4) <= 4 &&
        (frame.width >= frame.roomWidth - 1 || frame.height >= frame.roomHeight - 1) &&
        frame.width >= width * (width < height ? 0.99 : 0.5),
        `${name}: the frame fills its room, 4:3`, JSON.stringify(frame));
  const barButtons = await page.evaluate(() => Array.from(document.querySelectorAll('#bar button'))
      .filter((b) => b.checkVisibility()).map((b) => b.getBoundingClientRect().height));
  check(barButtons.every((h) => h >= 48), `${name}: the bar's buttons are at least 48 px high`,
        JSON.stringify(barButtons));
  await checkBarHolds(page, name, width, height, title);
  if (shotDir) {
    await page.screenshot({path: path.join(shotDir, `phone-${name.replace(/ /g, '-')}.png`)});
  }
  return {buttons, frame};
}

async function phone(browser, origin, profile) {
  const name = `${profile.width}x${profile.height}`;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/120.0 Mobile Safari/537.36',
    viewport: {width: profile.width, height: profile.height, deviceScaleFactor: 3, isMobile: true,
               hasTouch: true, isLandscape: profile.width > profile.height},
  });
  await page.evaluateOnNewDocument(pageHooks);
  const cdp = await page.createCDPSession();
  const fingers = new Fingers(cdp);
  const stillFaults = [];
  const keepStill = async (when) => {
    const s = await still(page);
    if (s[0] !== 0 || s[1] !== 0 || s[2] !== 1) stillFaults.push(`${when}: ${s}`);
  };

  await page.goto(`${origin}/quarnel.html?seed=${Seed}&record=touch.qrp`);

  // The first visit's box, its lines flowing to its width, closed by a tap.
  if (await waitFor(page, () => document.getElementById('message').open, null,
                    `${name}: the first visit's box is shown`)) {
    const box = await page.evaluate(() => {
      const text = document.getElementById('message-text');
      const r = document.getElementById('message').getBoundingClientRect();
      return {text: text.textContent, right: r.right, left: r.left,
              overflows: text.scrollWidth > text.clientWidth};
    });
    check(/^ファイルが見つかりません\n\n[^\n]+$/.test(box.text) && !box.overflows &&
          box.left >= 0 && box.right <= profile.width,
          `${name}: the box's text is one paragraph under the heading, flowing within the screen`,
          JSON.stringify(box));
    if (shotDir) await page.screenshot({path: path.join(shotDir, `phone-${name}-box.png`)});
    const ok = await page.$eval('#message button', (b) => {
      const r = b.getBoundingClientRect();
      return {x: r.x + r.width / 2, y: r.y + r.height / 2};
    });
    await fingers.tap(ok);
    await waitFor(page, () => !document.getElementById('message').open, null,
                  `${name}: a tap closes the box`);
  }
  await waitFor(page, () => quarnelTest.ticks.length >= 2, null, `${name}: the game ticks`);
  await keepStill('title');

  const {buttons, frame} = await checkLayout(page, name, profile.width, profile.height, true);

  if (!profile.play) {
    await context.close();
    return;
  }

  const at = Object.fromEntries(buttons.map((b) => [b.label, {x: b.x, y: b.y}]));
  const ticks = () => page.evaluate(() => quarnelTest.ticks.length);
  const caption = () => page.evaluate(() => Module.quarnelCaption);

  // Turn anticlockwise starts a game, as Z does.
  await fingers.tap(at['Turn anticlockwise']);
  await waitFor(page, () => /BYC:[1-9]/.test(Module.quarnelCaption), null,
                `${name}: "Turn anticlockwise" starts a game`);
  await waitFor(page, () => /BY:[1-9]/.test(Module.quarnelCaption), null, `${name}: a piece falls`);
  await keepStill('game started');

  // Held for a second and more, Move right takes the piece to the wall: it moves at each tick
  // until it stays put.
  const fromX = field(await caption(), 'BX');
  const heldSince = Date.now();
  await fingers.down(at['Move right']);
  await sleep(1000);
  const atWall = await waitFor(page, (x) => {
    const last = quarnelTest.ticks.slice(-4).map((t) => /BX:(\d+)/.exec(t.caption)?.[1]);
    return last.length === 4 && last.every((v) => v !== undefined && v === last[0]) &&
           Number(last[0]) > x;
  }, fromX, `${name}: holding "Move right" moves the piece to the wall`);
  await fingers.up();
  const wallX = field(await caption(), 'BX');
  check(atWall && wallX > fromX && Date.now() - heldSince >= 1000,
        `${name}: the piece went from column ${fromX} to ${wallX}`);
  await keepStill('held right');

  // A 60 ms tap of Move left: one column. Taken just after a tick, it begins and ends before
  // the next on a quiet machine, which only the latch lets the game see; a busy machine may
  // put ticks inside it, and then it is tapped again.
  await page.evaluate(() => {
    window.quarnelTaps = [];
    for (const type of ['pointerdown', 'pointerup'])
      document.addEventListener(type, () => quarnelTaps.push(performance.now()), true);
  });
  let tapped = null;
  for (let attempt = 0; attempt < 5 && !tapped; attempt++) {
    const before = await ticks();
    await page.waitForFunction((n) => quarnelTest.ticks.length > n, {polling: 'raf'}, before);
    const x = field(await caption(), 'BX');
    const n = await ticks();
    await fingers.tap(at['Move left'], 60);
    await page.waitForFunction((k) => quarnelTest.ticks.length > k + 2, {timeout: 20000}, n);
    const [down, up, inside, moved] = await page.evaluate((k) => {
      const taps = quarnelTaps.splice(0);
      const ticks = quarnelTest.ticks.slice(k);
      return [taps[0], taps[1], ticks.filter((t) => t.at >= taps[0] && t.at <= taps[1]).length,
              ticks.map((t) => t.caption)];
    }, n);
    if (inside <= 1) tapped = {x, down, up, inside, after: field(moved[moved.length - 1], 'BX')};
  }
  check(tapped && tapped.after === tapped.x - 1,
        `${name}: a 60 ms tap of "Move left" moves the piece exactly one column ` +
        `(ticks during the tap: ${tapped?.inside})`,
        JSON.stringify(tapped));

  // Soft drop and Move left held together do both.
  const before = await caption();
  await fingers.down(at['Move left'], at['Soft drop']);
  await waitFor(page, (c) => {
    const f = (s, n) => Number(new RegExp(n + ':(\\d+)').exec(s)?.[1]);
    const t = Module.quarnelCaption;
    return /^POINT:/.test(t) && f(t, 'BX') < f(c, 'BX') && f(t, 'POINT') > f(c, 'POINT');
  }, before, `${name}: "Soft drop" held with "Move left" drops and moves the piece`);
  await fingers.up();
  await keepStill('drop and left');

  // Neither a swipe nor a double tap scrolls or zooms the page.
  const middle = (f) => ({x: (f.left + f.right) / 2, y: (f.top + f.bottom) / 2});
  let mid = middle(frame);
  await fingers.down(mid);
  for (let i = 1; i <= 5; i++) {
    await cdp.send('Input.dispatchTouchEvent',
                   {type: 'touchMove', touchPoints: [{x: mid.x, y: mid.y - 40 * i, id: 1}]});
  }
  await fingers.up();
  await fingers.tap(mid, 20);
  await sleep(60);
  await fingers.tap(mid, 20);
  await sleep(500);
  await keepStill('swipe and double tap');
  check(await page.evaluate(() => ['#canvas', '#screen', 'button[aria-label="Soft drop"]', '#bar']
      .every((selector) => {
        const press = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
        document.querySelector(selector).dispatchEvent(press);
        return press.defaultPrevented;
      })), `${name}: a long press brings up no menu`);
  check(stillFaults.length === 0, `${name}: the page never scrolls nor zooms`,
        stillFaults.join('; '));

  if (shotDir) {
    await page.screenshot({path: path.join(shotDir, `phone-${name}-play.png`)});
  }

  // Turned the other way, the page is laid out again.
  await page.setViewport({width: profile.height, height: profile.width, deviceScaleFactor: 3,
                          isMobile: true, hasTouch: true, isLandscape: profile.width < profile.height});
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const turned = await checkLayout(page, `${name} turned`, profile.height, profile.width);
  mid = middle(turned.frame);

  // No keys: the hint says to tap, on a dark band; a tap on the game plays on.
  await page.evaluate(() => document.getElementById('fullscreen').focus());
  await waitFor(page, () => !document.getElementById('paused').hidden, null,
                `${name}: without the focus the game stands still under a hint`);
  const hint = await page.$eval('#paused', (p) => [p.textContent, getComputedStyle(p).backgroundColor]);
  check(hint[0] === 'Tap the game to play on' && /rgba?\(0, 0, 0/.test(hint[1]),
        `${name}: the hint says "Tap the game to play on" on a dark band`, JSON.stringify(hint));
  if (shotDir) {
    await page.screenshot({path: path.join(shotDir, `phone-${name}-paused.png`)});
  }
  await fingers.tap(mid);
  await waitFor(page, () => document.getElementById('paused').hidden, null,
                `${name}: a tap on the game plays on`);
  const resumed = await ticks();
  await waitFor(page, (n) => quarnelTest.ticks.length > n + 2, resumed, `${name}: ticks go on`);

  // A key put the buttons away; the next touch brings them back.
  await page.keyboard.down('j');
  await waitFor(page, () => !document.documentElement.classList.contains('touch') &&
                            !document.querySelector('button[aria-label="Move left"]').checkVisibility(),
                null, `${name}: a key used hides the buttons`);
  await page.keyboard.up('j');
  check(await page.$eval('#paused', (p) => p.textContent) === 'Click the game to play on',
        `${name}: without the buttons the hint says to click`);
  await fingers.tap(mid);
  await waitFor(page, () => document.querySelector('button[aria-label="Move left"]').checkVisibility(),
                null, `${name}: the next touch shows them again`);

  // "Soft drop" held plays the game to its end: the bar says how it ended and the player's own
  // best (a first game's score is a new best), kept in the browser's storage, and neither the
  // frame nor the bar moves, turned back too.
  const turnedAt = Object.fromEntries(turned.buttons.map((b) => [b.label, {x: b.x, y: b.y}]));
  await fingers.down(turnedAt['Soft drop']);
  const over = await waitFor(page, () => /^Game over: \d+$/.test(
      document.getElementById('last-game').textContent), null,
      `${name}: "Soft drop" held plays the game to its end`, 240000);
  await fingers.up();
  if (over) {
    const words = await page.evaluate(() => ['score', 'best', 'last-game'].map(
        (id) => document.getElementById(id).textContent));
    const score = Number(/\d+$/.exec(words[2])[0]);
    const stored = await page.evaluate(() => localStorage.getItem('quarnel/best'));
    check(words[0] === `Score ${score}` &&
          (score > 0 ? words[1] === `New best: ${score}` && stored === String(score)
                     : words[1] === 'Your best: 0' && stored === null),
          `${name}: the bar says "Game over: ${score}" and the player's best, kept`,
          JSON.stringify({words, stored}));
  }
  await checkBarHolds(page, `${name} turned, after the game`, profile.height, profile.width);
  await page.setViewport({width: profile.width, height: profile.height, deviceScaleFactor: 3,
                          isMobile: true, hasTouch: true, isLandscape: profile.width > profile.height});
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await checkBarHolds(page, `${name}, after the game`, profile.width, profile.height);
  if (shotDir) await page.screenshot({path: path.join(shotDir, `phone-${name}-after-game.png`)});

  // The recording of the touch game replays natively, frame for frame.
  const other = await context.newPage();
  await other.bringToFront();
  await waitFor(page, () => document.visibilityState === 'hidden', null, `${name}: hidden`);
  const shown = await page.evaluate(() => quarnelTest.ticks);
  const recording = await page.evaluate(
      () => Array.from(Module.FS.readFile('touch.qrp')).map((c) => String.fromCharCode(c)).join(''));
  const lines = checkNativeReplay(nativeGame, path.join(work, name), recording, shown,
                                  `${name}: the touch game`);
  check(/stButton1/.test(recording) && /stRight/.test(recording) &&
        /stLeft stDown|stDown stLeft/.test(recording) && lines.some((l) => / ph=1 /.test(l)),
        `${name}: the recording holds the touch buttons' states`);
  check(errors.length === 0, `${name}: no errors on the console`, errors.join('\n   | '));
  await context.close();
}

async function desktop(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
  await page.goto(`${origin}/quarnel.html?seed=${Seed}`);
  await waitFor(page, () => (Module.quarnelCaption || '').startsWith('POINT:') ||
                            document.getElementById('message').open, null, 'desktop: the game runs');
  const buttons = await controls(page);
  check(buttons.every((b) => b.found && !b.shown),
        'desktop: without touch the buttons are there but not shown', JSON.stringify(buttons));
  check(await page.$eval('#paused', (p) => p.textContent) === 'Click the game to play on',
        'desktop: the hint says to click');
  await context.close();
}

async function main() {
  const server = await serve(() => webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch(path.join(work, 'profile'));
  await closeAfter({browser, server, work}, async () => {
    await desktop(browser, origin);
    for (const profile of [{width: 390, height: 844, play: true},
                           {width: 844, height: 390, play: true},
                           {width: 360, height: 740, play: false}])
      await phone(browser, origin, profile);
    checkLayoutsKept();
  });
}

runTest(main);
