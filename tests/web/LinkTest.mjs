// The page's link codec (web/link.js) under node: games of every kind go through a link and
// come back byte for byte, and a link damaged in any way is rejected with what is wrong, never
// more than 1 MiB inflated. Given the native program, a link made here plays natively as its
// file does, and a link the native program makes (--share) reads back here as its file.
//
// Usage: node LinkTest.mjs [NATIVE-QUARNEL SOURCE-DIR]

import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

import {randomGame} from './Games.mjs';

const require = createRequire(import.meta.url);
const here = path.dirname(fileURLToPath(import.meta.url));
const QuarnelLink = require(path.join(here, '../../web/link.js'));
const [nativeGame, sourceDir] = process.argv.slice(2).map((p) => path.resolve(p));

let passes = 0;
let failures = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}${!ok && detail ? `\n   | ${detail}` : ''}`);
  return ok;
}

const Address = 'https://example.org/quarnel/quarnel.html';
const same = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;
const deflated = (bytes) => new Response(new Blob([bytes]).stream()
    .pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer().then((b) => new Uint8Array(b));
const linkOf = async (bytes) => `${Address}#g=1.${Buffer.from(await deflated(bytes)).toString('base64url')}`;

async function roundTrips() {
  const demo = fs.readFileSync(path.join(here, '../../replays/demo.qrp'));
  const binary = Uint8Array.from({length: 3001}, (_, i) => (i * 7919) & 255);
  const cases = [
    ['the demo', demo],
    ['a game of 6000 ticks', new TextEncoder().encode(randomGame(2718281828, 6000))],
    ['bytes of every value', binary],
    ['an empty file', new Uint8Array(0)],
    ['one byte', new Uint8Array([10])],
    ['exactly 1 MiB', new Uint8Array(QuarnelLink.Limit).fill(45)],
  ];
  for (const [name, bytes] of cases) {
    const link = await QuarnelLink.make(`${Address}#old`, bytes);
    const back = await QuarnelLink.read(link).catch((e) => e);
    check(link.startsWith(`${Address}#g=1.`) && /^[A-Za-z0-9_-]*$/.test(link.split('#g=1.')[1]) &&
          back instanceof Uint8Array && same(back, bytes),
          `${name} comes back byte for byte from its link (${link.length} characters)`,
          back instanceof Error ? back.message : link.slice(0, 80));
  }
  // A text and its bytes make the same link, and the link is the one raw deflate gives.
  const text = randomGame(7, 500);
  const fromText = await QuarnelLink.make(Address, text);
  check(fromText === await QuarnelLink.make(Address, new TextEncoder().encode(text)) &&
        fromText === await linkOf(new TextEncoder().encode(text)),
        'a link is the text deflated raw, in base64url without padding');
  const demoLink = await QuarnelLink.make(Address, demo);
  console.log(`the demo's link: ${demoLink.length} characters with the address ${Address}`);
}

async function damaged() {
  const good = await QuarnelLink.make(Address, new TextEncoder().encode(randomGame(9, 3000)));
  const payload = good.split('#g=1.')[1];
  const over = await linkOf(new Uint8Array(QuarnelLink.Limit + 1).fill(45));
  const bomb = await linkOf(new Uint8Array(64 << 20));
  const cases = [
    ['cut short by one character', good.slice(0, -1), /cut short|damaged/],
    ['cut short by many characters', good.slice(0, -40), /cut short|damaged/],
    ['cut in the middle', `${Address}#g=1.${payload.slice(0, payload.length >> 1)}`, /cut short|damaged/],
    ['with padding', `${good}==`, /not one a link of a game holds/],
    ['base64 not url', `${Address}#g=1.${payload.slice(0, 10)}+/${payload.slice(12)}`,
     /character 11 .*"\+"/],
    ['with a space', `${Address}#g=1.ab cd`, /character 3 .*" "/],
    ['not deflate', `${Address}#g=1.${Buffer.from('seed 1\n3* stLeft\n').toString('base64url')}`,
     /damaged or cut short/],
    ['one byte too many once inflated', over, /larger than 1 MiB/],
    ['64 MiB of zeros once inflated', bomb, /larger than 1 MiB/],
    ['of a newer version', good.replace('#g=1.', '#g=2.'), /newer version of the game \(2\).*\(1\)/],
    ['of a far newer version', good.replace('#g=1.', '#g=123.'), /newer version of the game \(123\)/],
    ['with no version', good.replace('#g=1.', '#g='), /does not say its version/],
    ['of version 0', good.replace('#g=1.', '#g=0.'), /does not say its version/],
    ['with no game', `${Address}#g=1.`, /holds no game/],
    ['not of a game at all', `${Address}#top`, /holds no game/],
  ];
  for (const [name, link, said] of cases) {
    const result = await QuarnelLink.read(link).then(() => null, (e) => e);
    check(result !== null && result.quarnelLink === true && said.test(result.message),
          `a link ${name} is rejected: "${result?.message}"`);
  }
}

// The native program and the codec agree: a link made here plays natively as its file does,
// and the native program's link reads back here as its file.
async function withNative() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quarnel-link-'));
  try {
    for (const [name, text] of [['the demo', fs.readFileSync(path.join(sourceDir, 'replays/demo.qrp'), 'utf8')],
                                ['a game of 5000 ticks', randomGame(31337, 5000)]]) {
      const file = path.join(work, 'game.qrp');
      fs.writeFileSync(file, text);
      const trace = (what) => execFileSync(nativeGame, ['--headless', '--replay', what, '--trace', '-'],
                                           {cwd: work, maxBuffer: 1 << 28,
                                            stdio: ['ignore', 'pipe', 'ignore']}).toString();
      const link = await QuarnelLink.make(Address, text);
      const fromFile = trace(file);
      check(fromFile.split('\n').length > 100 && trace(link) === fromFile,
            `${name}: its link made by the page's codec plays natively tick for tick as the file`);
      // The native link, for the page at the settings file's page_url.
      const config = path.join(work, 'config');
      fs.mkdirSync(path.join(config, 'quarnel'), {recursive: true});
      fs.writeFileSync(path.join(config, 'quarnel', 'quarnel.toml'), `page_url = "${Address}"\n`);
      const shared = spawnSync(nativeGame, ['--share', file],
                               {cwd: work, env: {...process.env, XDG_CONFIG_HOME: config}});
      const native = shared.stdout.toString().trim();
      const back = await QuarnelLink.read(native).catch((e) => e);
      check(shared.status === 0 && native.startsWith(`${Address}#g=1.`) &&
            back instanceof Uint8Array && same(back, Buffer.from(text)),
            `${name}: the native link (--share) reads back in the page's codec as the file`,
            `${shared.status} ${shared.stderr} ${native.slice(0, 80)} ${back?.message ?? ''}`);
    }
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

async function main() {
  await roundTrips();
  await damaged();
  if (nativeGame) await withNative();
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
