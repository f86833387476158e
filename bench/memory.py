#!/usr/bin/env python3
"""What the game holds in memory while the campaign bot plays: a run in a window (on an Xvfb
display of its own when DISPLAY is unset) beside a headless one, each for the same number of
frames, with the resident set sampled twice a second. Prints the peak, the size after the first
minute of play (game time) and at the end, and the growth from that minute to the end.

    bench/memory.sh [path/to/ironpost] [--frames 10000] [--levels 1-30] [--only window|headless]

Target: at most 150 MB in play, no growth after the first minute."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def start_xvfb():
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        sys.exit("no DISPLAY and no Xvfb: install the xvfb package (apt-get install xvfb)")
    for n in range(140, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            proc = subprocess.Popen([xvfb, ":%d" % n, "-screen", "0", "1280x720x24", "-nolisten",
                                     "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X%d" % n):
                    return proc, ":%d" % n
                time.sleep(0.05)
            proc.kill()
    sys.exit("Xvfb did not start")


def rss_mib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        return None
    return None


def run(binary, window, frames, levels, env):
    with tempfile.TemporaryDirectory() as d:
        cmd = [binary, "--autoplay", "campaign", "--seed", "1", "--frames", str(frames),
               "--data-dir", os.path.join(d, "data"), "--log", os.path.join(d, "log.txt")]
        if levels:
            cmd += ["--levels", levels]
        if not window:
            cmd.append("--headless")
        start = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        samples = []  # (wall seconds, MiB)
        while proc.poll() is None:
            m = rss_mib(proc.pid)
            if m is not None:
                samples.append((time.monotonic() - start, m))
            time.sleep(0.5)
        wall = time.monotonic() - start
    return samples, wall


def report(name, samples, wall, frames):
    if not samples:
        print("%-8s no samples" % name)
        return
    peak = max(m for _, m in samples)
    # The first minute of play: 3600 frames, in wall time at this run's frame rate.
    minute = wall * min(1.0, 3600.0 / frames)
    after = [m for t, m in samples if t >= minute]
    at_minute = after[0] if after else samples[-1][1]
    end = samples[-1][1]
    print("%-8s %6.1f s %8.1f %10.1f %8.1f %+9.1f" % (name, wall, peak, at_minute, end,
                                                      end - at_minute))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binary", nargs="?", default=os.path.join(HERE, "..", "build", "app",
                                                              "ironpost"))
    ap.add_argument("--frames", type=int, default=10000)
    ap.add_argument("--levels", default="")
    ap.add_argument("--only", choices=["window", "headless"])
    a = ap.parse_args()
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    env.pop("SDL_VIDEODRIVER", None)
    xvfb = None
    if not env.get("DISPLAY") and a.only != "headless":
        xvfb, env["DISPLAY"] = start_xvfb()
    try:
        print("run      wall       peak_MiB  minute_MiB  end_MiB  growth_MiB   (%d frames)" %
              a.frames)
        if a.only != "headless":
            report("window", *run(a.binary, True, a.frames, a.levels, env), a.frames)
        if a.only != "window":
            henv = dict(env, SDL_VIDEODRIVER="offscreen")
            report("headless", *run(a.binary, False, a.frames, a.levels, henv), a.frames)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
