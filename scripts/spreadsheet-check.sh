#!/usr/bin/env bash
# The round trip through a real spreadsheet: timetables saved by the program are converted by
# LibreOffice Calc (headless) to .xlsx and back to CSV in the three forms spreadsheets write —
# commas in UTF-8, semicolons with decimal commas (a German or Russian locale), and
# Windows-1251 — and each must give the same results as the file the program saved. Texts a
# spreadsheet would run as formulas (=1+1, =HYPERLINK(...), +3+4, @SUM(1;2)) must open as text:
# no cell of the converted sheet holds a formula.
# Installs libreoffice-calc-nogui and unzip when missing; needs the build of scripts/setup.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
EXTRA_PACKAGES="libreoffice-calc-nogui unzip" "$root/scripts/setup.sh" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" # LibreOffice keeps its profile there, not in the user's
convert() { # convert LOCALE FILTER OUTDIR [--infilter=...] FILE
  LC_ALL="$1" timeout 300 soffice --headless -env:UserInstallation="file://$work/profile" --convert-to "$2" --outdir "$3" "${@:4}" </dev/null >/dev/null 2>&1
}

timetables=(
  '5|6 7.5 11.5 19 24.5|5.5 9 15 18.5 24'
  '3|18.5 19 20.5|7.5 10.5 22'
  '4|0.25 6.75 13 23.5|1 8.25 14.5 22.75'
  '3|18.5 19 20.5 =1+1 +3+4 =HYPERLINK("http://x.example";"click")|7.5 10.5 22 @SUM(1;2) -x -5'
  '15|1 2.5 4 5.5 7 8.5 10 11.5 13 14.5 16 17.5 19 20.5 22|0.5 2 3.5 5 6.5 8 9.5 11 12.5 14 15.5 17 18.5 20 21.5'
)
csv='csv:Text - txt - csv (StarCalc)'
passed=0
failed=0
for i in "${!timetables[@]}"; do
  IFS='|' read -r count ma am <<<"${timetables[$i]}"
  name="timetable$i"
  "$build/tests/support/write_timetable" "$work/$name.csv" "$count" "$ma" "$am"
  "$build/cli/mexico-cli" --file "$work/$name.csv" --json >"$work/$name.expected"
  convert C.UTF-8 "xlsx:Calc MS Excel 2007 XML" "$work" --infilter="CSV:44,34,76,1" "$work/$name.csv"
  sheet="$(unzip -p "$work/$name.xlsx" xl/worksheets/sheet1.xml)"
  if [[ $sheet == *"<f>"* || $sheet == *"<f "* ]]; then
    failed=$((failed + 1))
    echo "FAIL $name: a cell opened as a formula"
  else
    passed=$((passed + 1))
  fi
  convert C.UTF-8 "$csv:44,34,76,1" "$work/comma" "$work/$name.xlsx"
  convert de_DE.UTF-8 "$csv:59,34,76,1" "$work/semicolon" "$work/$name.xlsx"
  convert C.UTF-8 "$csv:44,34,34,1" "$work/cp1251" "$work/$name.xlsx"
  for form in comma semicolon cp1251; do
    if "$build/cli/mexico-cli" --file "$work/$form/$name.csv" --json >"$work/$name.$form" 2>"$work/err" &&
      cmp -s "$work/$name.expected" "$work/$name.$form"; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "FAIL $name as $form: $(cat "$work/err")"
      head -c 300 "$work/$form/$name.csv" | od -c | head -5
    fi
  done
done
echo "spreadsheet round trip: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
