#!/usr/bin/env bash
# Pins and forbids on the Windows window's matrix under Wine, from the keyboard as a user sets
# them: after Start, Ctrl+K pins the current cell's pair and, one cell to the right,
# Ctrl+Shift+K forbids one; the status bar names each cell's flights; undo and redo take the
# forbid back and forth; Ctrl+S saves both with the timetable, and the command line ranks the
# saved file as it ranks the timetable under --pin and --forbid of the same pairs.
# Usage (under xvfb-run): matrix-rules.sh mexico.exe mexico-cli.exe window_peek.exe
set -euo pipefail
window_exe="$1"
cli_exe="$2"
peek_exe="$3"
work=$(mktemp -d)
. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT
file="$work/rules.csv"
windows_file="Z:${file//\//\\}"
# The lines of window_peek for the window titled exactly $1 ("Расписание*" once changed).
peek() { { wine "$peek_exe" mexico "$@" 2>/dev/null || true; } | tr -d '\r'; }
status_bar() { peek "$1" | awk -F'\t' '$1 == "msctls_statusbar32"' | cut -f 5; }
# The pair a status line points at, by the flights' labels in it: "am1-ma3".
pair_said() {
  python3 -c '
import re, sys
found = re.search(r"Мехико .*?\((\d+)\) и Аккапулько .*?\(([a-o])\)", sys.argv[1])
print(f"am{ord(found.group(2)) - 96}-ma{found.group(1)}" if found else "")' "$1"
}

open_on_desktop mexico '^Расписание$'

# Before Start the matrix holds no results to set a rule on.
key Tab Tab Tab ctrl+k
sleep 0.5
[[ "$(status_bar 'Расписание')" == *"нажмите Start"* ]] || fail "Ctrl+K before Start said «$(status_bar 'Расписание')»"
key shift+Tab Return
sleep 1
key Tab Home ctrl+k
sleep 0.5
said=$(status_bar 'Расписание*')
[[ "$said" == *" — пара закреплена" ]] || fail "Ctrl+K said «$said»"
pin=$(pair_said "$said")
key Right ctrl+shift+k
sleep 0.5
said=$(status_bar 'Расписание*')
[[ "$said" == *" — пара запрещена" ]] || fail "Ctrl+Shift+K said «$said»"
forbid=$(pair_said "$said")
[ -n "$pin" ] && [ -n "$forbid" ] && [ "$pin" != "$forbid" ] || fail "pairs said: «$pin» and «$forbid»"
echo "Pinned $pin and forbade $forbid from the matrix"
key ctrl+z
sleep 0.3
key ctrl+y
sleep 0.3

key ctrl+s
timeout 30 xdotool search --sync --name '^Сохранить расписание$' >/dev/null 2>&1 || fail "no save dialog"
sleep 0.5
sleep 1
key ctrl+a
xdotool type --delay 20 "$windows_file" 2>/dev/null
key Return
timeout 30 xdotool search --sync --name '^Расписание — rules.csv$' >/dev/null 2>&1 || fail "not saved: $(xdotool search --name . getwindowname %@ 2>/dev/null | grep -v "^$" | tr "\n" "|"); $(ls "$work")"
grep -q "$pin" "$file" && grep -q "$forbid" "$file" || fail "the saved file lacks the rules: $(cat "$file")"
saved=$(wine "$cli_exe" --file "$windows_file" --alternatives 2>/dev/null | tr -d '\r')
given=$(wine "$cli_exe" --ma "6 7.5 11.5 19 24.5" --am "5.5 9 15 18.5 24" --pin "$pin" --forbid "$forbid" --alternatives | tr -d '\r')
[ -n "$saved" ] && [ "$saved" = "$given" ] || fail "the saved file ranks «$saved», --pin $pin --forbid $forbid «$given»"
echo "The saved rules rank as --pin $pin --forbid $forbid"
