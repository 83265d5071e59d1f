// The buttons for playing on a touch screen. They are shown on a device whose main pointer is a
// finger, and on any touch; a key or a pad used puts them away until the next touch. A button
// is held while a finger is on it, wherever the finger slides; several can be held at once.
// The game reads them once a tick (quarnel_touch, platform/sdl/page/PageTouch.cpp).
(function () {
  'use strict';
  const root = document.documentElement;
  const canvas = document.getElementById('canvas');
  const paused = document.getElementById('paused');
  const buttons = Array.from(document.querySelectorAll('.pad button'));
  // pointerId -> the button it holds.
  const fingers = new Map();

  function report() {
    let held = 0;
    fingers.forEach((button) => { held |= 1 << Number(button.dataset.button); });
    for (const button of buttons)
      button.classList.toggle('held', (held >> Number(button.dataset.button)) & 1);
    if (Module.quarnelStarted) Module._quarnel_touch(held);
  }

  function show(on) {
    if (root.classList.contains('touch') === on) return;
    root.classList.toggle('touch', on);
    paused.textContent = on ? 'Tap the game to play on' : 'Click the game to play on';
    if (!on && fingers.size > 0) {
      fingers.clear();
      report();
    }
  }
  show(window.matchMedia('(pointer: coarse)').matches);
  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') show(true);
  }, true);
  Module.quarnelKeysOrPadUsed = () => { show(false); };

  for (const button of buttons) {
    button.addEventListener('pointerdown', (event) => {
      // No mouse events after it, so no focus taken from the game and no text selected.
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      fingers.set(event.pointerId, button);
      // A touch on a button plays on, as a touch on the game does.
      if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
      report();
    });
    const release = (event) => {
      if (fingers.delete(event.pointerId)) report();
    };
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
      button.addEventListener(type, release);
    button.addEventListener('contextmenu', (event) => { event.preventDefault(); });
  }
  // The game keeps the keyboard, whatever a button would take.
  for (const pad of document.querySelectorAll('.pad'))
    pad.addEventListener('focusin', () => { canvas.focus({preventScroll: true}); });

  // A touch on the game gives it the keys back, as a click does.
  document.getElementById('screen').addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') canvas.focus({preventScroll: true});
  });
  document.addEventListener('contextmenu', (event) => {
    if (root.classList.contains('touch')) event.preventDefault();
  });
})();
