// The play that measure.mjs and profile.mjs measure, so that both see the same game.

import {sleep} from '../../tests/web/Harness.mjs';

// From the title, the canvas focused: a game started, its shutter over and a piece falling.
// A key counts when it is held across a tick.
export async function startGame(page) {
  await page.keyboard.down('z');
  await page.waitForFunction(() => /BYC:[1-9]/.test(Module.quarnelCaption), {timeout: 30000});
  await page.keyboard.up('z');
  await page.waitForFunction(() => /BY:[1-9]/.test(Module.quarnelCaption), {timeout: 30000});
}

// A game in play: a turn each second, a move between, a soft drop now and then. Returns what
// stops it, once its last key is up.
export function startPlayer(page) {
  let playing = true;
  const player = (async () => {
    const keys = ['z', 'ArrowLeft', 'x', 'ArrowRight', 'z', 'ArrowDown'];
    for (let i = 0; playing; i++) {
      await page.keyboard.down(keys[i % keys.length]);
      await sleep(keys[i % keys.length] === 'ArrowDown' ? 600 : 150);
      await page.keyboard.up(keys[i % keys.length]);
      await sleep(350);
    }
  })();
  return async () => {
    playing = false;
    await player;
  };
}
