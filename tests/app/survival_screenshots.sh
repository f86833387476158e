#!/usr/bin/env bash
# Takes the survival mode's headless screenshots (the scope by day and by night, the slow-motion
# bullet camera, the game-over panel in English and Farsi, the first visit's guide in Farsi) with
# the game executable and checks them, keeping the pictures and the run reports in OUT for a
# person to look at. The same checks run in CTest without keeping them.
#   tests/app/survival_screenshots.sh [BUILD_DIR] [OUT]
set -euo pipefail
build="${1:-build}"
out="${2:-$build/survival-shots}"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
IRONPOST_BIN="$(cd "$build" && pwd)/app/ironpost" SURVIVAL_SHOTS_DIR="$(cd "$out" && pwd)" \
  "$build/tests/test_game_survival" --gtest_filter='SurvivalScreenshotTest.*'
echo "screenshots in $out"
