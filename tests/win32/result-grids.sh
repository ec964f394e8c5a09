#!/usr/bin/env bash
# The Windows window's result grids and cells under the mouse and keys under Wine:
# result_grids_probe.exe starts the window inside a Wine desktop and drives it (its source lists
# the checks).
# Usage (under xvfb-run): result-grids.sh mexico.exe result_grids_probe.exe
set -euo pipefail
window_exe="$1"
probe_exe="$2"
export WINEDLLOVERRIDES="winemenubuilder.exe=d" # nothing of Wine's own outside the prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's desktop process does not hand back its program's exit status: the probe's last line does.
report=$(timeout 300 wine explorer /desktop=mexico,1280x900 "$probe_exe" "$(winepath -w "$window_exe")" | tr -d '\r')
printf '%s\n' "$report"
grep -q '^result grids: [0-9]* checks, 0 failed$' <<<"$report"
