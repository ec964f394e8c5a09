#!/usr/bin/env bash
# Sets up and builds the project, then runs the program on the built-in default timetable.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" >/dev/null
exec "${BUILD_DIR:-$root/build}/cli/mexico-cli" "$@"
