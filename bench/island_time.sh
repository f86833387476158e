#!/usr/bin/env bash
# Times the island mode headless with its bot (seed 1, the default skill, until the bot's death
# or 15 minutes of play) and prints how much faster than real time it ran: the bot's own figure
# (game seconds per wall second from its start, the scene loads included) and the process's.
# Run it beside /work/shared/baseline's frameloop bench to judge a busy machine.
#   bench/island_time.sh [path/to/ironpost] [runs] [extra ironpost options...]
# The target is x200 by the bot's clock.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin="${1:-$here/../build/app/ironpost}"
runs="${2:-3}"
shift 2 || shift $# || true
[ -x "$bin" ] || { echo "no executable at $bin (build first, or pass its path)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for i in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  "$bin" --headless --autoplay island --seed 1 --frames 54000 --data-dir "$dir/data$i" \
    --report "$dir/report$i.json" --log "$dir/log$i.txt" "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  python3 - "$dir/report$i.json" "$start" "$end" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
s = report["island"]
wall = float(sys.argv[3]) - float(sys.argv[2])
print("%.0f game s (%d frames) in %.2f wall s: x%.0f by the bot's clock, x%.0f for the process"
      " (tour %d, %d islands passed, %d kills)" % (
          report["gameTime"], report["frames"], wall, s["realtime_factor"],
          report["gameTime"] / wall, s["tour"], s["islandsPassed"], s["kills"]))
with open(sys.argv[1] + ".factors", "w") as f:
    f.write("%f %f\n" % (s["realtime_factor"], report["gameTime"] / wall))
PY
done
# The machine is shared: the median of the runs is the figure to quote.
cat "$dir"/report*.json.factors | python3 -c '
import statistics, sys
rows = [tuple(map(float, l.split())) for l in sys.stdin if l.strip()]
bot = sorted(r[0] for r in rows)
proc = sorted(r[1] for r in rows)
print("median of %d runs: x%.0f by the bot\x27s clock (x%.0f to x%.0f), x%.0f for the process" % (
    len(rows), statistics.median(bot), bot[0], bot[-1], statistics.median(proc)))'

