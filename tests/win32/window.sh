#!/usr/bin/env bash
# The Windows window under Wine as a new user meets it, read back through window_peek.exe
# (each control's text, place and focus):
#  - a file's planner rules survive Save, go with Reset and come back with its undo, and the
#    status bar says the file holds them;
#  - a megabyte pasted into a cell, or a long cell in a file, leaves the cell at 64 code points
#    and the window answering, and the status bar says what was cut;
#  - Save As onto a read-only file refuses it and leaves the file as it was;
#  - the focus comes back to its cell after the Open and Save dialogs;
#  - a cell emptied with Delete is refused as blank; a click on the focused cell selects its text;
#  - maximised, the window gives the results the room and the status bar its width;
#  - at 100 % and 150 % a refusal's whole reason is in its message box;
#  - at 150 % on a 1920×1080 screen the planner opens beside the results with its buttons whole,
#    and keeps them whole when the window is sized as narrow as it goes; on a 1024×768 screen it
#    goes below them and scrolls, and Tab brings what it reaches into view.
# Usage (under xvfb-run): window.sh mexico.exe window_peek.exe
set -euo pipefail
window_exe="$1"
peek_exe="$2"
work=$(mktemp -d)
. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT
windows_path() { echo "Z:${1//\//\\}"; }
# Starts the window (with any arguments) on Wine's own desktop at `dpi` and gives it the keys.
open_window() { # dpi title-pattern [arguments...]
  local dpi="$1" title="$2"
  shift 2
  stop_window
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  open_on_desktop mexico "$title" "$@"
}
# The lines of window_peek for the window titled exactly $1 (and of class $2).
peek() { { wine "$peek_exe" mexico "$@" 2>/dev/null || true; } | tr -d '\r'; } # nothing when there is no such window
# A field of the control with id $2 (0 for the window itself: its first line) of window $1.
field() { # title id field-number
  if [ "$2" = 0 ]; then peek "$1" | sed -n 1p | cut -f "$3"; else peek "$1" | awk -F'\t' -v id="$2" '$2 == id' | sed -n 1p | cut -f "$3"; fi
}
cell() { field "$1" "$((1000 + $2))" 5; }
status_bar() { peek "$1" | awk -F'\t' '$1 == "msctls_statusbar32"' | cut -f 5; }
focused() { peek "$1" | awk -F'\t' '$4 == 1' | cut -f 2; }
box_text() { peek "$1" '#32770' | awk -F'\t' '$1 == "Static"' | cut -f 5 | tr '\n' ' '; }
# Clicks the middle of the control with id $2 in window $1.
click() {
  local origin place
  origin=$(field "$1" 0 3)
  place=$(field "$1" "$2" 3)
  IFS=, read -r ox oy _ _ <<<"$origin"
  IFS=, read -r l t r b <<<"$place"
  xdotool mousemove $((ox + (l + r) / 2)) $((oy + (t + b) / 2)) click 1 2>/dev/null
}
start_id=103

# A file's rules: kept by Save, dropped by Reset, brought back by its undo.
rules="$work/rules.csv"
printf '%s\r\n' 'Количество рейсов,5' 'Мехико-Аккапулько,6,7.5,11.5,19,24.5' 'Аккапулько-Мехико,5.5,9,15,18.5,24' \
  'Закреплённые пары,am1-ma3' 'Запрещённые пары,am2-ma2,am4-ma1' > "$rules"
open_window 96 '^Расписание — rules.csv$' "$(windows_path "$rules")"
said=$(status_bar 'Расписание — rules.csv')
[[ "$said" == *"правила планировщика (1 закреплённая пара, 2 запрещённые пары)"* ]] ||
  fail "the status bar says «$said», not that the file holds 1 pinned and 2 forbidden pairs"
key ctrl+s
sleep 1
grep -q '^Закреплённые пары,am1-ma3' "$rules" && grep -q '^Запрещённые пары,am2-ma2,am4-ma1' "$rules" ||
  fail "Save dropped the file's rules: $(cat "$rules")"
