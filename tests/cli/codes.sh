#!/usr/bin/env bash
# Every error code a script can meet, through the real mexico-cli: single runs say
# "mexico-cli: CODE: text" on standard error, batch lines carry "code" in their error objects.
# Usage: codes.sh MEXICO_CLI DATA_DIR
set -uo pipefail
cli="$1"
data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
ok() { echo "ok   $1"; passed=$((passed + 1)); }
bad() { echo "FAIL $1"; failed=$((failed + 1)); }

# stderr CODE STATUS -- COMMAND...: the command exits with STATUS and names CODE on stderr.
stderr() {
  local code="$1" want="$2"
  shift 3
  "$@" >/dev/null 2>"$work/err"
  local got=$?
  if [ "$got" -eq "$want" ] && grep -q "^mexico-cli: $code: " "$work/err"; then ok "$code"; else bad "$code: exit $got, $(head -c 300 "$work/err")"; fi
}
# batch CODE LINE: a batch of that one line answers with an error object of that code.
batch() {
  local code="$1"
  printf '%s\n' "$2" >"$work/line.jsonl"
  "$cli" --jsonl "$work/line.jsonl" >"$work/out" 2>/dev/null
  if grep -q "\"code\":\"$code\"" "$work/out"; then ok "$code (batch)"; else bad "$code (batch): $(head -c 300 "$work/out")"; fi
}

batch not_json 'not json'
batch not_object '[1, 2]'
batch unknown_key '{"ma": [1, 2], "am": [3, 4], "AM": 1}'
batch bad_count '{"ma": [1, 2], "am": [3, 4], "count": 16}'
batch cell_blank '{"ma": [1, 2], "am": ["", 4]}'
batch cell_not_a_number '{"ma": [1, "x"], "am": [3, 4]}'
batch cell_beyond_limit '{"ma": [1, 2], "am": [3, 1e9]}'
batch no_first_rotation '{"ma": [6.5, 6.5], "am": [0, 5]}'
printf '"%s"\n' "$(head -c 1100000 /dev/zero | tr '\0' x)" >"$work/long.jsonl"
"$cli" --jsonl "$work/long.jsonl" >"$work/out" 2>/dev/null
grep -q '"code":"line_too_long"' "$work/out" && ok line_too_long || bad line_too_long
batch too_deep "{\"id\": $(head -c 100 /dev/zero | tr '\0' '[')$(head -c 100 /dev/zero | tr '\0' ']'), \"ma\": [1, 2], \"am\": [3, 4]}"
printf '{"ma":[1,2],"am":[3,4]}\0x\n' >"$work/nul.jsonl"
"$cli" --jsonl "$work/nul.jsonl" >"$work/out" 2>/dev/null
grep -q '"code":"nul_in_line"' "$work/out" && ok nul_in_line || bad nul_in_line

stderr cell_blank 1 -- "$cli" --ma "1 2" --am "3" --count 2
stderr cell_not_a_number 1 -- "$cli" --ma "1 x" --am "3 4"
stderr cell_beyond_limit 1 -- "$cli" --ma "1 2" --am "3 1e9"
stderr no_first_rotation 1 -- "$cli" --ma "6.5 6.5" --am "0 5"
stderr file_not_found 2 -- "$cli" --file "$work/missing.csv"
stderr is_a_folder 2 -- "$cli" --file "$work"
stderr not_a_regular_file 2 -- "$cli" --file /dev/null
: >"$work/empty.csv"
stderr file_empty 2 -- "$cli" --file "$work/empty.csv"
printf '\xCA\xEE\xEB\x98,5\n' >"$work/latin.csv"
stderr bad_encoding 2 -- "$cli" --file "$work/latin.csv"
printf 'shopping,milk\n' >"$work/notes.csv"
stderr not_a_timetable_file 2 -- "$cli" --file "$work/notes.csv"
stderr write_failed 2 -- sh -c '"$0" --json >/dev/full' "$cli"
stderr usage 2 -- "$cli" --bogus
if [ "$(id -u)" -ne 0 ]; then
  cp "$data/three-flights.csv" "$work/locked.csv" && chmod 000 "$work/locked.csv"
  stderr file_unreadable 2 -- "$cli" --file "$work/locked.csv"
else
  echo "skip file_unreadable: root reads every file"
fi
if [ "${SANITIZED:-0}" = 1 ]; then
  echo "skip out_of_memory under the sanitizers"
else
  { cat "$data/three-flights.csv"; head -c 1000000 /dev/zero | tr '\0' '\n'; } >"$work/padded.csv"
  low=2048 high=65536
  while [ $((high - low)) -gt 64 ]; do
    mid=$(((low + high) / 2))
    if sh -c 'ulimit -v "$2" && "$0" --file "$1" >/dev/null 2>&1' "$cli" "$data/three-flights.csv" "$mid"; then high=$mid; else low=$mid; fi
  done
  stderr out_of_memory 2 -- sh -c 'ulimit -v "$2" && "$0" --file "$1"' "$cli" "$work/padded.csv" $((high + 128))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
