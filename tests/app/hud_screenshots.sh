#!/usr/bin/env bash
# Takes the campaign HUD's headless screenshots (start menu and its opening transition, level
# list with a locked level's message, supply stop, fight with the guide and the bar over the
# player, boss level, pause, video offer, three-star win, lose by a kill and by the timer;
# English and Farsi) with the game executable and checks them, keeping the pictures and the
# run reports in OUT for a person to look at. The same checks run in CTest without keeping them.
#   tests/app/hud_screenshots.sh [BUILD_DIR] [OUT]
set -euo pipefail
build="${1:-build}"
out="${2:-$build/hud-shots}"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
IRONPOST_BIN="$(cd "$build" && pwd)/app/ironpost" HUD_SHOTS_DIR="$(cd "$out" && pwd)" \
  "$build/tests/test_game_campaign" --gtest_filter='Languages/HudScreenshots.*'
echo "screenshots in $out"
