#!/usr/bin/env bash
# The campaign fight's picture against the raw GL floor, at 1, 2 and all llvmpipe threads, each
# pair run back to back in this process group: the floor is the shared baseline's
#   gl_bench --scene=cubes+hud   (200 lit cubes and 100 alpha HUD quads at 1280x720).
#   bench/render_level.sh [build dir] [baseline build dir]
# (the baseline is built with: cmake -S ../shared/baseline -B /tmp/baseline && cmake --build /tmp/baseline)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build}"
floor="${2:-/tmp/baseline}/gl_bench"
game="$build/bench/bench_render_level"
[ -x "$game" ] || { echo "no $game (build first)" >&2; exit 2; }
[ -x "$floor" ] || { echo "no $floor (build the shared baseline first)" >&2; exit 2; }
all=$(nproc)
printf "%-8s %10s %10s %8s %10s %8s %6s %6s\n" threads floor_ms draw_ms ratio frame_ms fps draws quads
for t in 1 2 "$all"; do
  f=$(LP_NUM_THREADS=$t "$floor" --scene=cubes+hud --mode=percall --frames=300 --warmup=60 |
    sed -n 's/.*frame_med=\([0-9.]*\).*/\1/p')
  out=$(LP_NUM_THREADS=$t SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" \
    --benchmark_format=json 2>/dev/null)
  python3 - "$t" "$f" "$out" <<'PY'
import json, sys
t, floor, out = sys.argv[1], float(sys.argv[2]), json.loads(sys.argv[3])
b = {x["name"].split("/")[0]: x for x in out["benchmarks"]}
draw, frame = b["BM_Draw"], b["BM_Frame"]
d, fr = draw["median_ms"], frame["median_ms"]
print("%-8s %10.2f %10.2f %7.2fx %10.2f %8.1f %6d %6d" % (
    t, floor, d, d / floor, fr, 1000.0 / fr, draw["draws"], draw["uiQuads"]))
PY
done
