#!/usr/bin/env python3
"""Runs the live game and its peer, ltris, each on its own X display, and prints their costs.

Started by tools/live-perf.sh, which builds the game, starts an Xvfb and openbox for each, and
cleans up. Python does the measuring because the figures need the monotonic clock the game's
tick log uses.

CPU time is read per thread from /proc/PID/task/*/schedstat, in nanoseconds, so that the small
shares of an idle game are not lost in the clock ticks of /proc/PID/stat.
"""
import argparse
import os
import statistics
import subprocess
import sys
import threading
import time

# The report's table and verdicts are shared with the other measuring script, one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from perfreport import table, verdict

TICK_MS = 125
TICKS_PER_SECOND = 1000 // TICK_MS
START_SEQUENCE_S = 7.0  # from pressing Z until the piece falls
BUSY_SECONDS = 60
BUSY_LOOPS = 2

# The targets: (figure, limit).
TITLE_CPU_PERCENT = 0.2
TITLE_PEER_RATIO = 0.05
PLAY_CPU_PERCENT = 0.7
HWM_MIB = 24
FIRST_FRAME_MS = 100
SOUND_RATIO = 1.3  # with a sound device against none, on the title and paused

# No driver has this name: SDL opens no sound device, and the game plays silently.
NO_SOUND_DRIVER = "none"
SOUND_WAIT_S = 15  # for the sound output to rest, 2 s after the last sound

# ltris starts in its demo; this makes a new game a classic one, played by no one.
LTRIS_CONFIG = b"@\ngametype\xbb1\n"
LTRIS = "/usr/games/ltris"


def now_us():
    return time.monotonic_ns() // 1000


class Failure(Exception):
    pass


# --- CPU and memory of a process ------------------------------------------------------------------

def thread_times(pid):
    """{tid: (name, ns on CPU)} of the process's live threads."""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return out
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue
        out[tid] = (name, ns)
    return out


def cpu_between(a, b):
    """ns used between two thread_times samples, in all, and by thread name. A thread that ended
    in between counts up to its last sample; one that began counts from zero."""
    total, by_name = 0, {}
    for tid, (name, ns) in b.items():
        used = ns - a[tid][1] if tid in a else ns
        total += used
        by_name[name] = by_name.get(name, 0) + used
    return total, by_name


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return 0


def machine_busy_ns():
    """ns all cores have spent busy since boot (jiffies of /proc/stat)."""
    with open("/proc/stat") as f:
        fields = [int(x) for x in f.readline().split()[1:9]]
    return (sum(fields) - fields[3] - fields[4]) * 1_000_000_000 // os.sysconf("SC_CLK_TCK")


# --- An X display with its server, and the windows mapped on it --------------------------------

class Display:
    def __init__(self, name, xvfb_pid):
        self.name = name
        self.xvfb_pid = xvfb_pid
        self.env = dict(os.environ, DISPLAY=name)
        self.maps = []  # monotonic us of each top-level window mapped, as xev reports them
        self.lock = threading.Lock()
        self.xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                    env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read_maps, daemon=True).start()

    def _read_maps(self):
        for line in self.xev.stdout:
            if line.startswith("MapNotify event"):
                with self.lock:
                    self.maps.append(now_us())

    def first_map_after(self, t0):
        with self.lock:
            later = [t for t in self.maps if t >= t0]
        return later[0] if later else None

    def xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *args], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=20)
        if check and done.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout.strip()

    def close(self):
        self.xev.kill()
        self.xev.wait()


# --- The programs ----------------------------------------------------------------------------------

