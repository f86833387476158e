#!/usr/bin/env bash
# Times cold starts of the game to the first frame on which the main menu answers taps (the
# entry scene, its 0.2 s wait and the menu's load included), headless without GL and headless
# drawing every frame with GL, beside the raw floor of the machine: the baseline program that
# makes an EGL context and links a shader (/work/shared/baseline gl_coldstart). Each run is a
# fresh process on an empty data directory; the three kinds alternate so that the machine's
# drift hits them alike. Prints medians and each one's ratio to the floor.
#   bench/menu_startup.sh [path/to/ironpost] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin="${1:-$here/../build/app/ironpost}"
runs="${2:-15}"
[ -x "$bin" ] || { echo "no executable at $bin (build first, or pass its path)" >&2; exit 2; }
baseline_src="${IRONPOST_BASELINE:-/work/shared/baseline}"
baseline="${TMPDIR:-/tmp}/ironpost-baseline"
if [ ! -x "$baseline/gl_coldstart" ] && [ -d "$baseline_src" ]; then
  cmake -S "$baseline_src" -B "$baseline" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$baseline" --target gl_coldstart -j 4 >/dev/null
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$dir/config"
: > "$dir/nogl.txt"; : > "$dir/gl.txt"; : > "$dir/floor.txt"; : > "$dir/wall.txt"
one() {  # kind, extra options
  local run="$dir/run-$1-$RANDOM"
  mkdir -p "$run"
  local t0 t1
  t0=$(date +%s%N)
  "$bin" --headless $2 --until-interactive --seed 1 --data-dir "$run/data" \
    --report "$run/report.json" --log "$run/log.txt" >/dev/null 2>&1
  t1=$(date +%s%N)
  python3 -c "import json,sys; s=json.load(open(sys.argv[1]))['startup']; assert s['interactive'], s; print(s['ms'])" \
    "$run/report.json" >> "$dir/$1.txt"
  echo "$1 $(( (t1 - t0) / 1000 ))" >> "$dir/wall.txt"
  rm -rf "$run"
}
# One of each first: the disk cache and Mesa's shader cache are warm for every measured run.
one nogl ""; one gl "--gl"; : > "$dir/nogl.txt"; : > "$dir/gl.txt"; : > "$dir/wall.txt"
for i in $(seq "$runs"); do
  one nogl ""
  one gl "--gl"
  if [ -x "$baseline/gl_coldstart" ]; then
    "$baseline/gl_coldstart" 2>&1 >/dev/null | sed -n 's/.*sum_to_compiled=\([0-9.]*\) first_frame=\([0-9.]*\).*/\1 \2/p' >> "$dir/floor.txt"
  fi
done
python3 - "$dir" <<'PY'
import statistics, sys, os
d = sys.argv[1]
def col(name, i=0):
    return [float(l.split()[i]) for l in open(os.path.join(d, name)) if l.strip()]
nogl, gl = col("nogl.txt"), col("gl.txt")
wall = {"nogl": [], "gl": []}
for l in open(os.path.join(d, "wall.txt")):
    k, us = l.split(); wall[k].append(float(us) / 1000)
med = statistics.median
print("cold start to the first interactive main-menu frame, %d runs each (medians, ms):" % len(gl))
print("  headless, no GL        %7.1f   (process wall %.1f)" % (med(nogl), med(wall["nogl"])))
print("  headless, GL each frame %6.1f   (process wall %.1f)   target <= 250" % (med(gl), med(wall["gl"])))
floor = col("floor.txt") if os.path.getsize(os.path.join(d, "floor.txt")) else []
if floor:
    link = med(col("floor.txt", 0)); first = med(col("floor.txt", 1))
    print("  floor: EGL context + shader link %.1f, + its first frame %.1f" % (link, link + first))
    print("  GL start / floor (context + link): %.2f; / floor with its first frame: %.2f" % (med(gl) / link, med(gl) / (link + first)))
    print("  GL start minus no-GL start: %.1f (the GL part, against %.1f of the floor)" % (med(gl) - med(nogl), link))
else:
    print("  (no baseline gl_coldstart: set IRONPOST_BASELINE to /work/shared/baseline's folder)")
PY
