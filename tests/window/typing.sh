#!/usr/bin/env bash
# Types fifteen departures into the Mexico City timetable as fast as xdotool can (1 ms between
# keys), each followed by Return and Right, then saves with Ctrl+S, and checks that the file
# holds exactly what was typed, cell by cell: with the planner panel open, whose table follows
# every edit, and with it closed. Usage: typing.sh PROGRAM [RUNS]; run it under xvfb-run.
set -uo pipefail
program="$1"
runs="${2:-10}"
work="$(mktemp -d)"
pid=""
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" # the window's kept layout: the user's own is neither read nor written

values=(6.25 7.75 8 9.5 10.25 11 12.75 13.5 14 15.25 16 17.5 18.75 19 20.5)
want="Мехико-Аккапулько,$(IFS=,; echo "${values[*]}")"
failures=0

for mode in open closed; do
  for run in $(seq "$runs"); do
    # A named file, so that Ctrl+S saves it without a dialog.
    printf 'Количество рейсов,5\r\nМехико-Аккапулько,1,2,3,4,5\r\nАккапулько-Мехико,5.5,9,15,18.5,24\r\n' >"$work/t.csv"
    # Xvfb now and then refuses a client that connects just as another leaves: start again.
    window=""
    for _attempt in 1 2 3; do
      "$program" "$work/t.csv" 2>"$work/stderr" &
      pid=$!
      for _ in $(seq 100); do
        window=$(xdotool search --name 't\.csv$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      [ -n "$window" ] && break
      grep -q "could not connect to display" "$work/stderr" || break
      sleep 0.5
    done
    [ -n "$window" ] || { echo "FAIL no window: $(cat "$work/stderr")"; exit 1; }
    xdotool windowfocus --sync "$window"
    sleep 0.3
    if [ "$mode" = open ]; then
      # View → Planner from the keyboard: F10 opens File, the arrows go on to View and its Planner.
      xdotool key --delay 100 F10 Right Right Down Return
      sleep 1
    fi
    # The first Mexico City cell, as a user clicks it.
    xdotool mousemove --window "$window" 25 96 click 1
    for value in "${values[@]}"; do
      xdotool type --delay 1 "$value"
      xdotool key --delay 1 Return Right
    done
    xdotool key --delay 50 ctrl+s
    sleep 1
    got=$(grep "^Мехико-Аккапулько" "$work/t.csv" | tr -d '\r')
    if [ "$got" = "$want" ]; then
      echo "ok   panel $mode, run $run"
    else
      echo "FAIL panel $mode, run $run: $got $(grep -v XDG_RUNTIME "$work/stderr")"
      failures=$((failures + 1))
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
done
echo "$failures of $((2 * runs)) runs lost or misplaced a value"
[ "$failures" -eq 0 ]
