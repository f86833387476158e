#!/usr/bin/env bash
# Takes the island mode's headless screenshots (the boat under way, a fight from the boat, on
# foot with the joystick and the minimap, the pause, the lose screen in English and Farsi) with
# the game executable and checks them, keeping the pictures and the run reports in OUT for a person to
# look at. The same checks run in CTest without keeping them.
#   tests/app/island_screenshots.sh [BUILD_DIR] [OUT]
set -euo pipefail
build="${1:-build}"
out="${2:-$build/island-shots}"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
IRONPOST_BIN="$(cd "$build" && pwd)/app/ironpost" ISLAND_SHOTS_DIR="$(cd "$out" && pwd)" \
  "$build/tests/test_game_island" --gtest_filter='*IslandScreenshots*:*IslandLoseScreenshots*'
echo "screenshots in $out"
