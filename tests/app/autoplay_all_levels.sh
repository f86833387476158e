#!/usr/bin/env bash
# The campaign bot at its default skill plays all 30 shipped levels in one headless run with the
# seed of the balance table (tools/balance.md): every level must be won, each ended by the game.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --autoplay campaign --levels 1-30 --seed 2 --data-dir "$dir/data" \
  --report "$dir/report.json" --log "$dir/log.txt" --frames 3000000
python3 - "$dir/report.json" <<'PY'
import json, sys
bot = json.load(open(sys.argv[1]))["autoplay"]
levels = bot["levels"]
print(" ".join("%d:%s/%d" % (l["level"], l["result"], l["stars"]) for l in levels),
      "realtime x%.0f" % bot["summary"]["realtime_factor"])
assert [l["level"] for l in levels] == list(range(1, 31)), [l["level"] for l in levels]
cut = [l for l in levels if "note" in l]
assert not cut, "levels that did not end by themselves: %s" % cut
lost = [l["level"] for l in levels if l["result"] != "win"]
assert not lost, "the bot could not win levels %s" % lost
PY
echo "1 passed, 0 failed"
