#!/usr/bin/env bash
# Takes the Windows window's screenshots for docs/ under Wine on Xvfb: after Start on the default
# timetable at 100 % and at 150 % (Wine's LogPixels 144), and after a refused run with its
# message box, then with the refused cell named in the status bar. Usage: screenshots.sh mexico.exe docs-folder (not run by CI)
set -euo pipefail
window_exe="$(realpath "$1")"
out="$(realpath "$2")"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEPREFIX="$work/prefix"
export -f 2>/dev/null || true

xvfb-run --auto-servernum --server-args="-screen 0 1400x1000x24" bash -c '
set -euo pipefail
window_exe="$0"; out="$1"
key() { xdotool key --delay 30 "$@" 2>/dev/null; }
wineboot --init >/dev/null 2>&1
shoot() { # dpi file [refused]
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
  wine explorer /desktop=shots,1300x950 "$window_exe" >/dev/null 2>&1 &
  local window
  window=$(timeout 120 xdotool search --sync --name "^Расписание$" 2>/dev/null | head -n 1)
  xdotool windowfocus "$(xdotool search --name "Wine desktop" 2>/dev/null | head -n 1)" 2>/dev/null
  sleep 2
  if [ "${3:-}" = refused ]; then
    key End BackSpace BackSpace BackSpace BackSpace x
  fi
  for _ in $(seq 30); do key Tab; done
  key Return
  sleep 2
  if [ "${3:-}" = refused ]; then
    import -window root -crop 760x505+252+90 "$out/$2"
    key Return # OK: the status bar names the cell, which has the focus
    sleep 1
    import -window "$window" "$out/${2%.png}-status.png"
  else
    import -window "$window" "$out/$2"
  fi
  wineserver -k
  sleep 1
}
shoot 96 win32-window.png
shoot 144 win32-window-150.png
shoot 96 win32-refused.png refused
' "$window_exe" "$out"
