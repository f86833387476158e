#!/usr/bin/env bash
# The island bot's two skills on seed 1: the default player comes through two full tours (six
# islands passed; the wraps make enemies stronger by 50 and 100 and boxes bigger by 20 and 40),
# the novice dies before the second tour is over. Each run ends at the bot's death, or after
# 12 minutes of play.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for skill in default novice; do
  "$bin" --headless --autoplay island --seed 1 --skill "$skill" --frames 43200 \
    --data-dir "$dir/$skill" --report "$dir/$skill.json" --log "$dir/$skill.txt" > "$dir/$skill.out" 2>&1
done
python3 - "$dir/default.json" "$dir/novice.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))["island"]
n = json.load(open(sys.argv[2]))["island"]
for name, s in (("default", d), ("novice", n)):
    b = s["bot"]
    print("%-7s tour %d, %d islands passed, %d kills, %d rounds, health %.0f, %d deaths, revive %s,"
          " %.0f s, realtime x%.0f, enemyHpUp %.0f, getAmmoCount %d, %s" % (
              name, s["tour"], s["islandsPassed"], s["kills"], s["ammo"], s["health"],
              s["deaths"], s["revive_used"], s["seconds"], s["realtime_factor"], s["enemyHpUp"],
              s["getAmmoCount"], b["end"] or "alive"))
tours = d["bot"]["tours"]
assert d["islandsPassed"] >= 6, d
assert [(t["tour"], t["enemyHpUp"], t["getAmmoCount"]) for t in tours[:2]] == [(2, 50, 220),
                                                                              (3, 100, 240)], tours
assert n["deaths"] >= 1 and n["islandsPassed"] < 6, n
PY
echo "1 passed, 0 failed"