key alt+f r
sleep 0.5
key ctrl+s
sleep 1
! grep -q 'пары' "$rules" || fail "after Reset the saved file still holds rules: $(cat "$rules")"
key ctrl+z ctrl+s
sleep 1
grep -q '^Закреплённые пары,am1-ma3' "$rules" && grep -q '^Запрещённые пары,am2-ma2,am4-ma1' "$rules" ||
  fail "undo of Reset did not bring the rules back: $(cat "$rules")"
echo "The file's rules survive Save, go with Reset and come back with its undo"

# Save As onto a read-only file, answered Yes at "replace": refused, the file as it was.
read_only="$work/read-only.csv"
echo keep > "$read_only"
chmod a-w "$read_only" # Wine's read-only attribute
key ctrl+shift+s
timeout 30 xdotool search --sync --name '^Сохранить расписание$' >/dev/null 2>&1 || fail "no save dialog"
sleep 0.5
key ctrl+a
xdotool type --delay 20 "$(windows_path "$read_only")" 2>/dev/null
key Return
sleep 1
key alt+y # replace it
sleep 1
said=$(box_text 'Расписание')
[[ "$said" == *"только для чтения"* ]] || fail "Save As onto a read-only file told «$said»"
[ "$(cat "$read_only")" = keep ] || fail "Save As replaced the read-only file: $(cat "$read_only")"
[ "$(stat -c %a "$read_only")" = 444 ] || fail "the file lost its read-only attribute: $(stat -c %a "$read_only")"
echo "Save As refuses a read-only file: «$said»"
key Return

# Focus after a dialog: the third cell, Ctrl+O, Escape, then 9 goes into that cell; so with Ctrl+S.
open_window 96 '^Расписание$'
key Right Right
key ctrl+o
timeout 30 xdotool search --sync --name '^Открыть расписание$' >/dev/null 2>&1 || fail "no open dialog"
sleep 0.5
key Escape
sleep 1
key 9 Return
[ "$(focused 'Расписание*')" = 1002 ] && [ "$(cell 'Расписание*' 2)" = 9 ] ||
  fail "after the open dialog the focus is on control $(focused 'Расписание*'), the third cell holds «$(cell 'Расписание*' 2)»"
key ctrl+s
timeout 30 xdotool search --sync --name '^Сохранить расписание$' >/dev/null 2>&1 || fail "no save dialog"
sleep 0.5
key Escape
sleep 1
key 8 Return
[ "$(cell 'Расписание*' 2)" = 8 ] || fail "after the save dialog 8 did not go into the third cell"
echo "The focus comes back to its cell after the open and save dialogs"

# A click on the focused cell selects its text, so typing replaces it.
key Left Left
click 'Расписание*' 1000
key 0 Return
[ "$(cell 'Расписание*' 0)" = 0 ] || fail "a click on the focused cell and 0 typed gave «$(cell 'Расписание*' 0)»"
echo "A click on the focused cell selects its text"

# A cell emptied with Delete is the blank cell.
key Delete Return
click 'Расписание*' "$start_id"
timeout 30 xdotool search --sync --name '^ Недоступная операция$' >/dev/null 2>&1 || fail "no refusal for an emptied cell"
sleep 0.5
said=$(box_text ' Недоступная операция')
[[ "$said" == *"рейс 1: ячейка пуста"* ]] || fail "an emptied cell is refused with «$said»"
key Return
echo "An emptied cell is refused as blank"

