#!/usr/bin/env bash
# The Windows window as a screen reader reads it under Wine: screen_reader_walk.exe starts the
# window inside a Wine desktop and reads it through IAccessible (its source lists the checks).
# Usage (under xvfb-run): screen-readers.sh mexico.exe screen_reader_walk.exe
set -euo pipefail
window_exe="$1"
walk_exe="$2"
export WINEDLLOVERRIDES="winemenubuilder.exe=d" # nothing of Wine's own outside the prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's desktop process does not hand back its program's exit status: the walk's last line does.
report=$(timeout 300 wine explorer /desktop=mexico,1280x900 "$walk_exe" "$(winepath -w "$window_exe")" | tr -d '\r')
printf '%s\n' "$report"
grep -q '^screen readers: [0-9]* checks, 0 failed$' <<<"$report"
