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

# result NAME CONDITION...: a check of what a run left behind.
result() {
  local name="$1"
  shift
  if "$@"; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    failures=$((failures + 1))
  fi
}

valid='{"ma":[18.5,19,20.5],"am":[7.5,10.5,22]}'
check "single run onto a full disk" 2 "на диске нет места" -- sh -c '"$0" --json >/dev/full' "$cli"
check "single run onto a closed output" 2 "закрыт" -- sh -c '"$0" --json >&-' "$cli"
check "batch onto a full disk" 2 "на диске нет места" -- sh -c 'echo "$1" | "$0" --jsonl >/dev/full' "$cli" "$valid"
check "batch onto a closed output" 2 "закрыт" -- sh -c 'echo "$1" | "$0" --jsonl >&-' "$cli" "$valid"

# An input that cannot be read stops at once (a read error is no overlong line to skip and retry).
check "batch from a closed standard input" 2 "file_unreadable: .*«стандартный ввод», строка 1: поток закрыт" -- \
  timeout 10 sh -c '"$0" --jsonl -o "$1" <&-' "$cli" "$work/never.jsonl"
check "batch from a folder as standard input" 2 "file_unreadable: .*это папка" -- \
  timeout 10 sh -c '"$0" --jsonl -o "$1" <"$2"' "$cli" "$work/never.jsonl" "$work"
for jobs in 1 2; do
  check "batch from an unreadable file, --jobs $jobs" 2 "file_unreadable: .*«/proc/self/mem», строка 1: ошибка ввода-вывода" -- \
    timeout 10 "$cli" --jsonl /proc/self/mem --jobs $jobs -o "$work/never.jsonl"
done
result "nothing is written for an input that cannot be read" test ! -e "$work/never.jsonl"
check "a timetable file from a closed standard input" 2 "file_unreadable: .*поток закрыт" -- sh -c '"$0" --file - <&-' "$cli"

# A closed standard stream leaves its descriptor to no file: standard error closed, the warning
# stays out of the -o file; standard output closed, -o still runs.
check "-o with standard error closed" 0 "" -- sh -c '"$0" --what-if --json --ma "8 6" --am "5 7" -o "$1" 2>&-' "$cli" "$work/w.json"
result "the -o file holds only the results" sh -c '[ "$(head -c 9 "$1")" = "{\"best\":{" ]' _ "$work/w.json"
check "-o with standard output closed" 0 "" -- sh -c '"$0" --json -o "$1" >&-' "$cli" "$work/f.json"
result "the -o file holds the results" grep -q '"bestTotal":2010' "$work/f.json"
# -o naming standard output or error, through their links, into a pipe: written in place.
for name in /dev/stdout /dev/stderr /dev/fd/1 /proc/self/fd/1; do
  check "-o $name into a pipe" 0 "" -- sh -c '"$0" --json -o "$1" 2>&1 | cat >"$2"' "$cli" "$name" "$work/piped.json"
  result "the pipe's reader gets the results from -o $name" grep -q '"bestTotal":2010' "$work/piped.json"
done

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
  # Runs that start threads or build large answers, under less address space than the least
  # they run in, 128 KiB less at a time down to where the process cannot even start: a thread
  # that cannot start, or memory that runs out while an answer is built, is out_of_memory with
  # the old -o file kept (or, by chance of where memory is placed, a run that fits), never an
  # abort.
  # least COMMAND...: the least address space, in KiB, that the command runs in (to within 64).
  least() {
    local low=1024 high=262144 mid
    while [ $((high - low)) -gt 64 ]; do
      mid=$(((low + high) / 2))
      if sh -c 'ulimit -v "$0" && exec "$@"' "$mid" "$@" >/dev/null 2>&1; then high=$mid; else low=$mid; fi
    done
    echo "$high"
  }
  started=$(least "$cli" --version) # below it the process cannot even start
  printf '%s\n' "$valid" >"$work/one.jsonl"
  printf 'Количество рейсов,7\nМехико-Аккапулько,6,7,8,9,10,11,12\nАккапулько-Мехико,5,6,7,8,9,10,11\n' >"$work/seven.csv"
  for run in "--jsonl $work/one.jsonl --jobs 2" --what-if "--alternatives 1000 --file $work/seven.csv"; do
    high=$(least "$cli" $run -o "$work/o.json")
    tried=0 fault=""
    for under in $(seq 128 128 4096); do
      [ $((high - under)) -gt $((started + 64)) ] || break
      echo previous >"$work/o.json"
      sh -c 'ulimit -v "$1" && exec "$0" $2 -o "$3"' "$cli" $((high - under)) "$run" "$work/o.json" >/dev/null 2>"$work/err"
      status=$?
      [ "$status" -eq 0 ] && continue # allocation is not quite monotonic in the limit
      tried=$((tried + 1))
      if [ "$status" -ne 2 ] || ! grep -q "out_of_memory: недостаточно памяти" "$work/err" || ! grep -qx previous "$work/o.json"; then
        fault="$under KiB under the least: exit $status, $(head -c 200 "$work/err")"
        break
      fi
    done
    result "out of memory in $run, at $tried limits under the least: ${fault:-reported, the old file kept}" test -z "$fault" -a "$tried" -gt 0
  done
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

