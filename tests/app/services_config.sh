#!/usr/bin/env bash
# A services config the game cannot use (missing, a folder where the file belongs, cut-off JSON,
# an unknown store) starts the whole game into its menu with every ad network and push off and
# exactly one line about the file, however many services and screens read it.
set -uo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() {
  echo "FAIL $*"
  failed=$((failed + 1))
}

# run CASE WANT: the game from its entry scene into the menu over that config.
run() {
  local name="$1" want="$2" cfg="$dir/$1/cfg/ironpost"
  mkdir -p "$cfg"
  case "$name" in
    missing) ;;
    folder) mkdir "$cfg/services.json" ;;
    cutOff) printf '{"appStore": "myket", "ads": {"networkA": {' >"$cfg/services.json" ;;
    unknownStore) printf '{"appStore": "amazon"}' >"$cfg/services.json" ;;
  esac
  XDG_CONFIG_HOME="$dir/$name/cfg" timeout 60 "$bin" --headless --frames 240 \
    --data-dir "$dir/$name/data" --report "$dir/$name/report.json" --log "$dir/$name/log" \
    >"$dir/$name/out" 2>&1
  local rc=$?
  [ "$rc" -eq 0 ] || { fail "$name: exit $rc"; return; }
  local lines
  lines=$(grep -c -e "services config" -e "Services config" "$dir/$name/log")
  [ "$lines" -eq 1 ] || fail "$name: $lines lines about the config: $(cat "$dir/$name/log")"
  grep -qF -- "$want" "$dir/$name/log" || fail "$name: no '$want' in the log"
  python3 - "$dir/$name/report.json" "$name" <<'PY' || failed=$((failed + 1))
import json, sys
r = json.load(open(sys.argv[1]))
s = r["services"]
bad = [n for n, v in s["networks"].items() if v["on"]]
problems = []
if r["scene"] != "MainMenu": problems.append("scene " + r["scene"])
if bad: problems.append("networks on: " + ",".join(bad))
if s["push"]: problems.append("push on")
if s["store"] != "playstore": problems.append("store " + s["store"])
if problems:
    print("FAIL %s: %s" % (sys.argv[2], "; ".join(problems)))
    sys.exit(1)
PY
}

run missing "No services config"
run folder "cannot be read"
run cutOff "is malformed"
run unknownStore "appStore"

[ "$failed" -eq 0 ] && echo "services config: every unusable file starts the game with one line"
exit "$failed"
