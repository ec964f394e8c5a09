#!/usr/bin/env bash
# mexico-cli.exe under Wine as a Windows user meets it:
#  - file names outside the code page (Cyrillic, Greek, Japanese, with spaces) for -o, --file and
#    --jsonl, under a Latin and the Russian code page, and named right in its messages;
#  - Russian that reads right in a console, out of memory too; results in a file or a pipe byte
#    for byte what -o writes (no CR added), and a byte 0x1A in a batch on standard input read
#    like any other;
#  - the decimal separator of the user's Windows settings, unless --decimal-point says otherwise;
#  - Ctrl+C during a batch into -o leaves the old file and no temporary one;
#  - a name Windows would save under another name, and a file another program holds, refused
#    saying why, the old file kept.
# Usage: cli.sh mexico-cli.exe hold-file.exe tests/data say-without-memory.exe
set -euo pipefail
cli_exe=$(realpath "$1")
hold_exe=$(realpath "$2")
data=$(realpath "$3")
say_exe=$(realpath "$4")
export WINEDEBUG=-all
work=$(mktemp -d)
holder=
runner=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; [ -z "$runner" ] || kill "$runner" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$*" >&2; exit 1; }
cli() { wine "$cli_exe" "$@"; }
# Runs the program, keeping its exit status in $status and its standard error in $said.
run() { status=0; said=$(cli "$@" 2>&1 >/dev/null) || status=$?; }

# Names outside the code page, under a Latin (1252) and the Russian (1251) one.
for code_page in de_DE.UTF-8 ru_RU.UTF-8; do
  for folder in "Расписание" "Χρονοδιάγραμμα" "日本 語"; do
    mkdir -p "$folder"
    cp "$data/three-flights.csv" "$folder/рейсы 1.csv"
    cp "$data/timetables.jsonl" "$folder/пакет.jsonl"
    LC_ALL=$code_page cli --json -o "$folder/итог.json" || fail "-o «$folder/итог.json» under $code_page: exit $?"
    grep -q '"bestTotal":2010,' "$folder/итог.json" || fail "-o «$folder/итог.json» under $code_page wrote: $(cat "$folder/итог.json")"
    LC_ALL=$code_page cli --json --file "$folder/рейсы 1.csv" | grep -q '"bestTotal":1800,' ||
      fail "--file «$folder/рейсы 1.csv» under $code_page gave no results"
    answers=$(LC_ALL=$code_page cli --jsonl "$folder/пакет.jsonl" || true) # a line fails under a decimal comma
    [[ "$answers" == *'"bestTotal":1800,'* ]] || fail "--jsonl «$folder/пакет.jsonl» under $code_page answered: $answers"
    LC_ALL=$code_page run --file "$folder/нет.csv"
    [[ "$said" == *"«$folder/нет.csv»: файл не найден"* ]] || fail "a missing file under $code_page is told as: $said"
  done
done
echo "Cyrillic, Greek and Japanese names with spaces work for -o, --file and --jsonl under code pages 1252 and 1251"

# A console gets UTF-16: the Russian reads right whatever the console's code page.
console=$(LC_ALL=C.UTF-8 script -qec "wine '$cli_exe' --ma 'x 6' --am '5 7'; wine '$cli_exe'" /dev/null || true)
[[ "$console" == *"не число часов"* ]] || fail "the console shows the refusal as: ${console:0:200}"
[[ "$console" == *"Матрица ожидания"* ]] || fail "the console shows the results as: ${console:0:200}"
# Memory that runs out is said there too. Wine cannot start under a cap on the address space, so
# the cap is set just under what the program holds once it waits for its timetable on standard
# input; then the alternatives of fifteen flights need more. Set too early, Wine itself fails:
# another try then.
for _ in 1 2 3; do
  rm -f timetable-in && mkfifo timetable-in
  LC_ALL=C.UTF-8 script -qec "wine '$cli_exe' --file - --alternatives 1000 < timetable-in > /dev/null" /dev/null > console &
  runner=$!
  exec 8> timetable-in
  last='' steady=0
  for _ in $(seq 100); do # until its size has stayed the same for 1.5 s
    pid=$(pgrep -f -- "$cli_exe --file - --alternatives") || pid=
    size=$(awk '$1 == "VmSize:" { print $2 }' "/proc/$pid/status" 2>/dev/null) || size=
    if [ -n "$size" ] && [ "$size" = "$last" ]; then steady=$((steady + 1)); else steady=0; fi
    last=$size
    [ "$steady" -ge 3 ] && break
    sleep 0.5
  done
  [ -n "$size" ] && prlimit --pid "$pid" --as=$(((size - 16) * 1024))
  printf '%s\n' "Количество рейсов,15" "Мехико-Аккапулько,0.5,1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5,12.5,13.5,14.5" \
    "Аккапулько-Мехико,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15" >&8
  exec 8>&-
  wait "$runner" || true
  runner=
  grep -q out_of_memory console && break
done
grep -q "out_of_memory: недостаточно памяти" console || fail "the console shows memory that ran out as: $(head -c 200 console)"
# Both ways of saying it, with every allocation refused: both lines, and the stream still good.
console=$(LC_ALL=C.UTF-8 script -qec "wine '$say_exe'" /dev/null) || fail "with no memory left the console said: ${console:0:300}"
[ "$(grep -c "out_of_memory: недостаточно памяти" <<<"$console")" -eq 2 ] || fail "with no memory left the console said: ${console:0:300}"
echo "Russian reads right in a console, on standard output and standard error, memory that ran out included"

