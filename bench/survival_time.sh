#!/usr/bin/env bash
# Times a whole survival run of the bot (--seed 1, default skill unless given), headless, and
# prints how much faster than real time the game ran, over the whole run and up to 55 kills.
#   bench/survival_time.sh [path/to/ironpost] [extra ironpost options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin="${1:-$here/../build/app/ironpost}"
shift || true
[ -x "$bin" ] || { echo "no executable at $bin (build first, or pass its path)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
start=$(date +%s.%N)
XDG_CONFIG_HOME="$dir/config" "$bin" --headless --autoplay hunter --seed 1 --data-dir "$dir/data" \
  --report "$dir/report.json" --log "$dir/log.txt" --frames 400000 "$@" >/dev/null 2>&1
end=$(date +%s.%N)
python3 - "$dir/report.json" "$start" "$end" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
s = report["survival"]
wall = float(sys.argv[3]) - float(sys.argv[2])
print("survival run (%s): %d kills, %d hostages, %.0f s of play, %d frames, %.1f game s in "
      "%.2f wall s (process)" % (s["skill"], s["kills"], s["hostages"], s["seconds"],
                                 report["frames"], report["gameTime"], wall))
print("shots %d, hits %d, slow-motion kills %d, crates %d, game over %s" % (
    s["shots"], s["hits"], s["slow_motion_kills"], s["crates_taken"], s["game_over"]))
at = s.get("at_55_kills")
if at:
    print("at 55 kills: %.0f s of play, %d hostages, realtime_factor %.1f" % (
        at["seconds"], at["hostages"], at["realtime_factor"]))
print("whole run: realtime_factor %.1f, %.3f ms per frame" % (s["realtime_factor"],
                                                               s["wall_ms_per_frame"]))
PY
