#!/usr/bin/env bash
# Keys typed 1 ms apart into the Windows window with its planner open land where they were typed:
# on a timetable of fifteen flights, F7 opens the planner, whose what-if table is worked out
# again after every value committed; a click on the first Mexico City cell, then fifteen values,
# each followed by Enter and Right, then Ctrl+S, and the saved file holds exactly the values
# typed, cell by cell. Five runs in the same window, each typing values the cells did not hold.
# Usage (under xvfb-run): typing.sh mexico.exe window_peek.exe [RUNS]
set -euo pipefail
window_exe="$1"
peek_exe="$2"
runs="${3:-5}"
work=$(mktemp -d)
. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT

file="$work/t.csv"
printf 'Количество рейсов,15\r\nМехико-Аккапулько,0.5,2,3.5,5,6.5,8,9.5,11,12.5,14,15.5,17,18.5,20,21.5\r\nАккапулько-Мехико,1,2.5,4,5.5,7,8.5,10,11.5,13,14.5,16,17.5,19,20.5,22\r\n' >"$file"
open_on_desktop typing '^Расписание' "$(winepath -w "$file")"
peek() { wine "$peek_exe" typing 'Расписание — t.csv' 2>/dev/null | tr -d '\r'; }
# The id of the control with the keyboard focus. Consumers read the whole of peek's output: one
# that stopped early would leave it writing into a closed pipe.
focused() { peek | awk -F'\t' '$4 == 1 { id = $2 } END { print id }'; }
open_planner peek
# The first Mexico City cell's middle on the desktop: the window's client area on the screen,
# then the cell's place in it.
IFS=, read -r origin_x origin_y _ <<<"$(peek | sed -n 1p | cut -f 3)"
IFS=, read -r left top right bottom <<<"$(peek | awk -F'\t' '$2 == 1000' | cut -f 3)"

failures=0
for run in $(seq "$runs"); do
  # Whole and fractional hours, none of them what the cell held before.
  read -r -a values <<<"$(python3 -c "print(*(f'{(flight * 1.5 + $run * 0.25) % 24:g}' for flight in range(15)))")"
  for _ in $(seq 5); do
    xdotool mousemove --window "$desktop" $((origin_x + (left + right) / 2)) $((origin_y + (top + bottom) / 2)) click 1 2>/dev/null
    sleep 0.3
    [ "$(focused)" = 1000 ] && break
  done
  [ "$(focused)" = 1000 ] || fail "run $run: a click on the first cell left the focus on control «$(focused)»"
  for value in "${values[@]}"; do
    xdotool type --delay 1 "$value" 2>/dev/null
    xdotool key --delay 1 Return Right 2>/dev/null
  done
  xdotool key --delay 50 ctrl+s 2>/dev/null
  want="Мехико-Аккапулько,$(IFS=,; echo "${values[*]}")"
  got=""
  for _ in $(seq 20); do
    sleep 0.5
    got=$(grep "^Мехико-Аккапулько" "$file" | tr -d '\r')
    [ "$got" = "$want" ] && break
  done
  if [ "$got" = "$want" ]; then
    echo "ok   run $run"
  else
    echo "FAIL run $run: typed $want, saved $got"
    failures=$((failures + 1))
  fi
done
echo "$failures of $runs runs lost or misplaced a value"
[ "$failures" -eq 0 ]
