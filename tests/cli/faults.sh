#!/usr/bin/env bash
# The real mexico-cli where its input or output fails: lost output is an error (exit 2, a message),
# a named pipe is refused at once, blank lines cost no memory, and running out of memory is
# reported, never an abort. Usage: faults.sh MEXICO_CLI DATA_DIR
set -uo pipefail
cli="$1"
data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

# check NAME EXPECTED_STATUS STDERR_PATTERN -- COMMAND...
check() {
  local name="$1" want="$2" pattern="$3"
  shift 4
  "$@" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ] || { [ -n "$pattern" ] && ! grep -q -- "$pattern" "$work/err"; }; then
    echo "FAIL $name: exit $got (wanted $want), stderr: $(head -c 300 "$work/err")"
    failures=$((failures + 1))
  else
    echo "ok   $name"
    passed=$((passed + 1))
  fi
}

valid='{"ma":[18.5,19,20.5],"am":[7.5,10.5,22]}'
check "single run onto a full disk" 2 "на диске нет места" -- sh -c '"$0" --json >/dev/full' "$cli"
check "single run onto a closed output" 2 "закрыт" -- sh -c '"$0" --json >&-' "$cli"
check "batch onto a full disk" 2 "на диске нет места" -- sh -c 'echo "$1" | "$0" --jsonl >/dev/full' "$cli" "$valid"
check "batch onto a closed output" 2 "закрыт" -- sh -c 'echo "$1" | "$0" --jsonl >&-' "$cli" "$valid"

mkfifo "$work/pipe.csv"
check "a named pipe is refused at once" 2 "не обычный файл" -- timeout 10 "$cli" --file "$work/pipe.csv"
check "a folder is refused" 2 "папка" -- "$cli" --file "$work"

# Three valid lines and a million line breaks, carriage returns or commas: read in flat memory,
# even under a 50 MB address-space limit. (A sanitizer build reserves terabytes of address
# space, so the limits are tried only on a plain build.)
if [ "${SANITIZED:-0}" = 1 ]; then
  echo "skip the memory limits under the sanitizers"
else
  for filler in '\n' '\r' ','; do
    { cat "$data/three-flights.csv"; head -c 1000000 /dev/zero | tr '\0' "$filler"; } >"$work/padded.csv"
    check "a million '$filler' under a memory limit" 0 "" -- sh -c 'ulimit -v 51200 && "$0" --file "$1" --format csv >/dev/null' "$cli" "$work/padded.csv"
  done
  # The least address space in which the three-line file runs, to within 64 KiB...
  low=2048 high=65536
  while [ $((high - low)) -gt 64 ]; do
    mid=$(((low + high) / 2))
    if sh -c 'ulimit -v "$2" && "$0" --file "$1" >/dev/null 2>&1' "$cli" "$data/three-flights.csv" "$mid"; then high=$mid; else low=$mid; fi
  done
  # ...where a 1 MiB file no longer fits: said, with exit status 2, not an abort.
  check "out of memory is reported" 2 "недостаточно памяти" -- sh -c 'ulimit -v "$2" && "$0" --file "$1" >/dev/null' "$cli" "$work/padded.csv" $((high + 128))
fi

# A NUL byte makes its line an error, however valid the part before it.
printf '%s\0garbage\n' "$valid" >"$work/nul.jsonl"
"$cli" --jsonl "$work/nul.jsonl" >"$work/out" 2>/dev/null
status=$?
if [ "$status" -ne 1 ] || ! grep -q '"error":"line holds a NUL byte"' "$work/out"; then
  echo "FAIL a NUL byte in a line: exit $status, $(cat "$work/out")"
  failures=$((failures + 1))
else
  echo "ok   a NUL byte in a line"
  passed=$((passed + 1))
fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
