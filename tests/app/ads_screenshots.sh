#!/usr/bin/env bash
# Takes the ads' headless screenshots (a rewarded video over the win screen, the no-ad toast of a
# Farsi Myket build, network A's banner on a Google Play build) with the game executable and
# checks them, keeping the pictures and the run reports in OUT for a person to look at. The same
# checks run in CTest without keeping them.
#   tests/app/ads_screenshots.sh [BUILD_DIR] [OUT]
set -euo pipefail
build="${1:-build}"
out="${2:-$build/ads-shots}"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
IRONPOST_BIN="$(cd "$build" && pwd)/app/ironpost" ADS_SHOTS_DIR="$(cd "$out" && pwd)" \
  "$build/tests/test_game_services" --gtest_filter='AdsScreenshots.*'
echo "screenshots in $out"
