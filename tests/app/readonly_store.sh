#!/usr/bin/env bash
# A store the player cannot write (a read-only folder, another user's files): the game shows the
# saved progress, not a fresh record, plays on in memory, says so once, and leaves the file as it
# was. Run as an unprivileged user when we are root (root writes anywhere).
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
chmod 755 "$dir"
mkdir "$dir/out" && chmod 777 "$dir/out"
"$bin" --headless --scene LevelMode --frames 5 --seed 1 --data-dir "$dir/data" >/dev/null 2>&1
python3 - "$dir/data/settings.sqlite3" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
record = json.loads(db.execute("select value from settings where key='GameData'").fetchone()[0])
record["<Coin>k__BackingField"] = 640
record["<levelData>k__BackingField"][3]["levelStarts"] = [True, True, False]
db.execute("update settings set value=? where key='GameData'", (json.dumps(record),))
for k in ("LastLevel", "CurrentLevel"):
    db.execute("insert or replace into settings values(?, 5)", (k,))
db.commit()
db.close()
PY
chmod -R a-w "$dir/data"
before=$(sha256sum "$dir/data/settings.sqlite3")
as_player=()
if [ "$(id -u)" = 0 ]; then as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
env HOME=/nonexistent "${as_player[@]}" "$bin" --headless --scene LevelMode --frames 300 --seed 1 \
  --data-dir "$dir/data" --report "$dir/out/report.json" --log "$dir/out/log.txt"
[ "$(sha256sum "$dir/data/settings.sqlite3")" = "$before" ] || { echo "the store was changed"; exit 1; }
python3 - "$dir/out/report.json" "$dir/out/log.txt" "$dir/data" <<'PY'
import json, os, sys
report = json.load(open(sys.argv[1]))
log = open(sys.argv[2]).read()
level = report["LevelMode"]
assert level["currentLevel"] == 5, "played level %s, not the saved 5" % level["currentLevel"]
hud = next(v for v in report.values() if isinstance(v, dict) and "coinText" in v)
assert hud["coinText"] == "640", "the HUD shows %s coins, not the saved 640" % hud["coinText"]
assert log.count("kept in memory") == 1, log
assert "corrupt" not in log, log
assert not [f for f in os.listdir(sys.argv[3]) if ".corrupt-" in f], os.listdir(sys.argv[3])
print("level", level["currentLevel"], "coins", hud["coinText"])
PY
echo "1 passed, 0 failed"