class Program:
    """One run of a program in a fresh directory of its own on a display, watched from outside."""

    def __init__(self, opts, display, tag, argv, env_extra, setup=None):
        self.opts = opts
        self.display = display
        self.dir = os.path.join(opts.work, tag)
        os.makedirs(self.dir)
        if setup:
            setup(self.dir)
        self.out_path = os.path.join(self.dir, "output.txt")
        env = dict(display.env)
        if opts.audio:
            env["SDL_AUDIODRIVER"] = opts.audio
        env.update(env_extra)
        out = open(self.out_path, "w")
        self.t0 = now_us()
        self.proc = subprocess.Popen(argv, cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                                     stdout=out, stderr=subprocess.STDOUT)
        out.close()
        self.pid = self.proc.pid
        # The shell's trap kills whatever this names if the measuring is cut short.
        with open(os.path.join(opts.work, "pids"), "a") as f:
            f.write(f"{self.pid}\n")
        self.window = None

    def alive(self):
        return self.proc.poll() is None

    def output(self):
        try:
            with open(self.out_path, errors="replace") as f:
                return f.read().strip()
        except FileNotFoundError:
            return ""

    def wait_mapped(self, timeout_s=20):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            t = self.display.first_map_after(self.t0)
            if t is not None:
                return t
            if not self.alive():
                raise Failure(f"{self.name} exited before its window was mapped: "
                              + self.output())
            time.sleep(0.002)
        raise Failure(f"{self.name}: no window within {timeout_s} s")

    def find_window(self):
        if self.window is None:
            ids = self.display.xdotool("search", "--all", "--onlyvisible", "--pid",
                                       str(self.pid), "--classname", self.classname).split()
            if not ids:
                raise Failure(f"the window of {self.name} was not found")
            self.window = ids[0]
        return self.window

    def keys(self, *keys, hold=0.0, gap=0.3):
        # Typed into the focused window, as a keyboard would; a key event sent to a window
        # instead is marked as sent, and games may ignore it.
        self.display.xdotool("windowactivate", "--sync", self.find_window())
        for key in keys:
            if hold:
                self.display.xdotool("keydown", key)
                time.sleep(hold)
                self.display.xdotool("keyup", key)
            else:
                self.display.xdotool("key", key)
            time.sleep(gap)

    def end(self):
        """Asks the program to end as its window manager would, then makes sure it has."""
        if self.alive():
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Game(Program):
    name = "quarnel"
    classname = "^quarnel$"

    def __init__(self, opts, display, tag, env_extra=None):
        def setup(d):
            # A missing best-score file would put an error box in front of the first frame.
            with open(os.path.join(d, "score.atb"), "w") as f:
                f.write("0\n")
        self.log_path = os.path.join(opts.work, tag, "ticks.log")
        super().__init__(opts, display, tag,
                         [opts.binary, "--window", "--tick-log", self.log_path],
                         env_extra or {}, setup)
        self.renderer = "not reported"
        self.last_caption = "no tick yet"
        self.sound_on = []   # (asked T, done T) of each start of the sound output
        self.sound_off = []  # likewise of each stop
        self.paused = False

    def log(self):
        """(start T, [(tick N, T), ...]) as far as written; notes the renderer it names and
        the caption of the last tick. Lines of other kinds (pause, resume) are passed over."""
        start, ticks, on, off = None, [], [], []
        try:
            with open(self.log_path, errors="replace") as f:
                for line in f:
                    if not line.endswith("\n"):
                        break
                    # "tick N T CAPTION": the caption, being the rest of the line, may hold blanks.
                    words = line[:-1].split(" ", 3)
                    if words[0] == "start":
                        start = int(words[1])
                    elif words[0] == "tick" and len(words) >= 3:
                        ticks.append((int(words[1]), int(words[2])))
                        self.last_caption = words[3] if len(words) > 3 else ""
                    elif words[0] == "renderer":
                        self.renderer = line[len("renderer "):].strip()
                    elif words[0] == "sound" and len(words) == 4:
                        (on if words[1] == "on" else off).append((int(words[2]), int(words[3])))
                    elif words[0] in ("pause", "resume"):
                        self.paused = words[0] == "pause"
        except FileNotFoundError:
            pass
        self.sound_on, self.sound_off = on, off
        return start, ticks

    def wait_tick(self, n, timeout_s):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            start, ticks = self.log()
            if ticks and ticks[-1][0] >= n:
                return start, ticks
            if not self.alive():
                raise Failure(f"the game exited ({self.proc.returncode}) before tick {n}: "
                              + self.output())
            time.sleep(0.002)
        raise Failure(f"no tick {n} within {timeout_s} s: " + self.output())

    def wait_log(self, what, condition, timeout_s, fail=True):
        """Waits until the log shows what `condition` asks; False when it never did."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            self.log()
            if condition():
                return True
            if not self.alive():
                raise Failure(f"the game exited ({self.proc.returncode}) waiting for {what}: "
                              + self.output())
            time.sleep(0.01)
        if fail:
            raise Failure(f"no {what} within {timeout_s} s: " + self.output())
        return False

    def caption(self):
        """The caption the last tick left, as the game's tick log gives it."""
        self.log()
        return self.last_caption


