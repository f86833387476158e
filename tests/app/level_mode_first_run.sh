#!/usr/bin/env bash
# A first run of the campaign scene on an empty data directory: the saved record gets its 30
# levels of three unearned stars, and the level waits for the tap as level 1.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --scene LevelMode --frames 300 --seed 1 --data-dir "$dir/data" \
  --report "$dir/report.json" --log "$dir/log.txt"
python3 - "$dir/data/settings.sqlite3" "$dir/report.json" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = db.execute("select value from settings where key = 'GameData'").fetchall()
assert len(rows) == 1, "no GameData in the store"
record = json.loads(rows[0][0])
levels = next(v for k, v in record.items() if "levelData" in k)
assert len(levels) == 30, "%d level entries" % len(levels)
assert all(l["levelStarts"] == [False, False, False] for l in levels), "stars already set"
section = json.load(open(sys.argv[2]))["LevelMode"]
assert section["currentLevel"] == 1, section
assert section["currentGameState"] == "READY", section
PY
echo "1 passed, 0 failed"
