#!/usr/bin/env bash
# The Windows window under Wine on an X server, as a keyboard user drives it: it opens on the
# default timetable; Start, reached with Tab and pressed with Enter, shows the total that the
# command line gives, read back from the total field through the clipboard.
# Usage (under xvfb-run): start.sh mexico.exe mexico-cli.exe
set -euo pipefail
window_exe="$1"
cli_exe="$2"
export WINEDLLOVERRIDES="winemenubuilder.exe=d" # nothing of Wine's own outside the prefix

wine "$window_exe" >/dev/null 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
window=$(timeout 120 xdotool search --sync --name '^Расписание$' | head -n 1)
sleep 1
# The thirty timetable cells come first in the tab order, then Start.
for _ in $(seq 30); do xdotool key --window "$window" Tab; done
xdotool key --window "$window" Return
sleep 0.5
# Then the matrix, the count, the pairs and the total, whose text Tab selects.
for _ in 1 2 3 4; do xdotool key --window "$window" Tab; done
xdotool key --window "$window" ctrl+c
sleep 0.5
shown=$(xclip -o -selection clipboard)
expected=$(wine "$cli_exe" --json | python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])')
if [ "$shown" != "$expected" ]; then
  echo "the window shows «$shown», the command line «$expected»" >&2
  exit 1
fi
echo "Start under Wine shows $shown, as mexico-cli does"
