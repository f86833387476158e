#!/usr/bin/env bash
# A survival run stopped after some kills and continued by a new process comes back as it was
# saved (kills, zombies, damage, time of day, hostages, difficulty); a run that ended in a game
# over is not offered again; one that was revived is. HUNTER_QUICK=1 (the sanitizer build) leaves
# out the whole runs to a game over.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config" IRONPOST_ADS_LATENCY=0 IRONPOST_ADS_DURATION=1
# Ad networks with made-up identifiers, so the revive video plays.
mkdir -p "$dir/config/ironpost"
cp "$(dirname "$0")/services-local.json" "$dir/config/ironpost/services.json"
run() {  # run NAME DATA [options...]
  local name=$1 data=$2
  shift 2
  "$bin" --headless --autoplay hunter --data-dir "$dir/$data" --report "$dir/$name.json" \
    --log "$dir/$name.log" "$@"
}
# Stopped mid-run, then continued with another seed: what was saved is what comes back.
run stopped a --seed 1 --frames 12000
run continued a --seed 9 --continue --frames 120
quick="${HUNTER_QUICK:-}"
if [ -z "$quick" ]; then
# Played to its end with a revive on the way: the lost run is not offered.
run revived b --seed 1 --watch-ads --frames 400000
run after_over b --seed 2 --continue --frames 120
frame=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['survival']['revived_at_frame'])" "$dir/revived.json")
# The same run stopped two seconds after its revive: offered again.
run revived_stop c --seed 1 --watch-ads --frames $((frame + 120))
run after_revive c --seed 3 --continue --frames 120
fi
python3 - "$dir" "$quick" <<'PY'
import json, os, sys
d, quick = sys.argv[1], bool(sys.argv[2])
load = lambda n: json.load(open(os.path.join(d, n + ".json")))["survival"]

stopped, cont = load("stopped"), load("continued")
saved = stopped["saved"]
assert saved["isLoadData"] and saved["kills"] >= 5, saved
assert cont["continue_offered"] and cont["continued"], cont
assert cont["restored"] == saved, (cont["restored"], saved)
a = cont["after_restore"]
for key in ("kills", "spawns", "damage", "hostages", "difficulty"):
    assert a[key] == saved[key], (key, a[key], saved[key])
assert a["zombies_alive"] == saved["spawns"], a
# The clock and the day move on from where they were, by a frame or two at most.
assert 0 <= a["play_time"] - saved["play_time"] < 0.1, (a["play_time"], saved["play_time"])
assert 0 <= a["time_of_day"] - saved["time_of_day"] < 0.01, (a["time_of_day"], saved["time_of_day"])

if quick:
    print("continued at %d kills, %d zombies, %d hostages" % (
        saved["kills"], saved["spawns"], len(saved["hostages"])))
    sys.exit(0)
revived, over = load("revived"), load("after_over")
assert revived["revived"] and revived["game_over"], revived
assert not revived["saved"]["isLoadData"], revived["saved"]
assert not over["continue_offered"] and not over["continued"], over
assert "restored" not in over and over["kills"] <= 1, over

stop, again = load("revived_stop"), load("after_revive")
assert stop["revived"] and not stop["game_over"], stop
assert stop["saved"]["isLoadData"], stop["saved"]
assert again["continue_offered"] and again["continued"], again
assert again["restored"]["kills"] == stop["saved"]["kills"], (again["restored"], stop["saved"])
print("continued at %d kills, %d zombies, %d hostages, %.2f damage, %.2f h; "
      "after a game over at %d kills: no offer; revived at %d kills: offered" % (
          saved["kills"], saved["spawns"], len(saved["hostages"]), saved["damage"],
          saved["time_of_day"], revived["kills"], stop["saved"]["kills"]))
PY
echo "1 passed, 0 failed"
