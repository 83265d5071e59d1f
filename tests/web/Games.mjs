// Games for the tests of links and watching, made without a browser.

// A long game of held inputs drawn at random, the same for the same seed: runs of 1 to 20
// ticks holding nothing, one direction, a turn or a drop, or two at once.
export function randomGame(seed, ticks) {
  let state = seed;
  const next = () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) / 2 ** 32;
  const names = ['-', 'stLeft', 'stRight', 'stDown', 'stButton1', 'stButton2', 'stUp'];
  const lines = [`seed ${seed}`];
  for (let t = 0; t < ticks;) {
    const n = 1 + Math.floor(next() * 20);
    const a = names[Math.floor(next() * names.length)];
    const b = names[1 + Math.floor(next() * (names.length - 1))];
    lines.push(`${n}* ${a === '-' || a === b || next() < 0.7 ? a : `${a} ${b}`}`);
    t += n;
  }
  return lines.join('\n') + '\n';
}

// The day's seed: 32-bit FNV-1a of the date's ten characters.
export function daySeed(day) {
  let h = 2166136261;
  for (const c of day) {
    h ^= c.charCodeAt(0);
    h = Math.imul(h, 16777619) >>> 0;
  }
  return h;
}
