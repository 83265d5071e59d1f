#!/usr/bin/env python3
"""Writes a replay that keeps playing: held states drawn at random from a fixed seed, in short
spells, with a start button now and then so that a game over leads straight into a new game.

    python3 tools/perf/replay.py TICKS SEED > FILE
"""
import random
import sys

# What a player holds in one spell, weighted towards the moves that keep a game going.
SPELLS = [
    (["-"], 30),
    (["stDown"], 20),
    (["stLeft"], 12),
    (["stRight"], 12),
    (["stButton1"], 6),
    (["stButton2"], 6),
    (["stLeft", "stDown"], 4),
    (["stRight", "stDown"], 4),
    (["stUp"], 2),
]


def main():
    ticks, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    names = [s for s, _ in SPELLS]
    weights = [w for _, w in SPELLS]
    out = [f"# {ticks} ticks of random play, seed {seed}", f"seed {rng.randrange(2**32)}"]
    left = ticks
    while left > 0:
        held = rng.choices(names, weights)[0]
        n = min(left, rng.randint(1, 12))
        out.append(f"{n}* {' '.join(held)}")
        left -= n
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
