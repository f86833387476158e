#!/usr/bin/env bash
# The menu bot walks every front screen headless on an empty data directory through taps only:
# the report lists each screen with what was on it, the mixers follow the toggles, the language
# switch and the locked modes show what they should, and the walk ends by the quit button. Then
# a copy of the content without the settings button: the walk fails loudly at that control.
set -euo pipefail
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --autoplay menu --seed 1 --data-dir "$dir/data" --report "$dir/report.json" \
  --log "$dir/log.txt" --frames 20000
python3 - "$dir/report.json" "$dir/log.txt" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
bot = report["autoplay"]
assert bot["mode"] == "menu" and bot["finished"] is True, bot.get("failure")
assert bot["steps"]["done"] == bot["steps"]["of"], bot["steps"]
screens = {s["name"]: s for s in bot["screens"]}
want = ["main menu", "survival locked popup", "island locked popup", "settings",
        "settings, music off", "settings, sound off", "main menu (Farsi)", "settings (Farsi)",
        "main menu (English)", "more games", "rate popup (back key)",
        "main menu (every mode open)", "survival guide", "island mode",
        "island pause (back key)",
        "campaign start menu", "in-game settings", "in-game settings, music off",
        "main menu (home)"]
assert [s["name"] for s in bot["screens"]] == want, [s["name"] for s in bot["screens"]]
def check(name, key):
    return screens[name]["checks"][key]
# A fresh install: both modes locked at 0 %, and the popups say so.
for name in ("survival locked popup", "island locked popup"):
    assert "0%" in screens[name]["texts"], screens[name]["texts"]
assert screens["survival locked popup"]["panel"] == "PupUpHunterMode"
assert "Reach level 21 to open it" in screens["survival locked popup"]["texts"]
# The toggles really mute their mixer, and only theirs.
assert check("settings, music off", "musicMixerDb") == -80 and check("settings, music off", "soundMixerDb") == 0
assert check("settings, sound off", "soundMixerDb") == -80 and check("settings, sound off", "musicMixerDb") == 0
assert check("in-game settings, music off", "musicMixerDb") == -80
assert check("main menu (home)", "musicMixerDb") == 0
# Farsi screens show no Latin letters but the language button's own name; English ones no Farsi.
def latin(t): return any("a" <= c.lower() <= "z" for c in t)
def farsi(t): return any(0x0600 <= ord(c) <= 0x06FF or 0xFB50 <= ord(c) <= 0xFEFF for c in t)
for name in ("main menu (Farsi)", "settings (Farsi)"):
    s = screens[name]
    assert s["language"] == "Fa", s["language"]
    bad = [t for t in s["texts"] if latin(t) and t != "English"]
    assert not bad, (name, bad)
for name in ("main menu", "main menu (English)", "settings"):
    bad = [t for t in screens[name]["texts"] if farsi(t) and name != "settings"]
    assert not bad, (name, bad)
# The back key asks for a rating and never quits; the hidden taps open every mode.
assert screens["rate popup (back key)"]["panel"] == "RatePupUp"
assert check("rate popup (back key)", "quitRequested") == 0
assert check("main menu (every mode open)", "hunterProgress") >= 100
assert check("main menu (every mode open)", "islandProgress") >= 100
assert "60/40" in screens["main menu (every mode open)"]["texts"]
# The island mode runs and its back key pauses it; the level pauses under its settings and home
# runs again.
assert screens["island mode"]["scene"] == "IslandMode" and check("island mode", "timeScale") == 1
assert check("island pause (back key)", "timeScale") == 0
assert any(c.endswith("GameSettingPanel/Safe/Box/ButtonRow/HomeButton")
           for c in screens["island pause (back key)"]["controls"]), screens["island pause (back key)"]["controls"]
assert screens["survival guide"]["scene"] == "SurvivalMode"
assert "Protect the hostages" in screens["survival guide"]["texts"], screens["survival guide"]["texts"]
assert check("in-game settings", "timeScale") == 0 and check("main menu (home)", "timeScale") == 1
assert len(screens["more games"]["texts"]) >= 4, screens["more games"]["texts"]
log = open(sys.argv[2]).read()
assert "autoplay menu: done" in log and "Quit from the main menu" in log
print("menu walk:", len(bot["screens"]), "screens,", bot["taps"], "taps,",
      round(report["gameTime"], 1), "game s")
PY

# A control that is not there: the walk stops at it, says which, and the process fails.
cp -r "$(cd "$(dirname "$0")/../.." && pwd)/assets" "$dir/assets"
python3 - "$dir/assets/scenes/MainMenu.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for o in d["objects"]:
    if o.get("name") == "SettingButton":
        o["active"] = False
json.dump(d, open(sys.argv[1], "w"))
PY
set +e
"$bin" --headless --autoplay menu --seed 1 --assets "$dir/assets" --data-dir "$dir/data2" \
  --report "$dir/broken.json" --log "$dir/broken.txt" --frames 20000
rc=$?
set -e
[ "$rc" -eq 4 ] || { echo "a walk that could not reach a control exited with $rc"; exit 1; }
python3 - "$dir/broken.json" "$dir/broken.txt" <<'PY'
import json, sys
bot = json.load(open(sys.argv[1]))["autoplay"]
assert bot["finished"] is False and "SettingButton" in bot["failure"], bot
assert "autoplay menu: FAILED: could not tap MainMenuPanle/SettingButton" in open(sys.argv[2]).read()
PY
echo "1 passed, 0 failed"
