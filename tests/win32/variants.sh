#!/usr/bin/env bash
# The planner's page Варианты in the Windows window under Wine, by the keyboard, against
# mexico-cli.exe: on fresh timetables of 5, 11 and 15 flights, F7 and the tab Варианты by the
# keys of Windows' tabbed dialogs, then Ctrl+C on the variants list copies the ten best pairings,
# whose totals and pairs are those of --alternatives; after a move on Сдвиги the page says the
# moved timetable's least total. Then a pin and a forbid set on the matrix
# change the variants as --pin and --forbid do, and the prices shown on the matrix are --pair-prices.
# Last, Tab within the page reaches its two curves, whose values Ctrl+C copies as
# --crews-per-base and --rest-sweep give them, and where Escape brings back Start's results.
# Usage (under xvfb-run): variants.sh mexico.exe mexico-cli.exe window_peek.exe
set -euo pipefail
window_exe="$1"
cli_exe="$2"
peek_exe="$3"
work=$(mktemp -d)
. "$(dirname "$0")/wine-desktop.sh"
trap 'stop_window; rm -rf "$work"' EXIT
clipboard() { sleep 0.3; xclip -o -selection clipboard 2>/dev/null || true; }
peek() { { wine "$peek_exe" variants "$@" 2>/dev/null || true; } | tr -d '\r'; }
# The variants list as copied once it holds $1 variants (a header and a line each).
copied_variants() {
  local text=""
  for _ in $(seq 60); do
    key ctrl+c
    text=$(clipboard | tr -d '\r')
    if [ "$(printf '%s\n' "$text" | grep -c .)" -eq $(($1 + 1)) ]; then
      printf '%s\n' "$text"
      return
    fi
    sleep 0.5
  done
  fail "no list of $1 variants was copied; last: «$text»"
}
start_window() { # the window on timetable file $1 ("" for the default timetable), the planner open
  if [ -n "$1" ]; then
    open_on_desktop variants '^Расписание' "$(winepath -w "$1")"
  else
    open_on_desktop variants '^Расписание'
  fi
  title=Расписание
  [ -z "$1" ] || title="Расписание — $(basename "$1")"
  key F7
  sleep 1
}
# The class of the window's control with the focus.
# awk reads the whole of peek's output: stopping early would leave peek writing into a closed pipe,
# which fails the script.
focused() { peek "$title" | awk -F'\t' '$4 == 1 && !class { class = $1 } END { print class }'; }
# The copied list against --alternatives' JSON: each variant's total and pairs.
compare() { # copied list, command line's JSON, what was asked
  python3 - "$1" "$2" "$3" <<'PY'
import json, sys
lines = [line.split("\t") for line in sys.argv[1].strip().split("\n")][1:]
cli = json.loads(sys.argv[2])["pairings"]
assert len(lines) == len(cli), f"{sys.argv[3]}: {len(lines)} variants listed, {len(cli)} given"
for number, (line, given) in enumerate(zip(lines, cli), 1):
    if int(line[1]) != given["totalMinutes"] or line[3].split() != given["pairs"]:
        sys.exit(f"{sys.argv[3]}: variant {number} is {line[1]} {line[3]}, the command line's {given['totalMinutes']} {given['pairs']}")
print(f"{sys.argv[3]}: {len(lines)} variants as mexico-cli --alternatives gives them")
PY
}
. "$(dirname "$0")/fresh-timetables.sh"

for case in "5::6 7.5 11.5 19 24.5:5.5 9 15 18.5 24" "11:$work/eleven.csv:$ma11:$am11" "15:$work/fifteen.csv:$ma15:$am15"; do
  IFS=: read -r count file ma am <<<"$case"
  start_window "$file"
  if [ "$count" = 5 ]; then
    # Shift+Tab from the what-if table reaches the tabs, Ctrl+PageDown turns to Варианты, Tab
    # goes on into its list.
    key shift+Tab
    [ "$(focused)" = SysTabControl32 ] || fail "Shift+Tab from the what-if table went to «$(focused)»"
    key ctrl+Next Tab
  else
    key ctrl+Tab # from the what-if table to Варианты, its list
  fi
  given=$(wine "$cli_exe" --ma "$ma" --am "$am" --alternatives 2>/dev/null | tr -d '\r')
  compare "$(copied_variants 10)" "$given" "$count flights"
