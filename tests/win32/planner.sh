#!/usr/bin/env bash
# The Windows window's planner under Wine, by the keyboard, against mexico-cli.exe:
#  - on fresh timetables of 5, 11 and 15 flights, F7 opens it and Ctrl+C on its table copies the
#    what-if table, every cell of which is the difference that --what-if --json gives;
#  - Enter moves the current flight (the best move) as one step, and Ctrl+Z takes it back;
#  - Improve (Alt+I) says the totals --improve gives, and Apply (Alt+A) writes its timetable.
# Usage (under xvfb-run): planner.sh mexico.exe mexico-cli.exe window_peek.exe
set -euo pipefail
window_exe="$1"
cli_exe="$2"
peek_exe="$3"
work=$(mktemp -d)
. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT

clipboard() { sleep 0.3; xclip -o -selection clipboard 2>/dev/null || true; }
# The table as copied, once the planner has worked the timetable of `$1` flights out.
copied_table() {
  local rows=$(($1 * 2 + 1)) text=""
  for _ in $(seq 60); do
    key ctrl+c
    text=$(clipboard | tr -d '\r')
    if [ "$(printf '%s\n' "$text" | grep -c .)" -eq "$rows" ] && ! printf '%s' "$text" | grep -q '…'; then
      printf '%s\n' "$text"
      return
    fi
    sleep 0.5
  done
  echo "no what-if table of $1 flights was copied; last: «$text»" >&2
  exit 1
}
start_window() { # the window on timetable file $1 ("" for the default timetable), the planner open
  if [ -n "$1" ]; then
    open_on_desktop planner '^Расписание' "$(winepath -w "$1")"
  else
    open_on_desktop planner '^Расписание'
  fi
  key F7
}

# The what-if table as copied against --what-if --json: the rows in the command line's order,
# each shift's cell the difference between its total and the total now.
compare_what_if() { # copied table, command line's JSON
  python3 - "$1" "$2" <<'EOF'
import json, sys
lines = [line.split("\t") for line in sys.argv[1].strip().split("\n")]
cli = json.loads(sys.argv[2])
header = lines[0]
shifts = [int(s) for s in header[4:]]
assert shifts == cli["shifts"], (shifts, cli["shifts"])
assert len(lines) - 1 == len(cli["flights"]), "rows"
now = cli["plannerTotal"]
for line, flight in zip(lines[1:], cli["flights"]):
    for shift, cell, total in zip(shifts, line[4:], flight["totals"]):
        expected = "" if total is None else str(total - now) if total <= now else "+" + str(total - now)
        if cell != expected:
            sys.exit(f"{line[0]} ({flight['flight']}) at {shift}: the window shows «{cell}», the command line {total} against {now}")
print(f"{len(lines) - 1} flights x {len(shifts)} shifts as mexico-cli --what-if gives them")
EOF
}

. "$(dirname "$0")/fresh-timetables.sh"

for case in "5::" "11:$work/eleven.csv:--ma '$ma11' --am '$am11'" "15:$work/fifteen.csv:--ma '$ma15' --am '$am15'"; do
  count=${case%%:*}
  rest=${case#*:}
  file=${rest%%:*}
  args=${rest#*:}
  start_window "$file"
  table=$(copied_table "$count")
  compare_what_if "$table" "$(eval wine "$cli_exe" --what-if --json $args 2>/dev/null)"
done

# On the fifteen flights still open: Enter makes the best move, the current cell at the start;
# Ctrl+Z takes it back.
before=$(copied_table 15)
key Return
sleep 1
moved=$(copied_table 15)
if [ "$(printf '%s\n' "$moved" | cut -f1)" = "$(printf '%s\n' "$before" | cut -f1)" ]; then
  echo "Enter on the table moved no flight" >&2
  exit 1
fi
key ctrl+z
sleep 1
if [ "$(copied_table 15)" != "$before" ]; then
  echo "Ctrl+Z did not take the move back" >&2
  exit 1
fi
echo "Enter moves a flight, Ctrl+Z takes it back"

# Improve on the default timetable, then Apply: the totals and the departures of --improve.
start_window ""
copied_table 5 >/dev/null
key alt+i
said=""
for _ in $(seq 60); do
  said=$(wine "$peek_exe" planner 'Расписание' 2>/dev/null | cut -f5 | grep '^До: ' || true)
  [ -n "$said" ] && break
  sleep 0.5
done
improved=$(wine "$cli_exe" --improve --json 2>/dev/null)
python3 - "$said" "$improved" <<'EOF'
import json, sys
said, cli = sys.argv[1], json.loads(sys.argv[2])
expected = f"До: {cli['before']} мин, после: {cli['after']} мин"
if not said.startswith(expected):
    sys.exit(f"Improve says «{said}», the command line «{expected}»")
EOF
key alt+a
sleep 1
key F7 F7 # closed and opened again: the focus back on the table
# The table is worked out again in the background after Apply: under load the copy may still be
# the timetable before it for a while, so it is read until it shows the new one or 30 s pass.
for attempt in $(seq 30); do
  applied=$(copied_table 5)
  apply_check=$(python3 - "$applied" "$improved" 2>&1 <<'EOF'
import json, sys
lines = [line.split("\t") for line in sys.argv[1].strip().split("\n")][1:]
cli = json.loads(sys.argv[2])
def minutes(label):  # "Мехико 5:30 (1)" → 330
    clock = label.split(" ")[1]
    hours, mins = clock.split(":")
    return int(hours) * 60 + int(mins)
shown = sorted(minutes(line[0]) for line in lines if line[0].startswith("Мехико")), \
        sorted(minutes(line[0]) for line in lines if line[0].startswith("Аккапулько"))
wanted = tuple(sorted(round(float(h) * 60) % 1440 for h in cli[key]) for key in ("maHours", "amHours"))
wanted = tuple(sorted(m for m in w) for w in wanted)
if shown != wanted:
    sys.exit(f"Apply wrote {shown}, the command line's improved timetable is {wanted}")
EOF
  ) && break
  [ "$attempt" -lt 30 ] || { echo "$apply_check" >&2; exit 1; }
  sleep 1
done
echo "Improve and Apply give the totals and the timetable of mexico-cli --improve"
