#!/usr/bin/env bash
# Takes the network screens' headless screenshots (the leaderboard filled from the local service
# in English and Farsi, the update popup optional and mandatory) and checks them, keeping the
# pictures and run reports in OUT for a person to look at. The same checks run in CTest.
#   tests/app/net_screenshots.sh [BUILD_DIR] [OUT]
set -euo pipefail
build="${1:-build}"
out="${2:-$build/net-shots}"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
IRONPOST_BIN="$(cd "$build" && pwd)/app/ironpost" NET_SHOTS_DIR="$(cd "$out" && pwd)" \
  "$build/tests/test_game_services" --gtest_filter='*Leaderboards*:*UpdatePopups*'
echo "screenshots in $out"