done
# Ctrl+Shift+Tab turns back to Сдвиги, onto its table; Ctrl+PageUp round to Варианты again.
key ctrl+shift+Tab
[ "$(focused)" = SysListView32 ] || fail "Ctrl+Shift+Tab from the variants went to «$(focused)»"
key ctrl+Prior
compare "$(copied_variants 10)" "$given" "Ctrl+PageUp round to Варианты"
# A move made on Сдвиги (Enter) while Варианты is hidden: shown again, the page says the moved
# timetable's least total, the first of its variants.
key ctrl+shift+Tab Return
sleep 1
key ctrl+Tab
first=$(copied_variants 10 | sed -n 2p | cut -f 2)
title="$title*"
said=$(peek "$title" | awk -F'\t' '$5 ~ /^Наименьшее ожидание/ && !said { said = $5 } END { print said }')
[[ "$said" == "Наименьшее ожидание: $first мин"* ]] || fail "after a move the page says «$said», its first variant totals $first"
echo "After a move on Сдвиги the page Варианты says its least total, $first"

# On the default timetable after Start: a pair pinned on the matrix (Ctrl+K), then another
# forbidden (Ctrl+Shift+K), each changes the variants as --pin and --forbid do; the pairs'
# prices shown on the matrix (the page's check box) are those of --pair-prices.
status_bar() { peek "$title" | awk -F'\t' '$1 == "msctls_statusbar32"' | cut -f 5; }
pair_said() { # the pair a status line names by its flights' labels: "am1-ma3"
  python3 -c '
import re, sys
found = re.search(r"Мехико .*?\((\d+)\) и Аккапулько .*?\(([a-o])\)", sys.argv[1])
print(f"am{ord(found.group(2)) - 96}-ma{found.group(1)}" if found else "")' "$1"
}
# Tab until the focus is on the control whose window_peek line matches the pattern $1.
tab_to() {
  for _ in $(seq 25); do
    [[ "$(peek "$title" | awk -F'\t' '$4 == 1')" =~ $1 ]] && return
    key Tab
    sleep 0.2
  done
  fail "Tab never reached «$1»"
}
matrix() { peek "$title" | awk -F'\t' '$1 == "SysListView32" && !line { line = $1 "\t" $2 "\t" $3 } END { print line }'; }
default=(--ma "6 7.5 11.5 19 24.5" --am "5.5 9 15 18.5 24")
start_window ""
tab_to "^Button	103"
key Return
sleep 1
tab_to "^$(matrix)"
key Home ctrl+k
sleep 0.5
title="Расписание*" # changed by the pin
pin=$(pair_said "$(status_bar)")
tab_to ^SysTabControl32 # on from the matrix to the planner's tabs, Варианты, its list
key ctrl+Tab Tab
given=$(wine "$cli_exe" "${default[@]}" --pin "$pin" --alternatives 2>/dev/null | tr -d '\r')
compare "$(copied_variants 10)" "$given" "--pin $pin"
tab_to "^$(matrix)"
key Down Right ctrl+shift+k # a pair of neither flight of the pin
sleep 0.5
forbid=$(pair_said "$(status_bar)")
tab_to ^SysTabControl32
key Tab
given=$(wine "$cli_exe" "${default[@]}" --pin "$pin" --forbid "$forbid" --alternatives 2>/dev/null | tr -d '\r')
compare "$(copied_variants 10)" "$given" "--pin $pin --forbid $forbid"
tab_to "Цена пар"
key space
tab_to "^$(matrix)"
key ctrl+c
# A row of the matrix is a Mexico City flight by its letter, a column an Acapulco flight by its
# number, as the status bar names a cell's pair.
python3 - "$(clipboard | tr -d '\r')" "$(wine "$cli_exe" "${default[@]}" --pin "$pin" --forbid "$forbid" --pair-prices | tr -d '\r')" <<'PY'
import json, sys
lines = [line.split("\t") for line in sys.argv[1].split("\n")]
prices = json.loads(sys.argv[2])["prices"]
numbers = [int(n) for n in lines[0][1:] if n]
rows = [line for line in lines[1:] if line[0]]
assert len(numbers) == len(rows) == len(prices), f"a matrix of {len(rows)} x {len(numbers)} copied"
for line in rows:
    mexico = ord(line[0]) - ord("a")
    for number, cell in zip(numbers, line[1:]):
        given = prices[number - 1][mexico]
        if (None if cell == "—" else int(cell)) != given:
            sys.exit(f"the price at {line[0]}, {number} is «{cell}» on the matrix, {given} by --pair-prices")
