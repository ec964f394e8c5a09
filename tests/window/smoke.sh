#!/usr/bin/env bash
# Starts the program on the X server in $DISPLAY, checks that its window appears with the fonts
# it asks for, then uses it as a keyboard-only user would: types a three-flight timetable, sets
# the count, runs Start with Space, and copies the total out through the clipboard. Then pastes
# both rows of the timetable at once as a spreadsheet puts them on the clipboard and runs Start
# with Return, and opens the same timetable from a file named on the command line, runs it
# again, pins a pair on the matrix and saves the file. Run it under xvfb-run.
set -euo pipefail
program="$1"

family=$(fc-match -f '%{family}' 'Liberation Sans')
[ "$family" = "Liberation Sans" ] || { echo "font Liberation Sans is missing (got $family)"; exit 1; }
fc-list :lang=ru family | grep -q . || { echo "no font with Cyrillic letters"; exit 1; }

unset QT_QPA_PLATFORM
config=$(mktemp -d)
export XDG_CONFIG_HOME="$config" # the window's kept layout: the user's own is neither read nor written
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$config"' EXIT
window=""

# Starts the program with the given arguments and waits for its window, titled $1.
show_window() {
  local title="$1"; shift
  "$program" "$@" &
  pid=$!
  window=""
  for _ in $(seq 100); do
    if xwininfo -root -tree | grep -qF "\"$title\": (\"mexico\""; then
      window=$(xdotool search --name "^$title\$" | head -n 1)
      break
    fi
    kill -0 $pid 2>/dev/null || { echo "the program ended before showing its window"; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window titled '$title' within 10 seconds"; exit 1; }
  echo "window shown: $title"
  xdotool windowfocus --sync "$window"
}
keys() { xdotool key --delay 40 "$@"; sleep 0.2; }
text() { xdotool type --delay 40 "$1"; sleep 0.1; }
# From Start: the matrix, the count, the pairs, the total, whose text goes to the clipboard.
copy_total() {
  keys Tab Tab Tab Tab
  keys ctrl+a ctrl+c
  xclip -o -selection clipboard
}

show_window "Расписание"
# The Mexico City timetable has the focus at start-up, its first cell current.
text 18.5; keys Return Right; text 19; keys Return Right; text 20.5; keys Return
keys Tab
text 7.5; keys Return Right; text 10.5; keys Return Right; text 22; keys Return
keys Tab Tab Tab          # Start, the matrix, the count
keys ctrl+a; text 3
keys shift+Tab shift+Tab  # back to Start; leaving the count corrects it
keys space
total=$(copy_total)
if [ "$total" != "1800=30 часа(ов)" ]; then
  echo "keyboard-only run gave the total '$total', not 1800=30 часа(ов)"
  exit 1
fi
echo "keyboard-only run: $total"
kill $pid; wait $pid 2>/dev/null || true

# Both rows pasted at once from a spreadsheet's clipboard, then Start pressed with Return.
show_window "Расписание"
printf '18.5\t19\t20.5\r\n7.5\t10.5\t22\r\n' | xclip -selection clipboard
keys ctrl+v
keys Tab Tab Tab Tab      # the Acapulko timetable, Start, the matrix, the count
keys ctrl+a; text 3
keys shift+Tab shift+Tab  # back to Start
keys Return
total=$(copy_total)
if [ "$total" != "1800=30 часа(ов)" ]; then
  echo "the pasted block with Return on Start gave the total '$total', not 1800=30 часа(ов)"
  exit 1
fi
echo "pasted block, Return on Start: $total"
kill $pid; wait $pid 2>/dev/null || true

# The same timetable from a file named on the command line: Tab twice to Start, then Space.
folder=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$folder"' EXIT
printf '%s\n' 'Количество рейсов,3' 'Мехико-Аккапулько,18.5,19,20.5' 'Аккапулько-Мехико,7.5,10.5,22' > "$folder/smoke.csv"
show_window "Расписание — smoke.csv" "$folder/smoke.csv"
keys Tab Tab space
total=$(copy_total)
if [ "$total" != "1800=30 часа(ов)" ]; then
  echo "the timetable opened from a file gave the total '$total', not 1800=30 часа(ов)"
  exit 1
fi
echo "timetable file opened at start-up: $total"

# From the total back to the matrix, Ctrl+K pins the pair of its current cell and Ctrl+S saves
# the pin into the file.
keys shift+Tab shift+Tab shift+Tab ctrl+k ctrl+s
pinned=$(grep -c '^Закреплённые пары,am1-ma' "$folder/smoke.csv" || true)
if [ "$pinned" != 1 ]; then
  echo "Ctrl+K on the matrix and Ctrl+S did not save a pinned pair:"; cat "$folder/smoke.csv"
  exit 1
fi
echo "pair pinned from the keyboard and saved: $(tail -n 1 "$folder/smoke.csv")"