class Peer(Program):
    name = "ltris"
    classname = "^ltris$"

    def __init__(self, opts, display, tag):
        def setup(d):
            os.makedirs(os.path.join(d, ".lgames"))
            with open(os.path.join(d, ".lgames", "ltris.conf"), "wb") as f:
                f.write(LTRIS_CONFIG)
        super().__init__(opts, display, tag, [LTRIS], {"HOME": os.path.join(opts.work, tag)},
                         setup)


# --- Measuring -------------------------------------------------------------------------------------

def watch(program, seconds):
    """Samples once a second for `seconds`: [(T, program threads, Xvfb threads, machine ns)]."""
    xvfb = program.display.xvfb_pid

    def sample():
        if not program.alive():
            raise Failure(f"{program.name} exited while being measured: " + program.output())
        return (now_us(), thread_times(program.pid), thread_times(xvfb), machine_busy_ns())

    samples = [sample()]
    end = samples[0][0] + int(seconds * 1e6)
    step = 1
    while samples[-1][0] < end:
        target = min(samples[0][0] + step * 1_000_000, end)
        time.sleep(max(0.0, (target - now_us()) / 1e6))
        samples.append(sample())
        step += 1
    return samples


def cpu_figures(samples):
    t0, t1 = samples[0][0], samples[-1][0]
    wall_ns = (t1 - t0) * 1000
    used, by_thread = cpu_between(samples[0][1], samples[-1][1])
    xvfb, _ = cpu_between(samples[0][2], samples[-1][2])
    machine = samples[-1][3] - samples[0][3]
    peak = max(100.0 * cpu_between(a[1], b[1])[0] / ((b[0] - a[0]) * 1000)
               for a, b in zip(samples, samples[1:]))
    return {
        "t0": t0, "t1": t1, "wall": wall_ns / 1e9,
        "cpu": 100.0 * used / wall_ns,
        "cpu_peak": peak,
        "threads": {k: 100.0 * v / wall_ns for k, v in by_thread.items()},
        "xvfb": 100.0 * xvfb / wall_ns,
        "others": 100.0 * (machine - used - xvfb) / wall_ns,
    }


def tick_figures(t0, t1, ticks):
    inside = [(n, t) for n, t in ticks if t0 <= t < t1]
    if len(inside) < 2:
        raise Failure(f"only {len(inside)} ticks in a window: did the game keep the focus?")
    intervals = [(b[1] - a[1]) / 1000.0 for a, b in zip(inside, inside[1:])]
    # How late each frame came against the 125 ms grid, counted from the earliest one: a grid
    # that holds keeps these bounded, drift makes them walk away.
    t_first = inside[0][1]
    raw = [((t - t_first) / 1000.0 + TICK_MS / 2) % TICK_MS - TICK_MS / 2 for _, t in inside]
    lateness = sorted(r - min(raw) for r in raw)
    ends = min(10, len(raw))
    ordered = [r - min(raw) for r in raw]
    return {
        "ticks": len(inside),
        "intervals": intervals,
        "lateness_p50": statistics.median(lateness),
        "lateness_p99": lateness[min(len(lateness) - 1, int(0.99 * len(lateness)))],
        "lateness_max": lateness[-1],
        "drift": statistics.median(ordered[-ends:]) - statistics.median(ordered[:ends]),
        "late": sum(1 for i in intervals if i > TICK_MS * 1.5),
        "lost": sum(max(0, round(i / TICK_MS) - 1) for i in intervals),
        "numbers_lost": sum(b[0] - a[0] - 1 for a, b in zip(inside, inside[1:])),
    }


