#!/usr/bin/env bash
# The island mode headless: its first frame's report holds a fresh run (200 rounds, 200 health,
# tour 1), and the island bot plays a bounded stretch on an empty data directory through touches
# alone, its report section complete and consistent.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --scene IslandMode --frames 1 --seed 1 --data-dir "$dir/first" \
  --report "$dir/first.json" --log "$dir/first.txt" > "$dir/first.out" 2>&1
"$bin" --headless --autoplay island --seed 1 --frames 6000 --data-dir "$dir/data" \
  --report "$dir/report.json" --log "$dir/log.txt" > "$dir/out.txt" 2>&1
python3 - "$dir/first.json" "$dir/report.json" "$dir/log.txt" <<'PY'
import json, sys
first = json.load(open(sys.argv[1]))["island"]
assert first["ammo"] == 200 and first["health"] == 200, first
assert first["tour"] == 1 and first["island"] == 0 and first["wave"] == 0, first
assert first["kills"] == 0 and first["deaths"] == 0 and first["revive_used"] is False, first
assert first["enemyHpUp"] == 0 and first["getAmmoCount"] == 200, first
s = json.load(open(sys.argv[2]))["island"]
for k in ["tour", "island", "wave", "kills", "ammo", "health", "deaths", "revive_used", "seconds",
          "realtime_factor", "enemyHpUp", "getAmmoCount", "islandsPassed", "bot"]:
    assert k in s, k
b = s["bot"]
assert b["start"] == {"ammo": 200, "health": 200}, b["start"]
assert b["skill"] == "default"
assert s["seconds"] > 60 and s["realtime_factor"] > 0, s
assert s["ammo"] >= 0 and s["kills"] >= 1 and b["shots"] >= s["kills"], s
assert s["deaths"] == (1 if b["end"] == "dead" else 0), s
assert len(b["tours"]) == s["tour"] - 1, b
log = open(sys.argv[3]).read()
assert "autoplay: island, skill default" in log
print("first frame: ammo %d health %d; after %.0f s: tour %d island %d, %d kills, %d rounds, "
      "health %.0f, realtime x%.0f" % (first["ammo"], first["health"], s["seconds"], s["tour"],
                                       s["island"], s["kills"], s["ammo"], s["health"],
                                       s["realtime_factor"]))
PY
echo "1 passed, 0 failed"