print(f"{len(rows) * len(numbers)} prices on the matrix as --pair-prices gives them")
PY

# On the default timetable: Tab from the variants list reaches the chart of crews per base, then
# that of the minimum layover; each copies its values (Ctrl+C) as the command line gives them, and
# Escape there brings back Start's results in place of a variant shown.
copied_curve() { # the focused chart's values as copied once they are worked out
  local text=""
  for _ in $(seq 60); do
    key ctrl+c
    text=$(clipboard | tr -d '\r')
    if [ "$(printf '%s\n' "$text" | grep -c .)" -gt 1 ]; then
      printf '%s\n' "$text"
      return
    fi
    sleep 0.5
  done
  fail "no curve's values were copied; last: «$text»"
}
# Before that, Start, and the list's first variant shown on the matrix.
start_window ""
tab_to "^Button	103"
key Return
sleep 1
tab_to ^SysTabControl32
key ctrl+Tab Tab Down
sleep 0.5
[[ "$(status_bar)" == "вариант 1 "* ]] || fail "with the first variant chosen the status bar says «$(status_bar)»"
tab_to ^MexicoChartView
crews=$(copied_curve)
key Tab
sleep 0.2
[ "$(focused)" = MexicoChartView ] || fail "Tab from the chart of crews per base went to «$(focused)»"
rest=$(copied_curve)
python3 - "$crews" "$rest" "$(wine "$cli_exe" --crews-per-base --json 2>/dev/null | tr -d '\r')" \
  "$(wine "$cli_exe" --rest-sweep --json 2>/dev/null | tr -d '\r')" <<'PY'
import json, sys
def rows(copied):
    return [line.split("\t") for line in copied.split("\n")[1:] if line]
def total(cell):
    return int(cell) if cell else None
crews = [(int(k), total(t)) for k, t in rows(sys.argv[1])]
wanted = list(enumerate(json.loads(sys.argv[3])["totals"]))
assert crews == wanted, f"crews per base copied as {crews}, --crews-per-base gives {wanted}"
rest = rows(sys.argv[2])
steps = [(int(start), total(t)) for start, _, t in rest]
wanted = [(point["minLayover"], point["plannerTotal"]) for point in json.loads(sys.argv[4])["points"]]
assert steps == wanted, f"the minimum layover's steps copied as {steps}, --rest-sweep gives {wanted}"
for (_, end, _), (start, _, _) in zip(rest, rest[1:]):
    assert int(end) + 1 == int(start), f"a step ends at {end}, the next starts at {start}"
print(f"{len(crews)} bars and {len(steps)} steps as --crews-per-base and --rest-sweep give them")
PY
# Escape on a curve, as on the matrix, brings back Start's results in place of the variant.
key Escape
sleep 0.5
[ -z "$(status_bar)" ] || fail "Escape on a curve left «$(status_bar)» in the status bar"
echo "Escape on a curve brings back Start's results"
