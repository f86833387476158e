#!/usr/bin/env bash
# Times the start in a window against the GL floor: see bench/startup.py for the options.
#   bench/startup.sh [path/to/ironpost] [--runs N] [--baseline DIR] [--cold] [--before OTHER] [--scene NAME]
exec python3 "$(dirname "$0")/startup.py" "$@"