# To a file or a pipe, the bytes -o writes: no CR before LF, whatever the format.
for arguments in "--format csv" "--what-if --format csv" "" "--json" "--alternatives 3"; do
  # shellcheck disable=SC2086 # the arguments are words
  cli $arguments -o written
  # shellcheck disable=SC2086
  cli $arguments > redirected
  # shellcheck disable=SC2086
  cli $arguments | cat > piped
  cmp -s written redirected || fail "«$arguments» to a file differs from -o: $(cmp written redirected)"
  cmp -s written piped || fail "«$arguments» to a pipe differs from -o: $(cmp written piped)"
done
grep -q $'\r\r' redirected && fail "CR CR LF in the results"
echo "Results in a file or a pipe are what -o writes"

# A byte 0x1A (the old end of a text file) in a batch read from standard input.
{ head -n 1 "$data/timetables.jsonl"; printf '{"ma": [6, 7], "am": [5, 8], "id": "a\x1a"}\n'; sed -n 2p "$data/timetables.jsonl"; } > substitute.jsonl
cli --jsonl substitute.jsonl > from-file || true
cli --jsonl < substitute.jsonl > from-input || true
[ "$(wc -l < from-file)" -eq 3 ] || fail "a batch with 0x1A gave $(wc -l < from-file) answers, not 3"
cmp -s from-file from-input || fail "a batch with 0x1A read from standard input gave: $(cat from-input)"
echo "A byte 0x1A on standard input is read like any other"

# The decimal separator: the locale's, the user's own setting, or --decimal-point.
comma=(--json --ma "6 7,5 11,5 19 24,5" --am "5,5 9 15 18,5 24")
point=(--json --ma "6 7.5 11.5 19 24.5" --am "5.5 9 15 18.5 24")
international='HKCU\Control Panel\International'
# Wine rewrites the user's settings when the locale changes: each is set and put back under the
# locale of its row.
decimal_setting() { # locale value
  LC_ALL=$1 wine reg add "$international" /v sDecimal /t REG_SZ /d "$2" /f >/dev/null 2>&1
}
while IFS='|' read -r locale setting arguments expected; do
  if [ -n "$setting" ]; then
    before=$(LC_ALL=$locale wine reg query "$international" /v sDecimal | tr -d '\r' | awk '$1 == "sDecimal" { print $3 }')
    decimal_setting "$locale" "$setting"
  fi
  declare -n given="$arguments"
  status=0
  shown=$(LC_ALL=$locale cli "${given[@]}" 2>&1) || status=$?
  [ -z "$setting" ] || decimal_setting "$locale" "$before"
  case "$expected" in
    results) [[ "$shown" == *'"bestTotal":2010,'* ]] || fail "$arguments under $locale (sDecimal «$setting»): $shown" ;;
    refused) [ "$status" -eq 1 ] || fail "$arguments under $locale (sDecimal «$setting») not refused: $shown" ;;
  esac
  unset -n given
done <<'TABLE'
de_DE.UTF-8||comma|results
de_DE.UTF-8||point|refused
C.UTF-8||comma|refused
C.UTF-8|,|comma|results
TABLE
LC_ALL=de_DE.UTF-8 cli --decimal-point . "${point[@]}" | grep -q '"bestTotal":2010,' || fail "--decimal-point . under a comma locale"
echo "The decimal separator is the locale's, the user's own setting's, or --decimal-point's"

# Ctrl+C (Wine delivers it as SIGINT) in the middle of a long batch into -o.
awk -v line="$(sed -n 2p "$data/timetables.jsonl")" 'BEGIN { for (i = 0; i < 200000; ++i) print line }' > long.jsonl
echo old > interrupted.json
wine "$cli_exe" --jsonl long.jsonl --jobs 1 -o interrupted.json >/dev/null 2>&1 &
runner=$!
for _ in $(seq 300); do compgen -G 'interrupted.json.tmp-*' >/dev/null && break; sleep 0.1; done
compgen -G 'interrupted.json.tmp-*' >/dev/null || fail "no temporary file while the batch runs"
sleep 0.5
kill -INT "$runner"
wait "$runner" || true
runner=
[ "$(cat interrupted.json)" = old ] || fail "Ctrl+C changed the old file"
compgen -G 'interrupted.json.tmp-*' >/dev/null && fail "Ctrl+C left $(ls interrupted.json.tmp-*)"
echo "Ctrl+C leaves the old file and no temporary one"

# Names Windows would save under another name, and a file another program holds.
echo old > e.json
for name in "e.json." "e.json "; do
  run --json -o "$name"
  [ "$status" -eq 2 ] && [[ "$said" == *"точку или пробел в конце имени"* ]] || fail "-o «$name»: exit $status, $said"
  [ "$(cat e.json)" = old ] || fail "-o «$name» replaced e.json"
done
cp "$data/three-flights.csv" held.csv
echo old > held.json
while IFS='|' read -r file arguments; do
  mkfifo hold
  wine "$hold_exe" "$file" < hold > holding &
  holder=$!
  exec 7> hold
  for _ in $(seq 100); do [ -s holding ] && break; sleep 0.1; done
  # shellcheck disable=SC2086 # the arguments are words
  run $arguments
  exec 7>&-
  wait "$holder" || true
  holder=
  rm -f hold holding
  [ "$status" -eq 2 ] && [[ "$said" == *"«$file»"*"файл занят другой программой"* ]] || fail "«$arguments» on a held file: exit $status, $said"
done <<'TABLE'
held.json|--json -o held.json
held.csv|--file held.csv
TABLE
[ "$(cat held.json)" = old ] || fail "a held file was changed"
compgen -G 'held.json.tmp-*' >/dev/null && fail "a save onto a held file left $(ls held.json.tmp-*)"
echo "A name ending in a dot or a space, and a file another program holds, are refused saying why"
