#!/usr/bin/env python3
"""Times the game's start in a real window, beside the raw floor of a GL context plus shader link.

    bench/startup.sh [path/to/ironpost] [--runs N] [--baseline DIR] [--cold] [--before OTHER]
                     [--scene NAME]

For each run it starts the game in a window (on an Xvfb display of its own when DISPLAY is unset),
stamps its log lines as they arrive, and stops it once the menu answers. Figures are wall
milliseconds from the spawn of the process: the first frame drawn, and the first frame at which a
menu button takes a press. The floor is the baseline's gl_coldstart (EGL display, context,
framebuffer, shader link, first draw), spawned and timed the same way; the machine's speed drifts,
so compare the ratio of the two from one run of this script. --cold turns Mesa's shader cache off
for both. --before times another build too (an older commit's executable), interleaved with the
first, so that a change is judged within one run.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def start_xvfb():
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        sys.exit("no DISPLAY and no Xvfb: install the xvfb package (apt-get install xvfb)")
    r, w = os.pipe()
    proc = subprocess.Popen([xvfb, "-displayfd", str(w), "-screen", "0", "1280x720x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        sys.exit("Xvfb did not start")
    return proc, ":" + number


def time_game(binary, env, timeout, scene=None):
    data = tempfile.mkdtemp()
    try:
        t0 = time.monotonic()
        proc = subprocess.Popen([binary, "--data-dir", data, "--seed", "1", "--width", "1280",
                                 "--height", "720"] + (["--scene", scene] if scene else []), env=env, stderr=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, text=True)
        first = ready = None
        deadline = t0 + timeout
        for line in proc.stderr:
            now = (time.monotonic() - t0) * 1000
            if "Start-up: first frame drawn" in line and first is None:
                first = now
            if "Start-up: menu answers" in line:
                ready = now
                break
            if time.monotonic() > deadline:
                break
        proc.send_signal(signal.SIGTERM)
        try:
            proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
        return first, ready
    finally:
        shutil.rmtree(data, ignore_errors=True)


def time_floor(binary, env):
    t0 = time.monotonic()
    subprocess.run([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=False)
    return (time.monotonic() - t0) * 1000


def summary(name, values):
    values = [v for v in values if v is not None]
    if not values:
        return "%-34s none" % name, None
    med = statistics.median(values)
    return "%-34s median %7.1f ms  min %7.1f  max %7.1f  (%d runs)" % (
        name, med, min(values), max(values), len(values)), med


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary", nargs="?", default=os.path.join(HERE, "..", "build", "app", "ironpost"))
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--baseline", default=os.environ.get("IRONPOST_BASELINE", "/tmp/baseline"),
                    help="build folder of the shared baseline (holds gl_coldstart)")
    ap.add_argument("--cold", action="store_true", help="Mesa's shader cache off")
    ap.add_argument("--timeout", type=float, default=30)
    ap.add_argument("--before", help="another build's executable to time beside this one")
    ap.add_argument("--scene", help="start scene (default the game's entry scene)")
    args = ap.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no executable at %s (build first, or pass its path)" % args.binary)

    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)  # a real window
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    if args.cold:
        env["MESA_SHADER_CACHE_DISABLE"] = "true"
    xvfb = None
    if not env.get("DISPLAY"):
        xvfb, env["DISPLAY"] = start_xvfb()
    floor_env = {k: v for k, v in env.items() if k != "DISPLAY"}  # EGL surfaceless
    floor = os.path.join(args.baseline, "gl_coldstart")
    try:
        builds = [("game", args.binary)] + ([("before", args.before)] if args.before else [])
        for _, b in builds:
            time_game(b, env, args.timeout, args.scene)  # warms the disk and Mesa's cache
        firsts = {n: [] for n, _ in builds}
        readies = {n: [] for n, _ in builds}
        floors = []
        for _ in range(args.runs):
            # Interleaved, so that a drift of the host's speed touches all alike.
            if os.access(floor, os.X_OK):
                floors.append(time_floor(floor, floor_env))
            for n, b in builds:
                f, r = time_game(b, env, args.timeout, args.scene)
                firsts[n].append(f)
                readies[n].append(r)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    print("start-up in a 1280x720 window%s%s" % (" (shader cache off)" if args.cold else "",
                                                (", start scene " + args.scene) if args.scene else ""))
    line, floor_med = summary("floor: GL context + shader link", floors)
    print(line)
    missing = False
    for n in firsts:
        line, first_med = summary("%s: first frame drawn" % n, firsts[n])
        print(line)
        line, ready_med = summary("%s: menu answers a press" % n, readies[n])
        print(line)
        if floor_med and first_med:
            print("%s: first frame / floor   %.2f" % (n, first_med / floor_med))
        if floor_med and ready_med:
            print("%s: menu answers / floor  %.2f" % (n, ready_med / floor_med))
        missing = missing or None in firsts[n] or None in readies[n]
    if not floor_med:
        print("(no floor: build the baseline, see /work/shared/baseline/README.md, or pass --baseline)")
    if missing:
        sys.exit("some runs did not reach the menu within %.0f s" % args.timeout)


if __name__ == "__main__":
    main()
