#!/usr/bin/env bash
# The Windows window with its planner open under Wine: an edit's time on the window's thread
# against a 60 Hz frame, and the what-if table filled and painted beside a bare owner-data list
# view of its size (planner_edit.exe, whose source says what each line measures), with the
# machine's load before and after. Needs build-windows/ (target planner_edit).
# Usage: bench/win32_planner.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEPREFIX="$work/prefix"
echo "load before: $(uptime)"
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" bash -c '
  wineboot --init >/dev/null 2>&1
  wine explorer /desktop=bench,1500x950 "$0" | tr -d "\r"' "$root/build-windows/bench/win32/planner_edit.exe"
echo "load after: $(uptime)"
