#!/usr/bin/env bash
# The Windows window's files on names outside the code page, under Wine on an X server, driven
# from the keyboard: in a Cyrillic folder, a Greek one and a Japanese one with a space, each
# holding "рейсы 1.csv",
#  - the file named on the command line opens, its name in the title;
#  - Save As writes it there under a new name, and mexico-cli.exe reads the same timetable back;
#  - Export results writes there what mexico-cli.exe's --format csv gives;
#  - Ctrl+O opens it again through the open dialog.
# A dropped file takes the same way in as these (its name from DragQueryFileW, then the same
# opening); Wine offers a script no way to drop one, so it is not driven here.
# Usage (under xvfb-run): file-names.sh mexico.exe mexico-cli.exe tests/data
set -euo pipefail
window_exe=$(realpath "$1")
cli_exe=$(realpath "$2")
data=$(realpath "$3")
# The Russian code page (1251): Greek and Japanese are outside it, Cyrillic inside.
export WINEDLLOVERRIDES="winemenubuilder.exe=d" LC_ALL=ru_RU.UTF-8
work=$(mktemp -d)

. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# Searched again and again rather than with --sync: xdotool gives up on a window that goes away
# while it looks, as a closing dialog does.
wait_for() { # title-pattern what [seconds]
  for _ in $(seq $((${3:-30} * 2))); do
    if xdotool search --name "$1" >/dev/null 2>&1; then
      sleep 1 # a dialog is mapped before its name field takes the keys
      return
    fi
    sleep 0.5
  done
  fail "no $2"
}
# Gives a dialog's name field the path through the clipboard, as typing it would.
answer_with() { # path
  windows_path "$1" | xclip -selection clipboard >/dev/null 2>&1 # it stays, serving the clipboard
  sleep 0.3
  key ctrl+a ctrl+v Return
}
total_of() { wine "$cli_exe" --json --file "$(windows_path "$1")" | python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])'; }

for folder in "Расписание" "Χρονοδιάγραμμα" "日本 語"; do
  dir="$work/$folder"
  mkdir -p "$dir"
  cp "$data/three-flights.csv" "$dir/рейсы 1.csv"

  open_on_desktop mexico '^Расписание — рейсы 1.csv$' "$(windows_path "$dir/рейсы 1.csv")"
  # Start: the first cell has the focus, and the thirty cells come first in the tab order.
  for _ in $(seq 30); do key Tab; done
  key Return
  sleep 1

  key ctrl+shift+s
  wait_for '^Сохранить расписание$' "save dialog in «$folder»"
  answer_with "$dir/копия 2.csv"
  wait_for '^Расписание — копия 2.csv$' "title after Save As into «$folder»"
  [ "$(total_of "$dir/копия 2.csv")" = "$(total_of "$dir/рейсы 1.csv")" ] ||
    fail "Save As into «$folder» wrote: $(cat "$dir/копия 2.csv")"

  key alt+f e # File → Export results
  wait_for '^Экспорт результатов$' "export dialog in «$folder»"
  answer_with "$dir/итог 3.csv"
  for _ in $(seq 50); do [ -s "$dir/итог 3.csv" ] && break; sleep 0.2; done
  wine "$cli_exe" --format csv --file "$(windows_path "$dir/рейсы 1.csv")" > "$work/expected.csv"
  cmp -s "$dir/итог 3.csv" "$work/expected.csv" || fail "Export into «$folder» wrote: $(cat "$dir/итог 3.csv" 2>&1)"

  key ctrl+o
  wait_for '^Открыть расписание$' "open dialog in «$folder»"
  answer_with "$dir/рейсы 1.csv"
  wait_for '^Расписание — рейсы 1.csv$' "title after Ctrl+O of «$folder/рейсы 1.csv»"
  stop_window
  echo "In «$folder»: opened from the command line and by Ctrl+O, saved as and exported"
done
