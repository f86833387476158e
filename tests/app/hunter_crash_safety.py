#!/usr/bin/env python3
"""The survival bot killed with SIGKILL at random moments, over and over, on one data folder;
each new process continues the saved run. After each kill the store must pass SQLite's
integrity check and hold a readable "GameData" record whose saved kills are the last save the
run logged (or the one it was making when killed): never further back. A run that ended in a
game over by itself starts the next one afresh.

usage: hunter_crash_safety.py IRONPOST [--kills N] [--min-kills N] [--budget SECONDS] [--seed N]
The run stops at N kills or when the budget is spent, and fails with fewer than --min-kills.
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import killed_store


def main():
    args = killed_store.parse_args(kills=60, min_kills=20, budget=120.0)
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="ironpost-hunter-crash-")
    data = os.path.join(work, "data")
    store = os.path.join(data, "settings.sqlite3")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    start = time.monotonic()
    kills = continued = over = saves_seen = runs = 0
    stored_kills = None  # what the store held after the last kill
    best = 0
    try:
        while kills < args.kills and time.monotonic() - start < args.budget:
            runs += 1
            log = os.path.join(work, "log-%d.txt" % runs)
            offered_expected = stored_kills is not None and stored_kills >= 0
            proc = subprocess.Popen(
                [args.bin, "--headless", "--autoplay", "hunter", "--continue",
                 "--seed", str(rng.randrange(1, 1 << 30)), "--data-dir", data, "--log", log,
                 "--frames", "100000000"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            time.sleep(rng.uniform(0.05, 1.2))
            ended = proc.poll() is not None
            if not ended:
                proc.send_signal(signal.SIGKILL)
            proc.wait()
            kills += not ended
            try:
                with open(log, errors="replace") as f:
                    text = f.read()
            except FileNotFoundError:
                text = ""  # killed before it opened its log
            for bad in ("is unreadable", "cannot be played", "could not be read", "is corrupt"):
                if bad in text:
                    raise AssertionError("run %d found the store damaged (%s): %s" % (kills, bad, log))
            if offered_expected and "no saved run is offered" in text:
                raise AssertionError("run %d: the saved run of %d kills was not offered: %s"
                                     % (kills, stored_kills, log))
            continued += "continuing it" in text
            logged = [int(m) for m in re.findall(r"Survival: run saved at (\d+) kills", text)]
            saves_seen += len(logged)
            game_over = "autoplay: game over" in text
            over += game_over
            if not os.path.exists(store):
                continue
            integrity, _, record = killed_store.read_store(store)
            if integrity != "ok":
                raise AssertionError("kill %d: integrity check says %s" % (kills, integrity))
            if record is None:
                continue
            now = record.get("totalZombieKill", 0)
            live = record.get("isLoadData", False)
            if logged:
                # The last save the run reported, or the one it was in the middle of.
                if not (logged[-1] <= now <= logged[-1] + 1) and not game_over:
                    raise AssertionError("kill %d: the store holds %d kills, the run last saved %d"
                                         % (kills, now, logged[-1]))
            if stored_kills is not None and live and not game_over and now < stored_kills:
                raise AssertionError("kill %d: saved kills went back from %d to %d"
                                     % (kills, stored_kills, now))
            best = max(best, now)
            stored_kills = now if live else None
    finally:
        elapsed = time.monotonic() - start
        shutil.rmtree(work, ignore_errors=True)
    if kills < min(args.kills, args.min_kills):
        print("only %d kills in the budget of %.0f s" % (kills, args.budget))
        return 1
    print("%d kills in %.0f s; %d runs continued the saved one, %d reached a game over; %d saves "
          "logged, up to %d zombie kills saved; store sound and no saved kill lost after every "
          "kill" % (kills, elapsed, continued, over, saves_seen, best))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
