#!/usr/bin/env python3
"""The sizes of game links: the demo's, and those of 10-minute games made by a model of a
person's play, as the README gives them. The link's data is compressed here with the same zlib
and settings as the game's (raw deflate, level 9, memory level 9), so the lengths are the game's.

    python3 tools/link-sizes.py [GAMES]
"""
import base64
import pathlib
import random
import sys
import zlib

TICKS = 4800  # 10 minutes of 125 ms ticks


def payload(text):
    """The characters after '#g=1.' of the link of `text`."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    data = packer.compress(text) + packer.flush()
    return base64.urlsafe_b64encode(data).rstrip(b"=")


def modelled_game(seed):
    """A recording of the model: for each piece a pause to look, maybe a turn or two (taps of
    one or two ticks), a move of up to 6 columns held or tapped, a soft drop held or the piece
    left to fall, then a wait for the lock. Not a person's game: a stand-in for one."""
    rng = random.Random(seed)
    held = []
    while len(held) < TICKS:
        held += ["-"] * rng.randint(2, 14)
        for _ in range(rng.choice([0, 0, 1, 1, 2])):
            held += [rng.choice(["stButton1", "stButton2"])] * rng.choice([1, 1, 2])
            held += ["-"] * rng.randint(0, 3)
        columns, side = rng.randint(0, 6), rng.choice(["stLeft", "stRight"])
        if rng.random() < 0.5:
            held += [side] * columns
        else:
            for _ in range(columns):
                held += [side] * rng.choice([1, 1, 2]) + ["-"] * rng.randint(0, 2)
        if rng.random() < 0.7:
            held += ["stDown"] * rng.randint(4, 12)
            if rng.random() < 0.2:
                held += [side + " stDown"] * rng.randint(1, 2)
        else:
            held += ["-"] * rng.randint(20, 60)
        held += ["-"] * rng.randint(8, 16)
    lines, previous, count = [], None, 0
    for state in held[:TICKS] + [None]:
        if state == previous:
            count += 1
            continue
        if previous is not None:
            lines.append((f"{count}* " if count > 1 else "") + previous)
        previous, count = state, 1
    return ("seed %d\n" % rng.getrandbits(32) + "\n".join(lines) + "\n").encode()


def main():
    games = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    demo = (pathlib.Path(__file__).resolve().parent.parent / "replays/demo.qrp").read_bytes()
    print(f"demo: {len(demo)} bytes, link {len('#g=1.') + len(payload(demo))} characters "
          "after the page's address")
    sizes = []
    for seed in range(games):
        text = modelled_game(seed)
        sizes.append((len(payload(text)), text.count(b"\n")))
    chars = [s for s, _ in sizes]
    lines = [n for _, n in sizes]
    print(f"{games} modelled 10-minute games: {min(lines)} to {max(lines)} lines, "
          f"{min(chars)} to {max(chars)} characters after '#g=1.', "
          f"{sum(chars) / sum(lines):.2f} a line")


main()
