#!/usr/bin/env bash
# The Windows window's rotation chart under Wine, by the keyboard, against mexico-cli.exe:
#  - after Start, View → Rotation chart (Alt+V, R) opens it;
#  - Ctrl+C on it copies its crews, each crew's base and wait those of --json's crews;
#  - Ctrl+S asks where to save under the proposed name, and the PNG written is as many pixels
#    wide and high as the chart;
#  - Escape closes it, and after an edit it opens again greyed, titled for an earlier timetable;
#  - after Start again, the second variant chosen on the planner's page Варианты is charted:
#    titled for it, its crews' waits add up to that variant's total.
# Usage (under xvfb-run): charts.sh mexico.exe mexico-cli.exe window_peek.exe
set -euo pipefail
window_exe="$1"
cli_exe="$2"
peek_exe="$3"
work=$(mktemp -d)
. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT

clipboard() { sleep 0.3; xclip -o -selection clipboard 2>/dev/null || true; }
peek() { wine "$peek_exe" charts "$@" 2>/dev/null | tr -d '\r' || true; }
waitFor() { # title [class]: its window_peek lines once it is there
  local seen=""
  for _ in $(seq 60); do
    seen=$(peek "$@")
    [ -n "$seen" ] && break
    sleep 0.5
  done
  [ -n "$seen" ] || { echo "no window «$1» appeared" >&2; exit 1; }
  printf '%s\n' "$seen"
}

open_on_desktop charts '^Расписание'
key alt+s
sleep 1
key alt+v r
chart=$(waitFor 'График смен')
view=$(printf '%s\n' "$chart" | grep '^MexicoChartView' | head -n 1)
[ -n "$view" ] || { echo "the chart's window holds no chart: $chart" >&2; exit 1; }
if [ "$(printf '%s' "$view" | cut -f4)" != 1 ]; then
  echo "the chart does not have the focus: $view" >&2
  exit 1
fi

# Its crews as copied against the command line's.
copied=""
for _ in $(seq 20); do
  key ctrl+c
  copied=$(clipboard | tr -d '\r')
  [ -n "$copied" ] && break
done
python3 - "$copied" "$(wine "$cli_exe" --json 2>/dev/null)" <<'PY'
import json, sys
lines = [line.split("\t") for line in sys.argv[1].strip().split("\n")]
cli = json.loads(sys.argv[2])
assert lines[0] == ["Экипаж из", "Первый рейс", "Обратный рейс", "Ожидание, мин"], lines[0]
shown = [("mexico" if line[0] == "Мехико" else "acapulco", int(line[3])) for line in lines[1:]]
wanted = [(crew["base"], crew["wait"]) for crew in cli["crews"]]
if shown != wanted:
    sys.exit(f"the chart copies {shown}, the command line's crews are {wanted}")
if sum(wait for _, wait in shown) != cli["bestTotal"]:
    sys.exit("the crews' waits do not add up to the total")
print(f"{len(shown)} crews as mexico-cli --json gives them")
PY

# Saved as PNG under the proposed name, at the chart's size.
key ctrl+s
dialog=$(waitFor 'Сохранить график' '#32770')
if ! printf '%s\n' "$dialog" | cut -f5 | grep -qx 'расписание-график.png'; then
  echo "Save as does not propose расписание-график.png: $dialog" >&2
  exit 1
fi
key ctrl+a
xdotool type --delay 5 "$(winepath -w "$work/chart.png" 2>/dev/null)" 2>/dev/null
key Return
for _ in $(seq 40); do
  [ -s "$work/chart.png" ] && break
  sleep 0.5
done
python3 - "$work/chart.png" "$(printf '%s' "$view" | cut -f3)" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as png:
    head = png.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "not a PNG"
width, height = struct.unpack(">II", head[16:24])
left, top, right, bottom = map(int, sys.argv[2].split(","))
if (width, height) != (right - left, bottom - top):
    sys.exit(f"the PNG is {width}x{height}, the chart {right - left}x{bottom - top}")
print(f"the chart saved as a {width}x{height} PNG")
PY

# Escape closes it and the keys are the main window's again: a timetable cell typed over (the
# focus on Start, one Shift+Tab away) leaves the results of an earlier timetable, and the chart,
# opened again, is greyed and so titled.
key Escape
sleep 1
key shift+Tab 9 Tab
sleep 1
key alt+v r
waitFor 'График смен — прежнее расписание' >/dev/null
echo "the chart of an earlier timetable says so"

# Start again, then the planner (F7), its page Варианты (Ctrl+Tab) and there the second variant:
# the chart follows it.
key Escape
sleep 1
key alt+s
sleep 1
key F7
sleep 2
key ctrl+Tab
variants=""
for _ in $(seq 40); do # the variants list as copied, once worked out
  key ctrl+c
  variants=$(clipboard | tr -d '\r')
  [ "$(printf '%s\n' "$variants" | grep -c .)" -ge 3 ] && break
  sleep 0.5
done
key Down Down
sleep 1
key alt+v r
waitFor 'График смен — вариант 2' >/dev/null
copied=""
for _ in $(seq 20); do
  key ctrl+c
  copied=$(clipboard | tr -d '\r')
  [[ "$copied" == "Экипаж из"* ]] && break
done
python3 - "$copied" "$variants" <<'PY'
import sys
waits = [int(line.split("\t")[3]) for line in sys.argv[1].strip().split("\n")[1:]]
second = sys.argv[2].strip().split("\n")[2].split("\t")
if sum(waits) != int(second[1]):
    sys.exit(f"the chart of variant 2 adds up to {sum(waits)}, the variant totals {second[1]}")
print(f"variant 2 charted: {len(waits)} crews, {sum(waits)} min")
PY
