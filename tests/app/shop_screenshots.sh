#!/usr/bin/env bash
# Takes the headless screenshots of the campaign scene in English and Farsi, the shop's guns and
# characters tabs and the level's HUD (start menu, mid-fight, win, lose), with the game
# executable, checks them and keeps the pictures and run reports in OUT for a person to look at.
# The same checks run in CTest without keeping them.
#   tests/app/shop_screenshots.sh [BUILD_DIR] [OUT]
set -euo pipefail
build="${1:-build}"
out="${2:-$build/shop-shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export IRONPOST_BIN="$(cd "$build" && pwd)/app/ironpost"
SHOP_SHOTS_DIR="$out" "$build/tests/test_game_campaign" --gtest_filter='Languages/ShopScreenshots.*'
HUD_SHOTS_DIR="$out" "$build/tests/test_game_campaign" --gtest_filter='Languages/HudScreenshots.*'
echo "screenshots in $out"
