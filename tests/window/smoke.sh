#!/usr/bin/env bash
# Starts the program on the X server in $DISPLAY, checks that its window appears with the fonts
# it asks for, then uses it as a keyboard-only user would: types a three-flight timetable, sets
# the count, runs Start with Space, and copies the total out through the clipboard. Run it under
# xvfb-run.
set -euo pipefail
program="$1"

family=$(fc-match -f '%{family}' 'Liberation Sans')
[ "$family" = "Liberation Sans" ] || { echo "font Liberation Sans is missing (got $family)"; exit 1; }
fc-list :lang=ru family | grep -q . || { echo "no font with Cyrillic letters"; exit 1; }

unset QT_QPA_PLATFORM
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=""
for _ in $(seq 100); do
  if xwininfo -root -tree | grep -q '"Расписание": ("mexico"'; then
    window=$(xdotool search --name 'Расписание' | head -n 1)
    break
  fi
  kill -0 $pid 2>/dev/null || { echo "the program ended before showing its window"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window within 10 seconds"; exit 1; }
echo "window shown"

xdotool windowfocus --sync "$window"
keys() { xdotool key --delay 40 "$@"; sleep 0.2; }
text() { xdotool type --delay 40 "$1"; sleep 0.1; }
# The Mexico City timetable has the focus at start-up, its first cell current.
text 18.5; keys Return Right; text 19; keys Return Right; text 20.5; keys Return
keys Tab
text 7.5; keys Return Right; text 10.5; keys Return Right; text 22; keys Return
keys Tab Tab Tab          # Start, the matrix, the count
keys ctrl+a; text 3
keys shift+Tab shift+Tab  # back to Start; leaving the count corrects it
keys space
keys Tab Tab Tab Tab      # the matrix, the count, the pairs, the total
keys ctrl+a ctrl+c
total=$(xclip -o -selection clipboard)
if [ "$total" != "1800=30 часа(ов)" ]; then
  echo "keyboard-only run gave the total '$total', not 1800=30 часа(ов)"
  exit 1
fi
echo "keyboard-only run: $total"
