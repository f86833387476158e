#!/usr/bin/env bash
# Times the campaign bot over every shipped level, headless, and prints how much faster than
# real time the game ran and the heaviest level's wall milliseconds per frame.
#   bench/campaign_time.sh [path/to/ironpost] [extra ironpost options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin="${1:-$here/../build/app/ironpost}"
shift || true
[ -x "$bin" ] || { echo "no executable at $bin (build first, or pass its path)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
start=$(date +%s.%N)
"$bin" --headless --autoplay campaign --seed 1 --data-dir "$dir/data" --report "$dir/report.json" \
  --log "$dir/log.txt" "$@" >/dev/null 2>&1
end=$(date +%s.%N)
python3 - "$dir/report.json" "$start" "$end" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
bot = report["autoplay"]
levels = bot["levels"]
if not levels:
    sys.exit("the bot played no level")
heavy = max(levels, key=lambda l: l["wall_ms_per_frame"])
s = bot["summary"]
wall = float(sys.argv[3]) - float(sys.argv[2])
print("levels %d-%d: %d won, %d lost, %d stars; %d frames, %.1f game s in %.2f wall s (process)" % (
    levels[0]["level"], levels[-1]["level"], s["wins"], s["losses"], s["total_stars"],
    report["frames"], report["gameTime"], wall))
for l in levels:
    print("  level %2d %-4s %d stars %7.1f s %6d frames %5d shots %5d hits %.3f ms/frame" % (
        l["level"], l["result"], l["stars"], l["seconds"], l["frames"], l["shots"], l["hits"],
        l["wall_ms_per_frame"]))
print("realtime_factor %.1f" % s["realtime_factor"])
print("heaviest level %d: %.3f ms per frame" % (heavy["level"], heavy["wall_ms_per_frame"]))
PY
