#!/usr/bin/env bash
# The command line: bad values get one short message naming the option and exit non-zero;
# --levels past the last level is refused; --frames 0 is documented; a bot quits when it is done;
# --log-level keeps debug lines off stderr unless asked.
set -uo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
passed=0
fail() {
  echo "FAIL $*"
  failed=$((failed + 1))
}

# refused "ARGS" FRAGMENT: exits non-zero, a message with FRAGMENT, and no line over 120 chars.
refused() {
  local args="$1" want="$2"
  # shellcheck disable=SC2086
  "$bin" --headless --frames 5 --data-dir "$dir/data" $args >"$dir/out" 2>"$dir/err"
  local rc=$?
  local all
  all=$(cat "$dir/out" "$dir/err")
  local longest
  longest=$(printf '%s\n' "$all" | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }')
  if [ "$rc" -eq 0 ] || [ "$rc" -ge 128 ]; then
    fail "'$args': exit $rc, want a refusal"
  elif ! grep -qF -- "$want" <<<"$all"; then
    fail "'$args': no '$want' in: $all"
  elif [ "$longest" -gt 120 ]; then
    fail "'$args': a $longest-character line: $all"
  else
    passed=$((passed + 1))
  fi
}

refused "--frames abc" "--frames: must be a whole number from 0 up, not 'abc'"
refused "--frames -5" "--frames: must be a whole number from 0 up, not '-5'"
refused "--frames 1e99" "--frames: must be a whole number from 0 up"
refused "--frames 99999999999999999999" "--frames: must be a whole number from 0 up"
refused "--seed x" "--seed: must be a whole number from 0 to"
refused "--width 0" "--width: must be a whole number from 1 to 16384, not '0'"
refused "--height 2.5" "--height: must be a whole number from 1 to 16384"
refused "--levels 1-x" "levels must be A-B or A with whole numbers"
refused "--log-level loud" "--log-level"
refused "--autoplay campaign --levels 29-31" "go past the campaign's last level, 30"
refused "--autoplay campaign --levels 31" "go past the campaign's last level, 30"

if "$bin" --help | grep -q -- "--frames.*0, the default: run until quit"; then
  passed=$((passed + 1))
else
  fail "--help does not say what --frames 0 means"
fi

# A bot given far more frames than its level needs quits once it is done.
"$bin" --headless --autoplay campaign --levels 1 --frames 200000 --seed 1 \
  --data-dir "$dir/bot" --report "$dir/bot.json" >/dev/null 2>&1
if python3 - "$dir/bot.json" <<'PY'; then
import json, sys
r = json.load(open(sys.argv[1]))
assert r["autoplay"]["summary"]["finished"], "the bot did not finish"
assert r["frames"] < 200000, "ran all %d frames" % r["frames"]
PY
  passed=$((passed + 1))
else
  fail "the bot did not quit when done"
fi

# Info by default: the record dump and the per-frame lines are debug.
"$bin" --headless --scene LevelMode --frames 200 --seed 1 --data-dir "$dir/quiet" >/dev/null \
  2>"$dir/quiet.err"
"$bin" --headless --scene LevelMode --frames 200 --seed 1 --data-dir "$dir/loud" --log-level debug \
  >/dev/null 2>"$dir/loud.err"
if grep -q "Load Data\|ShowProcessingInWave" "$dir/quiet.err"; then
  fail "debug lines on a normal run's stderr: $(head -5 "$dir/quiet.err")"
elif ! grep -q "^\[debug\] Load Data" "$dir/loud.err" ||
  ! grep -q "^\[debug\] ShowProcessingInWave" "$dir/loud.err"; then
  fail "--log-level debug shows no debug lines"
else
  passed=$((passed + 1))
fi
"$bin" --headless --frames 5 --data-dir "$dir/err" --log-level error --scene NoSuch >/dev/null \
  2>"$dir/only.err"
if grep -qv '^\[error\]' "$dir/only.err"; then
  fail "--log-level error shows other lines: $(cat "$dir/only.err")"
else
  passed=$((passed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
