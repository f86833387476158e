#!/usr/bin/env bash
# The executable starts headless on an empty data directory, runs N frames and writes its report.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --frames 120 --seed 1 --data-dir "$dir/data" --report "$dir/report.json" --log "$dir/log.txt"
grep -q '"frames": 120' "$dir/report.json"
grep -q '"scene": ' "$dir/report.json"
echo "1 passed, 0 failed"
