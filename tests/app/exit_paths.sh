#!/usr/bin/env bash
# Every way out of the executable tears down in order: a report that cannot be written, or a
# start scene that cannot be loaded, ends with its own exit code and one error line, never a
# crash on the way out.
set -uo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
passed=0

# expect CODE NAME ARGS...: the run exits with CODE and writes exactly one error line.
expect() {
  local want="$1" name="$2"
  shift 2
  "$bin" --headless --data-dir "$dir/data" "$@" >"$dir/out" 2>"$dir/err"
  local rc=$?
  local errors
  errors=$(grep -c '^\[error\]' "$dir/err" || true)
  if [ "$rc" -ne "$want" ] || [ "$errors" -ne 1 ]; then
    echo "FAIL $name: exit $rc (want $want), $errors error lines (want 1)"
    tail -5 "$dir/err"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

expect 3 "report under /proc" --frames 30 --report /proc/x/r.json
expect 3 "report in a missing folder" --frames 30 --report "$dir/missing/r.json"
expect 3 "report unwritable, with a bot" --frames 30 --autoplay campaign --levels 1-1 \
  --report "$dir/missing/r.json"
expect 2 "start scene not in the build" --frames 5 --scene NoSuchScene
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
