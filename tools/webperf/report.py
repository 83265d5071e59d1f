"""Prints the figures measure.mjs wrote (JSON on standard input) as a table with their targets
and verdicts, as the other measuring scripts do.

Usage: python3 report.py < figures.json
"""

import json
import os
import sys

# The report's table and verdicts are shared with the other measuring scripts, one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from perfreport import table, verdict

TITLE_PERCENT = 0.5
TITLE_LOOP_RATIO = 0.2
PAUSED_PERCENT = 0.1
PLAY_LOOP_RATIO = 0.5


def main():
    figures = json.load(sys.stdin)
    rows = figures["rows"]
    loop = rows["loop"]["main"]
    loop_cpu = rows["loop"]["mainCpu"]

    def pct(value):
        return f"{value:.3f} %"

    def ms(value):
        return "-" if value is None else f"{value:.1f} ms"

    def ratio(value, of=loop):
        return f"{value / of:.3f}" if of > 0 else "-"

    lines = [("page", "main thread", "x empty loop", "its CPU", "x empty loop",
              "all of Chromium", "ticks", "tick interval median / p99", "target", "verdict")]
    title = rows["title"]["main"]
    play = rows["play"]["main"]
    targets = {
        "blank": ("a blank page", "", None),
        "loop": ("an empty 60 Hz requestAnimationFrame loop", "", None),
        "timer": ("an empty 8 Hz timer (a tick's least)", "", None),
        "box": ("the game behind the first-visit box", f"<= {PAUSED_PERCENT} %",
                rows["box"]["main"] <= PAUSED_PERCENT),
        "title": ("the game on the title", f"<= {TITLE_PERCENT} %, <= {TITLE_LOOP_RATIO} x loop",
                  title <= TITLE_PERCENT and title <= TITLE_LOOP_RATIO * loop),
        "unfocused": ("the game paused, focus elsewhere in the page", f"<= {PAUSED_PERCENT} %",
                      rows["unfocused"]["main"] <= PAUSED_PERCENT),
        "hidden": ("the game paused, page hidden", f"<= {PAUSED_PERCENT} %",
                   rows["hidden"]["main"] <= PAUSED_PERCENT),
        "play": ("the game in play", f"<= {PLAY_LOOP_RATIO} x loop", play <= PLAY_LOOP_RATIO * loop),
    }
    for name, (label, target, ok) in targets.items():
        row = rows[name]
        interval = "" if row["median"] is None else f"{ms(row['median'])} / {ms(row['p99'])}"
        peer = name in ("blank", "loop", "timer")
        lines.append((label, pct(row["main"]), "" if name == "loop" else ratio(row["main"]),
                      pct(row["mainCpu"]),
                      "" if name == "loop" else ratio(row["mainCpu"], loop_cpu),
                      pct(row["chromium"]), "" if peer else str(row["ticks"]), interval,
                      target, "" if ok is None else verdict(ok)))
    print(f"{figures['seconds']:g} s each in headless Chromium; shares of one core (the main "
          "thread: CDP TaskDuration of the page; its CPU: the CPU time of the renderers' main "
          "threads; all of Chromium: its processes' CPU time).")
    print()
    table(lines)
    print()
    print("Audio context at the end of each window: " +
          ", ".join(f"{name} {rows[name]['audio']}" for name in targets
                    if rows[name]["audio"] is not None))
    resumes = sorted(rows["play"]["resumes"])
    if resumes:
        print(f"In play the sound output was resumed {len(resumes)} times, running again after "
              f"{resumes[len(resumes) // 2]:.1f} ms (median), {resumes[-1]:.1f} ms at most.")
    missed = [n for n, (_, _, ok) in targets.items() if ok is False]
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
