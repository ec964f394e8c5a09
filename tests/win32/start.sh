#!/usr/bin/env bash
# The Windows window under Wine on an X server, as a keyboard user drives it:
#  - it opens on the default timetable; Start, two Tabs away (a timetable row is one stop, as in
#    the Linux window) and pressed with Enter, shows the total that the command line gives, read
#    back from the total field through the clipboard;
#  - a refused cell gives the message box (Start pressed with its mnemonic, Alt+S), and once it
#    is closed the cell has the focus.
# Wine runs its own desktop in one X window, so that focus and activation work as on Windows
# without a window manager; keys go to it through XTEST.
# Usage (under xvfb-run): start.sh mexico.exe mexico-cli.exe
set -euo pipefail
window_exe="$1"
cli_exe="$2"
work=$(mktemp -d)
. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT
open_on_desktop mexico '^Расписание$'
clipboard() { sleep 0.5; xclip -o -selection clipboard 2>/dev/null || true; }

# The two timetable rows come first in the tab order, then Start.
key Tab Tab Return
sleep 0.5
# Then the matrix, the count, the pairs and the total, whose text Tab selects.
key Tab Tab Tab Tab ctrl+c
shown=$(clipboard)
expected=$(wine "$cli_exe" --json | python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])')
if [ "$shown" != "$expected" ]; then
  echo "the window shows «$shown», the command line «$expected»" >&2
  exit 1
fi
echo "Start under Wine shows $shown, as mexico-cli does"

# Back through the count, the matrix, Start and the rows to the first cell, "x" typed over its
# text, and Start again with Alt+S.
for _ in $(seq 6); do key shift+Tab; done
key x alt+s
if ! timeout 30 xdotool search --sync --name '^ Недоступная операция$' >/dev/null 2>&1; then
  echo "no message box captioned « Недоступная операция» after a refused cell" >&2
  exit 1
fi
sleep 0.5
key Return # the message box's OK
sleep 0.5
key ctrl+c
refused=$(clipboard)
if [ "$refused" != "x" ]; then
  echo "after the refusal the focused cell's text is «$refused», not the refused «x»" >&2
  exit 1
fi
echo "A refused cell gives the message box, then takes the focus"
