#!/usr/bin/env bash
# The campaign bot at its default skill plays all 30 shipped levels in one headless run with the
# seed of the balance table (tools/balance.md): every level must be won, each ended by the game.
# With level numbers after the executable, it plays just those, each in its own run on a fresh
# data folder (the lighter check for slow builds).
set -euo pipefail
bin="$1"
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if [ $# -eq 0 ]; then
  runs=("1-30")
  expected=$(seq -s, 1 30)
else
  runs=()
  for l in "$@"; do runs+=("$l-$l"); done
  expected=$(IFS=,; echo "$*")
fi
n=0
for r in "${runs[@]}"; do
  n=$((n + 1))
  "$bin" --headless --autoplay campaign --levels "$r" --seed 2 --data-dir "$dir/data$n" \
    --report "$dir/report$n.json" --log "$dir/log$n.txt" --frames 3000000
done
python3 - "$expected" "$dir"/report*.json <<'PY'
import json, sys
expected = [int(x) for x in sys.argv[1].split(",")]
bots = [json.load(open(f))["autoplay"] for f in sorted(sys.argv[2:], key=lambda f: int(f.rsplit("report", 1)[1][:-5]))]
levels = [l for b in bots for l in b["levels"]]
print(" ".join("%d:%s/%d" % (l["level"], l["result"], l["stars"]) for l in levels),
      " ".join("realtime x%.0f" % b["summary"]["realtime_factor"] for b in bots))
assert [l["level"] for l in levels] == expected, [l["level"] for l in levels]
cut = [l for l in levels if "note" in l]
assert not cut, "levels that did not end by themselves: %s" % cut
lost = [l["level"] for l in levels if l["result"] != "win"]
assert not lost, "the bot could not win levels %s" % lost
PY
echo "1 passed, 0 failed"
