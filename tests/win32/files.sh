#!/usr/bin/env bash
# The Windows window's files and undo under Wine, driven from the keyboard as a user would:
#  - a fifteen-flight timetable pasted from a spreadsheet (two rows, tabs between values) and the
#    count typed; Start shows the command line's total, and Ctrl+C copies the matrix whole;
#  - Ctrl+S saves it through the system's save dialog; an undone change makes Exit ask, Escape
#    cancels, and Exit again with Enter saves it and closes;
#  - the file named on the command line opens; Reset and its undo, and the saved values are back;
#  - a cell's keys: Escape, Right, F2, Enter;
#  - hostile pastes (a megabyte, NULs, right-to-left text, a thousand lines) neither crash nor
#    hang the window, and land in the cells by the paste rule (cut to 64 code points a cell).
# Usage (under xvfb-run): files.sh mexico.exe mexico-cli.exe
set -euo pipefail
window_exe="$1"
cli_exe="$2"
work=$(mktemp -d)
file="$work/crews.csv"
windows_file="Z:${file//\//\\}"

. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT
clipboard() { sleep 0.5; xclip -o -selection clipboard 2>/dev/null || true; }
wait_for() { # title-pattern what
  timeout 30 xdotool search --sync --name "$1" >/dev/null 2>&1 || fail "no $2"
  sleep 0.5
}

ma="5 6 7 8 9 10 11 12 13 14 15 16 17 18 19"
am="6 7.5 8 9 10.5 11 12 13 14.5 15 16 17 18.5 19 20"
open_on_desktop mexico '^Расписание$'
printf '%s\r\n%s\r\n' "${ma// /$'\t'}" "${am// /$'\t'}" | put_on_clipboard
key ctrl+v
# The count comes after the two timetable rows, Start and the matrix; Tab selects its text.
key Tab Tab Tab Tab
key 1 5 shift+Tab shift+Tab Return
sleep 0.5
# Ctrl+C in the matrix copies it whole: the Acapulco flights' numbers, then a row per column.
key Tab ctrl+c
matrix=$(clipboard)
[[ "$matrix" == $'\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15'* ]] ||
  fail "the matrix copied as «${matrix:0:60}…», not headed by the flights' numbers"
[ "$(printf '%s\n' "$matrix" | wc -l)" -eq 16 ] || fail "the matrix copied has not 16 lines: «$matrix»"
key Tab Tab Tab ctrl+c
shown=$(clipboard)
expected=$(wine "$cli_exe" --json --ma "$ma" --am "$am" | python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])')
[ "$shown" = "$expected" ] || fail "after a pasted fifteen-flight timetable the window shows «$shown», the command line «$expected»"
echo "A pasted fifteen-flight timetable gives the command line's total: $shown"

key ctrl+s
wait_for '^Сохранить расписание$' "save dialog after Ctrl+S"
key ctrl+a
xdotool type --delay 20 "$windows_file" 2>/dev/null
key Return
timeout 30 xdotool search --sync --name '^Расписание — crews.csv$' >/dev/null 2>&1 || fail "no title with the saved file's name"
total_of_file() { wine "$cli_exe" --json --file "$windows_file" | python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])'; }
[ "$(total_of_file)" = "$expected" ] || fail "the saved file does not give the window's total: $(cat "$file")"
echo "Ctrl+S saved the timetable through the save dialog"

# Undo takes the count back to 5: unsaved, so Exit asks; Escape keeps the window.
key ctrl+z
sleep 0.5
key alt+f x
wait_for '^Расписание$' "question before losing the undone change"
key Escape
sleep 1
xdotool search --name '^Расписание — crews.csv\*$' >/dev/null 2>&1 || fail "Escape on the question did not keep the window with its changes"
key alt+f x
sleep 1
key Return # the question's default: save
for _ in $(seq 30); do kill -0 "$program" 2>/dev/null || break; sleep 1; done
kill -0 "$program" 2>/dev/null && fail "the window stayed open after Save on the question"
five=$(wine "$cli_exe" --json --count 5 --ma "$ma" --am "$am" | python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])')
[ "$(total_of_file)" = "$five" ] || fail "Exit's Save did not write the undone count of 5: $(cat "$file")"
echo "Exit with unsaved changes asked; Escape cancelled; Save wrote the file and closed"

# The file named on the command line opens; Reset replaces it, and undo brings it back.
open_on_desktop mexico '^Расписание — crews.csv$' "$windows_file"
key alt+f r
sleep 0.5
key Tab shift+Tab ctrl+c
reset=$(clipboard)
key ctrl+z Tab shift+Tab ctrl+c
undone=$(clipboard)
[ "$undone" = "5" ] || fail "after Reset and undo the first cell holds «$undone», not the file's 5"
echo "The file opened from the command line; Reset («$reset» in the first cell) is undone to the file's 5"

# A cell's keys: typing replaces and Escape takes it back; Right goes to the next cell; F2 edits
# in place, Enter commits, and undo takes the edit back.
cell_text() { key Tab shift+Tab ctrl+c; clipboard; }
key 9 Escape
[ "$(cell_text)" = "5" ] || fail "Escape did not put back the cell's 5"
key Right
got=$(cell_text); [ "$got" = "6" ] || fail "Right did not go to the second cell: «$got»"
key F2 1 Return
[ "$(cell_text)" = "61" ] || fail "F2 and typing did not edit the cell in place"
key ctrl+z
[ "$(cell_text)" = "6" ] || fail "undo did not take the committed edit back"
echo "In a cell, Escape, Right, F2, Enter and undo do what a spreadsheet's do"

# Hostile clipboards, each pasted into the first cell; the window must answer right after.
hostile="$work/hostile"
hostile_paste() { # description expected-first-cell
  put_on_clipboard < "$hostile"
  key ctrl+v
  key Tab shift+Tab ctrl+c
  local got
  got=$(clipboard)
  kill -0 "$program" 2>/dev/null || fail "the window died on $1"
  [ "$got" = "$2" ] || fail "after $1 the first cell holds «${got:0:40}», not «$2»"
}
head -c 786432 /dev/urandom | base64 -w 100 > "$hostile" # a megabyte, a value per line
hostile_paste "a megabyte of text" "$(head -n 1 "$hostile" | cut -c 1-63)…"
printf '7\0\0\0 8 9' > "$hostile" # Windows text ends at its first NUL
hostile_paste "text with NULs" "7"
printf '\u202e٦\t٧٫٥\tשלום\n\u200f19\t20\n' > "$hostile"
hostile_paste "right-to-left text" "$(printf '\u202e٦')"
for i in $(seq 1000); do printf '%s\t%s\n' "$i" "$((i + 1))"; done > "$hostile"
hostile_paste "a thousand lines" "1"
echo "A megabyte, NULs, right-to-left text and a thousand lines pasted: the window answers each"
