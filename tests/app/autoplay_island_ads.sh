#!/usr/bin/env bash
# The island revive through the whole game on each store build: the novice island bot, watching
# videos, dies, taps the revive button, sees the store's network play its video to the end, fights
# on and dies again; the network that served is the store's (A on Google Play and Myket, C on
# Cafebazaar) and played one video. ISLAND_ADS_STORES narrows the stores and ISLAND_ADS_TIMEOUT
# widens each run's limit (the sanitizer build plays many times slower).
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/config/ironpost"
cp "$(dirname "$0")/services-local.json" "$dir/config/ironpost/services.json"
export XDG_CONFIG_HOME="$dir/config"
passed=0
for store in ${ISLAND_ADS_STORES:-playstore myket bazar}; do
  timeout "${ISLAND_ADS_TIMEOUT:-200}" "$bin" --headless --store "$store" --autoplay island --skill novice --watch-ads \
    --seed 1 --frames 200000 --data-dir "$dir/data-$store" --report "$dir/$store.json" \
    --log "$dir/$store.txt" > "$dir/$store.out" 2>&1
  python3 - "$dir/$store.json" "$store" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
store = sys.argv[2]
s, ads = r["island"], r["services"]
assert ads["store"] == store, ads
assert s["revive_used"] is True and s["deaths"] == 2, s
assert s["bot"]["end"] == "dead", s["bot"]
served = "C" if store == "bazar" else "A"
shows = {n: v["shows"] for n, v in ads["networks"].items()}
assert shows == {n: (1 if n == served else 0) for n in shows}, shows
print("%s: revived by network %s's video, %d kills, died again after %.0f s"
      % (store, served, s["kills"], s["seconds"]))
PY
  passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
