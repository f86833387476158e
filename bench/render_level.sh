#!/usr/bin/env bash
# The campaign fight's picture against the raw GL floor, at 1, 2 and all llvmpipe threads: the
# floor is the shared baseline's
#   gl_bench --scene=cubes+hud   (200 lit cubes and 100 alpha HUD quads at 1280x720),
# run back to back with bench_render_level in this process group, REPEAT times each in turn
# (default 3); the table has the medians (the machine is shared and its speed drifts).
#   bench/render_level.sh [build dir] [baseline build dir]
# (the baseline: cmake -S ../shared/baseline -B /tmp/baseline && cmake --build /tmp/baseline)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build}"
floor="${2:-/tmp/baseline}/gl_bench"
game="$build/bench/bench_render_level"
repeat="${REPEAT:-3}"
[ -x "$game" ] || { echo "no $game (build first)" >&2; exit 2; }
[ -x "$floor" ] || { echo "no $floor (build the shared baseline first)" >&2; exit 2; }
all=$(nproc)
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
for t in 1 2 "$all"; do
  for ((r = 0; r < repeat; ++r)); do
    f=$(LP_NUM_THREADS=$t "$floor" --scene=cubes+hud --mode=percall --frames=300 --warmup=60 |
      sed -n 's/.*frame_med=\([0-9.]*\).*/\1/p')
    g=$(LP_NUM_THREADS=$t SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" \
      --benchmark_format=json --benchmark_min_time=1 2>/dev/null | tr -d '\n')
    echo "$t $f $g" >> "$runs"
  done
done
python3 - "$runs" <<'PY'
import json, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    t, floor, out = line.split(" ", 2)
    b = {x["name"].split("/")[0]: x for x in json.loads(out)["benchmarks"]}
    rows.setdefault(int(t), []).append((float(floor), b["BM_Draw"], b["BM_Frame"]))
print("%-8s %10s %10s %8s %10s %8s %6s %6s" % (
    "threads", "floor_ms", "draw_ms", "ratio", "frame_ms", "fps", "draws", "quads"))
for t in sorted(rows):
    r = rows[t]
    floor = statistics.median(x[0] for x in r)
    draw = statistics.median(x[1]["median_ms"] for x in r)
    frame = statistics.median(x[2]["median_ms"] for x in r)
    print("%-8d %10.2f %10.2f %7.2fx %10.2f %8.1f %6d %6d" % (
        t, floor, draw, draw / floor, frame, 1000.0 / frame, r[0][1]["draws"],
        r[0][1]["uiQuads"]))
PY