def measure_game(opts, display):
    print(f"[quarnel] {opts.starts} starts ...", file=sys.stderr, flush=True)
    starts = []
    for i in range(opts.starts):
        game = Game(opts, display, f"quarnel-start{i + 1}")
        start, ticks = game.wait_tick(1, 20)
        mapped = game.wait_mapped()
        starts.append({"first": (ticks[0][1] - game.t0) / 1000.0,
                       "mapped": (mapped - game.t0) / 1000.0,
                       "main": (start - game.t0) / 1000.0 if start else None,
                       "output": game.output()})
        game.end()

    print(f"[quarnel] title {opts.seconds:g} s, start, play {opts.seconds:g} s, "
          f"{BUSY_SECONDS} s beside {BUSY_LOOPS} busy loops ...", file=sys.stderr, flush=True)
    game = Game(opts, display, "quarnel-run")
    game.wait_tick(1, 20)
    captions = [game.caption()]
    title = watch(game, opts.seconds)
    pressed = time.monotonic()
    game.keys("z", hold=0.3)
    time.sleep(max(0.0, pressed + START_SEQUENCE_S - time.monotonic()))
    captions.append(game.caption())
    play = watch(game, opts.seconds)
    captions.append(game.caption())
    hwm = status_kib(game.pid, "VmHWM")
    busy = busy_loops()
    try:
        loaded = watch(game, BUSY_SECONDS)
    finally:
        for loop in busy:
            loop.kill()
            loop.wait()
    threads = thread_times(game.pid)
    game.end()
    _, ticks = game.log()
    result = {"starts": starts, "hwm_mib": hwm / 1024.0, "renderer": game.renderer,
              "captions": captions, "threads": sorted({n for n, _ in threads.values()}),
              "output": game.output(), "on": game.sound_on, "off": game.sound_off}
    for name, samples in (("title", title), ("play", play), ("busy", loaded)):
        figures = cpu_figures(samples)
        figures.update(tick_figures(figures["t0"], figures["t1"], ticks))
        result[name] = figures
    return result


