#!/usr/bin/env python3
"""The campaign bot killed with SIGKILL at random moments, over and over, on one data folder.

Every other kill lands at a random moment of the run; the rest land just after a win screen
shows, between the win and the next level's start, where progress is most at risk. After each
kill the store must pass SQLite's integrity check, hold a readable record, and have lost no star
and no unlocked level; a level the game unlocked by a win must have that win's stars.

usage: crash_safety.py IRONPOST [--kills N] [--min-kills N] [--budget SECONDS] [--seed N]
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

LEVELS = 30


def read_store(path):
    """(integrity, record, last_level) of the store as the next run will find it."""
    integrity, rows, record = killed_store.read_store(path)
    last = rows.get("LastLevel", 0)
    if not isinstance(last, int):
        raise AssertionError("LastLevel is stored as %r" % (last,))
    return integrity, record, last


def stars_of(record):
    if record is None:
        return []
    levels = record.get("<levelData>k__BackingField", [])
    return [list(l.get("levelStarts", [])) for l in levels]


def wait_for(pred, proc, limit):
    end = time.monotonic() + limit
    while time.monotonic() < end and proc.poll() is None:
        if pred():
            return True
        time.sleep(0.005)
    return False


def main():
    args = killed_store.parse_args(kills=300, min_kills=40, budget=150.0)
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="ironpost-crash-")
    data = os.path.join(work, "data")
    store = os.path.join(data, "settings.sqlite3")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    start = time.monotonic()
    kills = after_win = wins_seen = finished = 0
    best_stars, best_last = [], 0
    bot_unlocked = set()  # levels the bot opened itself after a loss or a skipped level
    try:
        while kills < args.kills and time.monotonic() - start < args.budget:
            resume = best_last if 1 <= best_last <= LEVELS else 1
            log = os.path.join(work, "log-%d.txt" % (kills + finished))
            proc = subprocess.Popen(
                [args.bin, "--headless", "--autoplay", "campaign", "--levels",
                 "%d-%d" % (resume, LEVELS), "--seed", str(rng.randrange(1, 1 << 30)),
                 "--data-dir", data, "--log", log, "--log-level", "debug",
                 "--frames", "100000000"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)

            def log_text():
                try:
                    with open(log, errors="replace") as f:
                        return f.read()
                except FileNotFoundError:
                    return ""

            targeted = kills % 2 == 1
            won = False
            if targeted:
                # "Win stars" is a debug line. Just after a win screen shows: the stars are counted, the coins not yet paid.
                won = wait_for(lambda: "Win stars" in log_text(), proc, 20)
                time.sleep(rng.uniform(0.0, 0.2))
            else:
                time.sleep(rng.uniform(0.02, 1.0))
            # A run from one of the last levels can end before the kill, its levels played: the
            # store is checked all the same.
            ended = proc.poll() is not None
            if ended and proc.returncode != 0:
                raise AssertionError("the game failed by itself (exit %s); see %s" %
                                     (proc.returncode, log))
            if not ended:
                proc.send_signal(signal.SIGKILL)
            proc.wait()
            kills += not ended
            finished += ended
            after_win += won and not ended

            text = log_text()
            wins_seen += text.count("Win stars")
            for bad in ("is unreadable", "is corrupt", "could not be read"):
                if bad in text:
                    raise AssertionError("kill %d: the run found the store damaged (%s): %s" %
                                         (kills, bad, log))
            for m in re.finditer(r"autoplay: level (\d+) (\w+)", text):
                if m.group(2) != "win":
                    bot_unlocked.add(int(m.group(1)) + 1)
            for m in re.finditer(r"loading level (\d+) directly", text):
                bot_unlocked.add(int(m.group(1)))
            if not os.path.exists(store):
                continue

            integrity, record, last = read_store(store)
            if integrity != "ok":
                raise AssertionError("kill %d: integrity check says %s" % (kills, integrity))
            stars = stars_of(record)
            for i, old in enumerate(best_stars):
                new = stars[i] if i < len(stars) else []
                for s, had in enumerate(old):
                    if had and not (s < len(new) and new[s]):
                        raise AssertionError("kill %d: star %d of level %d was lost" %
                                             (kills, s + 1, i + 1))
            if last < best_last:
                raise AssertionError("kill %d: LastLevel went from %d back to %d" %
                                     (kills, best_last, last))
            for level in range(1, min(last, LEVELS + 1)):
                if level + 1 in bot_unlocked or level in bot_unlocked:
                    continue
                won = level - 1 < len(stars) and any(stars[level - 1])
                if not won:
                    raise AssertionError("kill %d: level %d is unlocked, but level %d's stars "
                                         "are not saved" % (kills, level + 1, level))
            best_stars, best_last = stars, last
    finally:
        elapsed = time.monotonic() - start
        shutil.rmtree(work, ignore_errors=True)
    if kills < min(args.kills, args.min_kills):
        print("only %d kills in the budget of %.0f s" % (kills, args.budget))
        return 1
    print("%d kills (%d just after a win screen) in %.0f s; %d runs ended before their kill; "
          "%d win screens seen; reached level %d with %d stars; store sound after every kill" %
          (kills, after_win, elapsed, finished, wins_seen, best_last,
           sum(sum(1 for s in l if s) for l in best_stars)))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
