#!/usr/bin/env bash
# Takes the Windows window's screenshots for docs/ under Wine on Xvfb: after Start on the default
# timetable at 100 % and at 150 % (Wine's LogPixels 144), after a refused run with its message
# box, then with the refused cell named in the status bar; maximised after Start at fifteen
# flights; the planner open after Start, on its shifts and on its variants, at 100 % and 150 %; and, at the smallest size at 100 %
# and 150 %, a refusal whose reason is the longest, whole in its message box. Usage: screenshots.sh mexico.exe docs-folder (not run by CI)
set -euo pipefail
window_exe="$(realpath "$1")"
out="$(realpath "$2")"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEPREFIX="$work/prefix"
# The timetable whose refusal has the longest reason: no Mexico City flight for Acapulco's a.
printf '%s\r\n' 'Количество рейсов,2' 'Мехико-Аккапулько,100,100' 'Аккапулько-Мехико,0,0' > "$work/longest.csv"

xvfb-run --auto-servernum --server-args="-screen 0 2300x1300x24" bash -c '
set -euo pipefail
window_exe="$0"; out="$1"; longest="Z:${2//\//\\}"
key() { xdotool key --delay 30 "$@" 2>/dev/null; }
wineboot --init >/dev/null 2>&1
shoot() { # dpi file [refused|maximised|longest|planner|variants]
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
  local window
  if [ "${3:-}" = longest ]; then
    wine explorer /desktop=shots,1300x950 "$window_exe" "$longest" >/dev/null 2>&1 &
    window=$(timeout 120 xdotool search --sync --name "^Расписание — longest.csv$" 2>/dev/null | head -n 1)
  elif [ "${3:-}" = planner ] || [ "${3:-}" = variants ]; then # room for the planner beside the results at 150 %
    wine explorer /desktop=shots,2200x1200 "$window_exe" >/dev/null 2>&1 &
    window=$(timeout 120 xdotool search --sync --name "^Расписание$" 2>/dev/null | head -n 1)
  else
    wine explorer /desktop=shots,1300x950 "$window_exe" >/dev/null 2>&1 &
    window=$(timeout 120 xdotool search --sync --name "^Расписание$" 2>/dev/null | head -n 1)
  fi
  xdotool windowfocus "$(xdotool search --name "Wine desktop" 2>/dev/null | head -n 1)" 2>/dev/null
  sleep 2
  case "${3:-}" in
  refused) key x ;;
  maximised)
    printf "%s\r\n%s\r\n" "5	6	7	8	9	10	11	12	13	14	15	16	17	18	19" \
      "6	7.5	8	9	10.5	11	12	13	14.5	15	16	17	18.5	19	20" | xclip -selection clipboard
    key ctrl+v Tab Tab Tab Tab 1 5 shift+Tab shift+Tab ;;
  esac
  key alt+s # Start
  sleep 2
  case "${3:-}" in
  refused)
    import -window root -crop 760x505+252+90 "$out/$2"
    key Return # OK: the status bar names the cell, which has the focus
    sleep 1
    import -window "$window" "$out/${2%.png}-status.png" ;;
  longest)
    import -window root -crop "$((720 * $1 / 96))x$((520 * $1 / 96))+250+88" "$out/$2" ;;
  planner)
    key F7 # the planner beside or below the results, its table and day curves worked out
    sleep 5
    import -window "$window" "$out/$2" ;;
  variants)
    key F7 # the planner, then its second tab: the variants of the timetable and the rules
    sleep 5
    key ctrl+Tab
    sleep 3
    import -window "$window" "$out/$2" ;;
  maximised)
    key alt+space x
    sleep 2
    import -window root -crop 1300x950+0+0 "$out/$2" ;;
  *) import -window "$window" "$out/$2" ;;
  esac
  wineserver -k
  sleep 1
}
shoot 96 win32-window.png
shoot 144 win32-window-150.png
shoot 96 win32-refused.png refused
shoot 96 win32-maximised.png maximised
shoot 96 win32-planner.png planner
shoot 144 win32-planner-150.png planner
shoot 96 win32-variants.png variants
shoot 144 win32-variants-150.png variants
shoot 96 win32-refused-reason.png longest
shoot 144 win32-refused-reason-150.png longest
' "$window_exe" "$out" "$work/longest.csv"