def watch_together(programs, seconds):
    """watch() of several programs over the same seconds, each on a thread of its own."""
    results, errors = [None] * len(programs), []

    def run(i, program):
        try:
            results[i] = watch(program, seconds)
        except Failure as e:
            errors.append(e)

    threads = [threading.Thread(target=run, args=(i, p)) for i, p in enumerate(programs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if errors:
        raise errors[0]
    return results


def measure_sound(opts, displays):
    """The game with no sound device and with one, side by side on two displays: on the title
    once the output has rested, then paused in a game whose shutter has sounded."""
    print(f"[quarnel] with no sound device and with {opts.audio}, side by side: title "
          f"{opts.seconds:g} s, start, pause {opts.seconds:g} s ...", file=sys.stderr, flush=True)
    none = Game(opts, displays[0], "quarnel-nosound", {"SDL_AUDIODRIVER": NO_SOUND_DRIVER})
    sound = Game(opts, displays[1], "quarnel-sound")
    games = (none, sound)
    try:
        for game in games:
            game.wait_tick(1, 20)
        # A game that never lets its output rest (one from before it could) is measured as
        # it is, after waiting some for what it never says.
        rests = sound.wait_log("rest of the sound output on the title",
                               lambda: sound.sound_off, SOUND_WAIT_S, fail=False)
        title = watch_together(games, opts.seconds)
        pressed = time.monotonic()
        for game in games:
            game.keys("z", hold=0.3)
        time.sleep(max(0.0, pressed + START_SEQUENCE_S - time.monotonic()))
        for game in games:
            game.keys("p", gap=0)
            game.wait_log("pause", lambda g=game: g.paused, 30)
        if rests:
            sound.wait_log("rest of the sound output after the shutter",
                           lambda: len(sound.sound_off) >= 2, SOUND_WAIT_S)
        paused = watch_together(games, opts.seconds)
        threads = {g.name: sorted({n for n, _ in thread_times(g.pid).values()}) for g in games}
    finally:
        for game in games:
            game.end()
    sound.log()
    return {"title": [cpu_figures(w) for w in title],
            "paused": [cpu_figures(w) for w in paused],
            "on": sound.sound_on, "off": sound.sound_off,
            "output": sound.output(), "threads": threads[sound.name]}


def busy_loops():
    code = "while True: pass"
    return [subprocess.Popen([sys.executable, "-c", code]) for _ in range(BUSY_LOOPS)]


def measure_peer(opts, display):
    print(f"[ltris] {opts.starts} starts ...", file=sys.stderr, flush=True)
    starts = []
    for i in range(opts.starts):
        peer = Peer(opts, display, f"ltris-start{i + 1}")
        starts.append((peer.wait_mapped() - peer.t0) / 1000.0)
        time.sleep(0.5)
        peer.end()
    print(f"[ltris] menu {opts.seconds:g} s, new game, play {opts.seconds:g} s ...",
          file=sys.stderr, flush=True)
    peer = Peer(opts, display, "ltris-run")
    peer.wait_mapped()
    time.sleep(2.0)  # its menu fades in
    peer.find_window()
    menu = cpu_figures(watch(peer, opts.seconds))
    # New Game, then Start Game in its menu.
    peer.keys("Down", "Return", "Down", "Return")
    time.sleep(2.0)
    play = cpu_figures(watch(peer, opts.seconds))
    hwm = status_kib(peer.pid, "VmHWM")
    peer.end()
    return {"starts": starts, "title": menu, "play": play, "hwm_mib": hwm / 1024.0,
            "output": peer.output()}


# --- Report ----------------------------------------------------------------------------------------

def spread(values):
    return (f"{min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f} ms, "
            f"sd {statistics.pstdev(values):.2f} ms")


def report(opts, game, peer, sound):
    s = f"{opts.seconds:g} s"
    want = int(round(opts.seconds * TICKS_PER_SECOND))
    ff = [x["first"] for x in game["starts"]]
    mapped = [x["mapped"] for x in game["starts"]]
    ratio = lambda a, b: f"{a / b:.3f}" if peer and b > 0 else "-"
    p = (lambda f: f(peer)) if peer else (lambda f: None)
    fmt = lambda v, pattern: "-" if v is None else format(v, pattern)

    rows = [("figure", "quarnel", "ltris", "ratio", "target", "")]
    t, pt = game["title"]["cpu"], p(lambda x: x["title"]["cpu"])
    rows.append((f"CPU on the title / menu ({s}), share of one core", f"{t:.3f} %",
                 fmt(pt, ".2f") + " %", ratio(t, pt) if pt else "-",
                 f"<= {TITLE_CPU_PERCENT} %, <= {TITLE_PEER_RATIO} x ltris",
                 verdict(t <= TITLE_CPU_PERCENT and (pt is None or t <= TITLE_PEER_RATIO * pt))))
    t, pt = game["play"]["cpu"], p(lambda x: x["play"]["cpu"])
    rows.append((f"CPU in play ({s}), share of one core", f"{t:.3f} %", fmt(pt, ".2f") + " %",
                 ratio(t, pt) if pt else "-", f"<= {PLAY_CPU_PERCENT} %",
                 verdict(t <= PLAY_CPU_PERCENT)))
    if sound:
        for name, label in (("title", "on the title"), ("paused", "paused in a game")):
            none, dev = (w["cpu"] for w in sound[name])
            rows.append((f"CPU {label} ({s}), no sound device / {opts.audio}, side by side",
                         f"{none:.3f} / {dev:.3f} %", "", f"{dev / none:.3f}" if none else "-",
                         f"<= {SOUND_RATIO} x", verdict(none > 0 and dev <= SOUND_RATIO * none)))
    for name in ("title", "play"):
        rows.append((f"X server CPU while {'on the title / menu' if name == 'title' else 'in play'}",
                     f"{game[name]['xvfb']:.3f} %",
                     fmt(p(lambda x: x[name]["xvfb"]), ".2f") + " %", "", "reported", ""))
    rows.append(("peak resident memory (VmHWM)", f"{game['hwm_mib']:.1f} MiB",
                 fmt(p(lambda x: x["hwm_mib"]), ".1f") + " MiB", "", f"<= {HWM_MIB} MiB",
                 verdict(game["hwm_mib"] <= HWM_MIB)))
    pmap = p(lambda x: statistics.median(x["starts"]))
    rows.append((f"start to first frame, median / worst of {len(ff)}",
                 f"{statistics.median(ff):.0f} / {max(ff):.0f} ms", "", "",
                 f"<= {FIRST_FRAME_MS} ms", verdict(statistics.median(ff) <= FIRST_FRAME_MS)))
    rows.append(("start to window mapped, median", f"{statistics.median(mapped):.0f} ms",
                 fmt(pmap, ".0f") + " ms", ratio(statistics.median(ff), pmap) + " (first frame)"
                 if pmap else "-", "reported", ""))
    for name in ("title", "play"):
        w = game[name]
        rows.append((f"ticks in {s} {'on the title' if name == 'title' else 'in play'}",
                     str(w["ticks"]), "", "", f"{want} ± 1", verdict(abs(w["ticks"] - want) <= 1)))
    b = game["busy"]
    rows.append((f"ticks lost in {BUSY_SECONDS} s beside {BUSY_LOOPS} busy loops", str(b["lost"]),
                 "", "", "0", verdict(b["lost"] == 0 and b["numbers_lost"] == 0)))
    for name, label in (("title", "title"), ("play", "play"), ("busy", "busy loops")):
        w = game[name]
        rows.append((f"lateness vs the {TICK_MS} ms grid, {label}: median / p99 / max",
                     f"{w['lateness_p50']:.1f} / {w['lateness_p99']:.1f} / "
                     f"{w['lateness_max']:.1f} ms", "", "", "reported", ""))

    print(f"Live game under Xvfb ({opts.binary}) beside ltris, each on its own Xvfb")
    print(f"CPU shares are of one core; the machine has {os.cpu_count()}. Sound: "
          f"{opts.audio or 'the machine default'}.")
    print()
    table(rows)
    print()
    print("Details")
    print(f"- quarnel renderer: {game['renderer']}; threads at the end: "
          + ", ".join(game["threads"]))
    for name in ("title", "play", "busy"):
        w = game[name]
        print(f"- quarnel {name}: {w['ticks']} ticks in {w['wall']:.2f} s, intervals "
              f"{spread(w['intervals'])}, {w['late']} late, drift {w['drift']:+.1f} ms; "
              f"busiest 1 s {w['cpu_peak']:.2f} %; by thread "
              + ", ".join(f"{k} {v:.3f} %" for k, v in sorted(w["threads"].items(),
                                                             key=lambda kv: -kv[1]))
              + f"; rest of the machine busy {w['others']:.0f} % of a core")
    print("- quarnel starts: first frame "
          + ", ".join(f"{x['first']:.0f}" for x in game["starts"]) + " ms; window mapped "
          + ", ".join(f"{x['mapped']:.0f}" for x in game["starts"]) + " ms; main() reached "
          + ", ".join(f"{x['main']:.0f}" for x in game["starts"] if x["main"]) + " ms")
    print(f"- quarnel caption: title '{game['captions'][0]}'; play from '{game['captions'][1]}' "
          f"to '{game['captions'][2]}'")
    # What the game said, less the lines the ALSA library writes itself.
    said = {" | ".join(l for l in text.splitlines() if not l.startswith("ALSA lib"))
            for text in [x["output"] for x in game["starts"]] + [game["output"]]}
    for text in sorted(said - {""}):
        print("- quarnel said: " + text)
    if sound:
        for name in ("title", "paused"):
            for label, w in zip(("no sound device", opts.audio), sound[name]):
                print(f"- quarnel {name}, {label}: busiest 1 s {w['cpu_peak']:.2f} %; by thread "
                      + ", ".join(f"{k} {v:.3f} %" for k, v in sorted(
                          w["threads"].items(), key=lambda kv: -kv[1]))
                      + f"; rest of the machine busy {w['others']:.0f} % of a core")
        print(f"- quarnel with {opts.audio}: threads paused " + ", ".join(sound["threads"]))
    switches = [(g, "main run") for g in [game]] + ([(sound, "side by side")] if sound else [])
    for w, label in switches:
        if not w["on"] and not w["off"]:
            continue
        starts = [(done - asked) / 1000.0 for asked, done in w["on"]]
        stops = [(done - asked) / 1000.0 for asked, done in w["off"]]
        print(f"- quarnel sound output, {label}: stopped {len(stops)} times, "
              + (f"{statistics.median(stops):.1f} / {max(stops):.1f} ms (median / max) after "
                 "it was due" if stops else "")
              + f"; started {len(starts)} times for a sound, running with it "
              + (f"{statistics.median(starts):.1f} / {max(starts):.1f} ms after it was played"
                 if starts else ""))
    if peer:
        for name in ("title", "play"):
            w = peer[name]
            print(f"- ltris {'menu' if name == 'title' else 'play'}: busiest 1 s "
                  f"{w['cpu_peak']:.1f} %; by thread "
                  + ", ".join(f"{k} {v:.2f} %" for k, v in w["threads"].items())
                  + f"; rest of the machine busy {w['others']:.0f} % of a core")
        print("- ltris starts: window mapped " + ", ".join(f"{x:.0f}" for x in peer["starts"])
              + " ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--display", required=True, help="NAME:XVFB_PID for the game")
    parser.add_argument("--peer-display", help="NAME:XVFB_PID for ltris; none leaves it out")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--audio", default="", help="SDL_AUDIODRIVER for both; the default "
                        "leaves SDL to find the machine's own")
    parser.add_argument("--sound-display", help="NAME:XVFB_PID for the game with the --audio "
                        "device beside one with none; none leaves that out")
    opts = parser.parse_args()

    def display(arg):
        name, pid = arg.rsplit(":", 1)
        return Display(name, int(pid))

    displays = []
    try:
        game_display = display(opts.display)
        displays.append(game_display)
        peer_display = display(opts.peer_display) if opts.peer_display else None
        if peer_display:
            displays.append(peer_display)
        sound_display = None
        if opts.audio and opts.sound_display:
            sound_display = display(opts.sound_display)
            displays.append(sound_display)
        game = measure_game(opts, game_display)
        sound = measure_sound(opts, (game_display, sound_display)) if sound_display else None
        peer = measure_peer(opts, peer_display) if peer_display else None
    except Failure as e:
        print(f"live-perf: {e}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130
    finally:
        for d in displays:
            d.close()
    report(opts, game, peer, sound)
    return 0


if __name__ == "__main__":
    sys.exit(main())
