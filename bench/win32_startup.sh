#!/usr/bin/env bash
# The Windows window's start-up under Wine beside the smallest Win32 window with one label,
# launched in turns on one Xvfb server and one running Wine, from launch to the window mapped
# and on until it settles. Needs build/ (launch_timer) and build-windows/.
# Usage: bench/win32_startup.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-20}"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEPREFIX="$work/prefix"
# launch_timer runs programs without arguments: a script each, run by Wine.
for program in "$root/build-windows/bench/win32/minimal_win32_window.exe" "$root/build-windows/win32/mexico.exe"; do
  name=$(basename "$program" .exe)
  printf '#!/bin/sh\nexec wine %q\n' "$program" > "$work/$name"
  chmod +x "$work/$name"
done
xvfb-run --auto-servernum bash -c '
  wineserver -p && wineboot --init >/dev/null 2>&1
  "$0" "$1" "$2/minimal_win32_window" "$2/mexico"' "$root/build/bench/launch_timer" "$runs" "$work"
