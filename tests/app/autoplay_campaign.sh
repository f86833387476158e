#!/usr/bin/env bash
# The campaign bot plays levels 1-3 headless on an empty data directory: the report holds one
# entry per level, each ended by the game itself, and a summary that adds up.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --autoplay campaign --levels 1-3 --seed 1 --data-dir "$dir/data" \
  --report "$dir/report.json" --log "$dir/log.txt" --frames 200000
python3 - "$dir/report.json" "$dir/log.txt" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
bot = report["autoplay"]
levels = bot["levels"]
assert [l["level"] for l in levels] == [1, 2, 3], levels
keys = ["level", "result", "stars", "seconds", "frames", "shots", "hits"]
for l in levels:
    assert all(k in l for k in keys), l
    assert l["result"] in ("win", "lose"), l
    assert "note" not in l, "level %d did not end by itself: %s" % (l["level"], l["note"])
    assert l["played_level"] == l["level"], l
    assert 0 <= l["stars"] <= 3 and (l["result"] == "win" or l["stars"] == 0), l
    assert l["seconds"] > 0 and l["frames"] > 0, l
    assert 0 <= l["hits"] <= l["shots"], l
s = bot["summary"]
assert s["finished"] is True, s
assert s["wins"] == sum(l["result"] == "win" for l in levels), s
assert s["losses"] == sum(l["result"] == "lose" for l in levels), s
assert s["total_stars"] == sum(l["stars"] for l in levels), s
assert s["realtime_factor"] > 0, s
log = open(sys.argv[2]).read()
assert "autoplay: done" in log
print("levels:", " ".join("%d:%s/%d" % (l["level"], l["result"], l["stars"]) for l in levels),
      "realtime x%.0f" % s["realtime_factor"])
PY
echo "1 passed, 0 failed"