# Maximised, the matrix and the pairs take the room, the status bar spans it.
key alt+space x
sleep 2
IFS=, read -r left _ right _ <<<"$(field 'Расписание*' 0 3)"
width=$((right - left))
[ "$width" -gt 1200 ] || fail "the window did not maximise: its client area is $width pixels wide"
lists=$(peek 'Расписание*' | awk -F'\t' '$1 == "SysListView32"' | cut -f 3)
IFS=, read -r _ _ matrix_right matrix_bottom <<<"$(echo "$lists" | head -n 1)"
IFS=, read -r _ _ pairs_right _ <<<"$(echo "$lists" | tail -n 1)"
IFS=, read -r _ bar_top bar_right _ <<<"$(peek 'Расписание*' | awk -F'\t' '$1 == "msctls_statusbar32"' | cut -f 3)"
[ "$matrix_right" -gt 900 ] && [ "$pairs_right" -gt $((width - 250)) ] && [ "$matrix_bottom" -gt $((bar_top - 40)) ] ||
  fail "maximised, the matrix ends at $matrix_right,$matrix_bottom and the pairs at $pairs_right (client $width wide)"
[ "$bar_right" -eq "$width" ] || fail "the status bar ends at $bar_right of $width"
echo "Maximised, the results take the room and the status bar spans the window"

# A megabyte of "7" pasted into a cell: the window answers within 10 s, the cell holds 64 code
# points and the status bar says so.
open_window 96 '^Расписание$'
head -c 1048576 /dev/zero | tr '\0' 7 | put_on_clipboard
key ctrl+v
timeout 10 xdotool search --sync --name '^Расписание\*$' >/dev/null 2>&1 ||
  fail "the window did not take a pasted megabyte within 10 s"
cut_cell="$(printf '7%.0s' $(seq 63))…"
[ "$(cell 'Расписание*' 0)" = "$cut_cell" ] || fail "a pasted megabyte left «$(cell 'Расписание*' 0 | head -c 80)» in the cell"
said=$(status_bar 'Расписание*')
[ "$said" = "Вставлено не всё: обрезано до 64 знаков: 1 значение" ] || fail "after a pasted megabyte the status bar says «$said»"
echo "A megabyte pasted into a cell is cut to 64 code points and said: «$said»"

# A timetable whose refusal has the longest reason: the message box holds it whole.
long="$work/long.csv"
printf '%s\r\n' 'Количество рейсов,2' 'Мехико-Аккапулько,100,100' 'Аккапулько-Мехико,0,0' > "$long"
for dpi in 96 144; do
  open_window "$dpi" '^Расписание — long.csv$' "$(windows_path "$long")"
  click 'Расписание — long.csv' "$start_id"
  timeout 30 xdotool search --sync --name '^ Недоступная операция$' >/dev/null 2>&1 || fail "no refusal at $dpi DPI"
  sleep 0.5
  said=$(box_text ' Недоступная операция')
  [[ "$said" == *"рейс a: экипаж этого рейса не может начать смену: ни один рейс Мехико-Аккапулько не вылетает через 240–1440 мин после его прибытия"* ]] ||
    fail "at $dpi DPI the refusal's message box says «$said»"
done
echo "At 100 % and 150 % the refusal's whole reason is in its message box"

# A file with a 100 KB cell opens at once with the cell cut, and says so.
printf 'Количество рейсов,5\r\nМехико-Аккапулько,%s\r\nАккапулько-Мехико,5.5\r\n' "$(head -c 102400 /dev/zero | tr '\0' 7)" > "$long"
open_window 96 '^Расписание — long.csv$' "$(windows_path "$long")"
[ "$(cell 'Расписание — long.csv' 0)" = "$cut_cell" ] || fail "a 100 KB cell opened as «$(cell 'Расписание — long.csv' 0 | head -c 80)»"
said=$(status_bar 'Расписание — long.csv')
[ "$said" = "Длинные ячейки обрезаны до 64 знаков: 1 ячейка" ] || fail "after opening a 100 KB cell the status bar says «$said»"
echo "A file's 100 KB cell opens cut to 64 code points: «$said»"

