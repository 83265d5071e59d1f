#!/usr/bin/env python3
"""Runs the benchmark and the headless command line, now and before, and prints the figures.

Started by tools/perf.sh, which builds both. Every command runs several times and the median
counts; the code before runs a tenth of the ticks where it is slow, its rate being the same.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

# The report's table and verdicts are shared with the other measuring script, one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from perfreport import table, verdict

TICKS = 1_000_000
RULES_TARGET = 2_000_000  # ticks a second
PLAIN_TARGET = 1_000_000
TRACE_TARGET = 500_000
FRAME_TARGET = 1.5  # times the limit


def run(argv, cwd):
    """Seconds and peak resident KiB of one run; fails on a non-zero exit."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.monotonic() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"perf: {' '.join(argv)} failed: {err.strip()}")
    return seconds, usage.ru_maxrss


def rate(binary, replay, ticks, extra, runs, cwd):
    """Median ticks a second over `runs` runs, and the largest peak memory in MiB."""
    times, peaks = [], []
    for _ in range(runs):
        seconds, kib = run([binary, "--headless", "--replay", replay, "--ticks", str(ticks),
                            *extra], cwd)
        times.append(seconds)
        peaks.append(kib)
    return ticks / statistics.median(times), max(peaks) / 1024.0


def bench(binary, runs):
    out = subprocess.run([binary, "--benchmark_format=json",
                          f"--benchmark_repetitions={runs}",
                          "--benchmark_report_aggregates_only=true",
                          "--benchmark_min_time=0.5"],
                         capture_output=True, text=True, check=True)
    results = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            results[b["run_name"]] = b
    return results


def per_second(x):
    if x >= 1e6:
        return f"{x / 1e6:.2f} M/s"
    return f"{x / 1e3:.0f} k/s" if x >= 1e4 else f"{x:.0f} /s"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--now", required=True, help="build directory of the game now")
    parser.add_argument("--base", required=True, help="the game before, built")
    parser.add_argument("--base-revision", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--replay-maker", required=True)
    opts = parser.parse_args()
    now = os.path.join(opts.now, "quarnel")
    replay = os.path.join(opts.work, "play.qrp")
    with open(replay, "w") as f:
        subprocess.run([sys.executable, opts.replay_maker, str(TICKS), "11"], stdout=f, check=True)

    print("[bench] ...", file=sys.stderr, flush=True)
    b = bench(os.path.join(opts.now, "bench", "quarnel_bench"), opts.runs)
    ticks_per_s = lambda name: b[name]["ticks_per_s"]
    cpu_us = lambda name: b[name]["cpu_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b[name]["time_unit"]]

    print("[command line] ...", file=sys.stderr, flush=True)
    cases = [("no trace", []), ("--trace /dev/null", ["--trace", "/dev/null"]),
             ("--trace /dev/null --trace-draws", ["--trace", "/dev/null", "--trace-draws"])]
    cli = {}
    for label, extra in cases:
        cli[label] = (rate(now, replay, TICKS, extra, opts.runs, opts.work),
                      rate(opts.base, replay, TICKS // 10, extra, opts.runs, opts.work))
    frames_dir = os.path.join(opts.work, "frames")
    frames = (rate(now, replay, 500, ["--frames", frames_dir], opts.runs, opts.work),
              rate(opts.base, replay, 500, ["--frames", frames_dir], opts.runs, opts.work))
    memory = [(n, rate(now, replay, n, ["--trace", "/dev/null"], 1, opts.work)[1])
              for n in (100_000, 1_000_000, 10_000_000)]

    print(f"Headless, now against before ({opts.base_revision}), medians of {opts.runs} runs; "
          f"the machine has {os.cpu_count()} cores")
    print()
    rows = [("figure", "now", "before", "x faster", "target", "")]
    r_now, r_before = ticks_per_s("Tick/rules_alone/now"), ticks_per_s("Tick/rules_alone/before")
    rows.append(("rules alone (TimerTimer, null devices; benchmark)", per_second(r_now),
                 per_second(r_before), f"{r_now / r_before:.1f}", f">= {per_second(RULES_TARGET)}",
                 verdict(r_now >= RULES_TARGET)))
    c_now = ticks_per_s("Tick/composing_frames/now")
    c_before = ticks_per_s("Tick/composing_frames/before")
    rows.append(("a tick composing its frame (benchmark)", per_second(c_now), per_second(c_before),
                 f"{c_now / c_before:.1f}", "", ""))
    for label, target in (("no trace", PLAIN_TARGET), ("--trace /dev/null", TRACE_TARGET),
                          ("--trace /dev/null --trace-draws", None)):
        (n, _), (o, _) = cli[label]
        rows.append((f"quarnel --headless --ticks {TICKS} {label}", per_second(n), per_second(o),
                     f"{n / o:.0f}", f">= {per_second(target)}" if target else "",
                     verdict(n >= target) if target else ""))
    (n, _), (o, _) = frames
    rows.append(("quarnel --headless --frames DIR (500 ticks)", per_second(n), per_second(o),
                 f"{n / o:.1f}", "", ""))
    rows.append(("peak memory at 1e5 / 1e6 / 1e7 ticks, --trace",
                 " / ".join(f"{m:.1f}" for _, m in memory) + " MiB", "", "", "flat",
                 verdict(max(m for _, m in memory) - min(m for _, m in memory) < 1.0)))
    table(rows)

    print()
    print("Frame composition (benchmark, CPU time a frame). The limit: a memcpy of one screen of")
    print("pixels (614,400 bytes) plus the bytes of the smaller pictures drawn over it, from a warm")
    print("cache.")
    print()
    rows = [("frame", "now", "before", "limit", "now / limit", "target", "")]
    names = sorted({k.split("/")[1] for k in b if k.startswith("Frame/")})
    worst = None
    for name in names:
        n, o, lim = (cpu_us(f"Frame/{name}/{k}") for k in ("now", "before", "limit"))
        worst = max(worst or (0, ""), (n / lim, name))
        rows.append((name.replace("_", " "), f"{n:.1f} us", f"{o:.1f} us", f"{lim:.1f} us",
                     f"{n / lim:.2f}", f"<= {FRAME_TARGET}", verdict(n / lim <= FRAME_TARGET)))
    table(rows)
    print()
    print(f"Worst frame against its limit: {worst[1].replace('_', ' ')}, {worst[0]:.2f} x.")


if __name__ == "__main__":
    main()
