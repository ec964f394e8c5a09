#!/usr/bin/env bash
# Sets up and builds the project, then opens the window. Without a display it says so and
# prints the default timetable's results through the command line instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh" >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on; the default timetable's results follow."
  exec "$build/cli/mexico-cli"
fi
exec "$build/window/mexico" "$@"