main_window() { peek 'Расписание'; }
# At 150 % a 1920×1080 screen is too narrow for the results and the planner at the width it would
# like: the planner narrows beside them, and each of its pages' buttons is whole above the status bar.
desktop_size=1920x1080 open_window 144 '^Расписание$'
open_planner main_window
IFS=, read -r left _ right _ <<<"$(field 'Расписание' 0 3)"
IFS=, read -r _ tabs_top _ _ <<<"$(peek 'Расписание' | awk -F'\t' '$1 == "SysTabControl32"' | cut -f 3)"
[ "$tabs_top" -lt 100 ] || fail "the planner opened below the results (its tabs at $tabs_top) in a window $((right - left)) wide"
buttons_whole() { # what was done to the window
  local buttons=0 l t r b left top right bottom bar_top
  IFS=, read -r left top right bottom <<<"$(field 'Расписание' 0 3)"
  IFS=, read -r _ bar_top _ _ <<<"$(peek 'Расписание' | awk -F'\t' '$1 == "msctls_statusbar32"' | cut -f 3)"
  while IFS=$'\t' read -r _ _ place _ text; do
    IFS=, read -r l t r b <<<"$place"
    [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ "$r" -le $((right - left)) ] && [ "$b" -le "$bar_top" ] ||
      fail "$1, the planner's button «$text» at $place is cut: the window is $((right - left)) wide, its status bar at $bar_top"
    buttons=$((buttons + 1))
  done < <(peek 'Расписание' | awk -F'\t' '$1 == "Button" && $5 ~ /Improve|Apply|правила/')
  [ "$buttons" -eq 3 ] || fail "$1, found $buttons of the planner's three buttons"
}
buttons_whole "opened"
# Sized by the keyboard from its left edge as narrow as it goes, the planner keeps its smallest width.
key alt+space s Left
key $(printf 'Right %.0s' $(seq 150))
key Return
sleep 1
IFS=, read -r narrowed_left _ narrowed_right _ <<<"$(field 'Расписание' 0 3)"
[ $((narrowed_right - narrowed_left)) -lt $((right - left)) ] || fail "the window was not sized narrower by the keyboard"
IFS=, read -r pane_left _ pane_right _ <<<"$(peek 'Расписание' | awk -F'\t' '$1 == "MexicoPlannerPane"' | sed -n 1p | cut -f 3)"
[ $((pane_right - pane_left)) -ge 720 ] ||
  fail "sized to $((narrowed_right - narrowed_left)) pixels, the window left the planner $((pane_right - pane_left)), under its smallest 720"
buttons_whole "at its narrowest"
echo "At 150 % on a 1920×1080 screen the planner stands beside the results, its buttons whole, the window sized narrow too"

# On a 1024×768 screen the planner goes below the results, lower than its pages: it scrolls, and
# the control Tab reaches on either page is brought into view.
desktop_size=1024x768 open_window 96 '^Расписание$'
open_planner main_window
IFS=, read -r _ pane_top _ pane_bottom <<<"$(peek 'Расписание' | awk -F'\t' '$1 == "MexicoPlannerPane"' | sed -n 1p | cut -f 3)"
[ "$pane_top" -gt 300 ] || fail "on a 1024×768 screen the planner is not below the results: its top at $pane_top"
in_view() { # pattern of the focused control's window_peek line
  local line
  for _ in $(seq 40); do
    line=$(peek 'Расписание' | awk -F'\t' '$4 == 1')
    [[ "$line" =~ $1 ]] && break
    key Tab
  done
  [[ "$line" =~ $1 ]] || fail "Tab never reached «$1»"
  IFS=, read -r _ top _ bottom <<<"$(cut -f 3 <<<"$line")"
  [ "$top" -ge "$pane_top" ] && [ "$bottom" -le "$pane_bottom" ] ||
    fail "Tab reached «$1» at $top..$bottom, out of the planner's view $pane_top..$pane_bottom"
}
in_view Improve
key ctrl+Tab
in_view MexicoChartView
echo "On a 1024×768 screen the planner below the results scrolls to what Tab reaches: Improve, a curve"