leftovers() { [ -z "$(find "$work/dest" -name '*.tmp-*')" ]; }

# -o replaces a regular file whole, writes into a device or a pipe in place, and refuses a folder.
mkdir "$work/dest"
check "what-if text with departures days away, into a file" 0 "" -- "$cli" --ma "-1667 1" --am "5 6" --what-if -o "$work/dest/far.txt"
result "the what-if file is whole" grep -q "Лучший\|Ни один" "$work/dest/far.txt"
if mknod -m 666 "$work/dest/null" c 1 3 2>/dev/null && mknod -m 666 "$work/dest/full" c 1 7 2>/dev/null; then
  check "-o onto a null device" 0 "" -- "$cli" -o "$work/dest/null"
  result "the null device is still a device" test -c "$work/dest/null"
  check "-o onto a full device" 2 "write_failed: .*на диске нет места" -- "$cli" -o "$work/dest/full"
  result "the full device is still a device" test -c "$work/dest/full"
  rm -f "$work/dest/null" "$work/dest/full"
else
  echo "skip -o onto device nodes: mknod needs a privilege here"
fi
mkfifo "$work/dest/pipe"
cat "$work/dest/pipe" >"$work/from-pipe" &
reader=$!
check "-o into a named pipe" 0 "" -- timeout 10 "$cli" --json -o "$work/dest/pipe"
wait "$reader"
result "the pipe's reader gets the results" grep -q '"bestTotal":2010' "$work/from-pipe"
result "the pipe is still a pipe" test -p "$work/dest/pipe"
rm -f "$work/dest/pipe"
check "-o onto a folder" 2 "write_failed: .*папка" -- "$cli" -o "$work/dest"

# A run stopped by a signal while writing -o leaves the old file as it was and nothing beside it.
for signal in TERM INT HUP; do
  echo previous >"$work/dest/results.jsonl"
  mkfifo "$work/in.fifo"
  "$cli" --jsonl "$work/in.fifo" -o "$work/dest/results.jsonl" 2>/dev/null &
  runner=$!
  exec 3<>"$work/in.fifo" # read and write: opening it never waits
  for _ in $(seq 200); do echo "$valid" >&3; done
  sleep 0.3
  kill -s "$signal" "$runner"
  wait "$runner" 2>/dev/null
  exec 3>&-
  rm -f "$work/in.fifo"
  result "SIG$signal leaves the old file as it was" sh -c '[ "$(cat "$1")" = previous ]' _ "$work/dest/results.jsonl"
  result "SIG$signal leaves no temporary" leftovers
done

# A line nested 100,000 deep is refused alone: the lines before and after it are all answered.
{
  for _ in $(seq 100); do echo "$valid"; done
  printf '{"id": %s%s, "ma": [1, 2], "am": [3, 4]}\n' "$(head -c 100000 /dev/zero | tr '\0' '[')" "$(head -c 100000 /dev/zero | tr '\0' ']')"
  for _ in $(seq 100); do echo "$valid"; done
} >"$work/deep.jsonl"
check "a line nested 100,000 deep" 1 "" -- sh -c '"$0" --jsonl "$1" >"$2"' "$cli" "$work/deep.jsonl" "$work/deep.out"
result "every line is answered, the deep one as too_deep" sh -c '[ "$(wc -l <"$1")" -eq 201 ] && sed -n 101p "$1" | grep -q "\"code\":\"too_deep\""' _ "$work/deep.out"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
