#!/usr/bin/env bash
# The survival bot plays a whole run with --seed 1 at both skills, headless, on empty data
# directories: the default bot gets past 55 kills with all four hostages before its game over,
# the novice ends sooner, and each report holds a run that adds up. HUNTER_QUICK=1 (the sanitizer
# build) plays the first 20000 frames of each run and checks what adds up so far.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config"
frames=400000
[ -n "${HUNTER_QUICK:-}" ] && frames=20000
for skill in default novice; do
  "$bin" --headless --autoplay hunter --skill "$skill" --seed 1 --data-dir "$dir/$skill" \
    --report "$dir/$skill.json" --log "$dir/$skill.log" --frames "$frames"
done
python3 - "$dir" "${HUNTER_QUICK:-}" <<'PY'
import json, os, sys
d, quick = sys.argv[1], bool(sys.argv[2])

def check(skill):
    s = json.load(open(os.path.join(d, skill + ".json")))["survival"]
    keys = ["kills", "hostages", "seconds", "shots", "hits", "slow_motion_kills", "crates_taken",
            "difficulty", "realtime_factor"]
    assert all(k in s for k in keys), s
    assert s["skill"] == skill, s
    if not quick:
        assert s["finished"] and s["game_over"] and "note" not in s, s
        assert s["leaderboard_opened"], s
        # A lost run is no longer offered.
        assert s["saved"]["isLoadData"] is False, s
    assert 0 <= s["hits"] <= s["shots"], s
    # Two hits a kill; a crate takes one.
    assert 2 * s["kills"] + s["crates_taken"] <= s["hits"], s
    assert 0 <= s["slow_motion_kills"] <= s["kills"], s
    assert 1 <= s["hostages"] <= 4, s
    k, diff = s["kills"], s["difficulty"]
    # The steps the rules take by these kills (the last kill's step may still be owed).
    hostage_steps = [t for t in (10, 25, 40, 55) if t <= k]
    assert diff["hostage"] - 10 in (15 * len(hostage_steps), 15 * max(0, len(hostage_steps) - 1)), s
    assert s["hostages"] == min(4, 1 + (diff["hostage"] - 10) // 15), s
    zombie_steps = len([t for t in range(5, 141, 15) if t <= k])
    assert (diff["zombie"] - 5) // 15 in (zombie_steps, max(0, zombie_steps - 1)), s
    assert abs(diff["speed"] - 0.1 * ((diff["zombie"] - 5) // 15)) < 1e-4, s
    assert s["zombies_alive"] == 2 + (diff["zombie"] - 5) // 15, s
    assert s["realtime_factor"] > 0, s
    return s

best, novice = check("default"), check("novice")
if quick:
    assert best["kills"] > 0 and novice["kills"] > 0, (best, novice)
    print("quick: default %d kills, novice %d kills in the first frames" % (best["kills"],
                                                                          novice["kills"]))
    sys.exit(0)
# About half the second hits end in slow motion.
share = best["slow_motion_kills"] / float(best["kills"])
assert 0.3 <= share <= 0.7, best
assert best["kills"] >= 55, best
assert best["at_55_kills"]["hostages"] == 4, best
assert novice["kills"] < best["kills"], (novice["kills"], best["kills"])
for name, s in (("default", best), ("novice", novice)):
    print("%s: %d kills, %d hostages, %.0f s, %d shots, %d hits, %d slow-motion kills, "
          "%d crates; realtime x%.0f (x%.0f at 55 kills)" % (
              name, s["kills"], s["hostages"], s["seconds"], s["shots"], s["hits"],
              s["slow_motion_kills"], s["crates_taken"], s["realtime_factor"],
              s.get("at_55_kills", {}).get("realtime_factor", 0)))
PY
echo "1 passed, 0 failed"
