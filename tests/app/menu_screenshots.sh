#!/usr/bin/env bash
# Takes the front screens' headless screenshots (main menu, a locked mode's popup with its
# percentage, the settings panel, the more-games popup, the loading screen mid-load; English and
# Farsi) with the game executable and checks them, keeping the pictures and the run reports in
# OUT for a person to look at. The same checks run in CTest without keeping them.
#   tests/app/menu_screenshots.sh [BUILD_DIR] [OUT]
set -euo pipefail
build="${1:-build}"
out="${2:-$build/menu-shots}"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
IRONPOST_BIN="$(cd "$build" && pwd)/app/ironpost" MENU_SHOTS_DIR="$(cd "$out" && pwd)" \
  "$build/tests/test_game_menu" --gtest_filter='Languages/MenuScreenshots.*'
echo "screenshots in $out"
