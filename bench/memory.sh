#!/usr/bin/env bash
# What a window run holds beside a headless one: see bench/memory.py for the options.
#   bench/memory.sh [path/to/ironpost] [--frames 10000] [--levels 1-30] [--only window|headless]
exec python3 "$(dirname "$0")/memory.py" "$@"
