#!/usr/bin/env bash
# Whole-process figures of mexico-cli, each beside its floor from the same run:
#  1. a fifteen-flight run against a C++ hello-world process, timed in turns by hyperfine;
#  2. a batch of a million distinct JSON lines into a file on one and on two workers:
#     timetables/s and MB/s, beside its floor, the same result bytes copied into a file with
#     nothing computed; and its peak memory against a batch of a thousand lines (flat memory
#     means the two peaks are about the same);
#  3. the same million lines with --fields bestTotal on two workers, beside one solve of each of
#     their matrices on one core (pairing_bench's SolveLines15), and its peak memory;
#  4. lines with an "id" of about 1 MiB on eight workers and on one: peak memory, and the
#     threads of --jobs 2.
# Usage: bench/cli_process.sh [build folder, default build/] (with cli/mexico-cli and
# bench/pairing_bench built)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build}/cli/mexico-cli"
bench="${1:-$root/build}/bench/pairing_bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '#include <iostream>\nint main() { std::cout << "hello" << std::endl; }\n' >"$work/hello.cpp"
g++ -O2 -o "$work/hello" "$work/hello.cpp"

ma="6 6.5 7 7.5 8 9 10 11 12 13 14 15 16 17 18"
am="1 2 3 4 5 6.5 7.5 8.5 9.5 10.5 11.5 12.5 13.5 14.5 15.5"
hyperfine -N --warmup 20 --runs 300 --export-json "$work/startup.json" \
  "$work/hello" "$cli --json --ma '$ma' --am '$am'" >/dev/null
python3 - "$work/startup.json" <<'PY'
import json, sys
hello, cli = json.load(open(sys.argv[1]))["results"]
print(f"hello world      {hello['mean']*1e3:7.3f} ms (median {hello['median']*1e3:.3f})")
print(f"mexico-cli, n=15 {cli['mean']*1e3:7.3f} ms (median {cli['median']*1e3:.3f})  ratio {cli['median']/hello['median']:.2f}x")
PY

# Distinct fifteen-flight timetables: each line's departures are drawn at random on the quarter
# hour, in departure order, as a scheduler would list them.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(15)
def hours():
    return ", ".join('"%g"' % (q / 4) for q in sorted(random.sample(range(5 * 4, 24 * 4), 15)))
def write(name, lines):
    with open(f"{work}/{name}", "w") as out:
        for k in range(lines):
            out.write('{"ma": [%s], "am": [%s], "count": 15}\n' % (hours(), hours()))
write("small.jsonl", 1000)
write("large.jsonl", 1000000)
PY
peak() { /usr/bin/time -f '%M' "$cli" --jsonl "$@" 2>&1 >/dev/null | tail -n 1; }
for jobs in 1 2; do
  start=$(date +%s.%N)
  "$cli" --jsonl "$work/large.jsonl" --jobs $jobs >"$work/out.jsonl" || true
  end=$(date +%s.%N)
  whole=$(python3 -c "print(float($end) - float($start))")
  bytes=$(stat -c %s "$work/out.jsonl")
  python3 -c "s = float($end) - float($start); print(f'batch of 1,000,000 lines into a file, --jobs $jobs: {s:.2f} s, {1e6 / s:,.0f} timetables/s, {$bytes / s / 1e6:,.0f} MB/s written')"
done
# The floor: writing the same result bytes into a file, with nothing computed.
start=$(date +%s.%N)
cat "$work/out.jsonl" >"$work/copy.jsonl"
end=$(date +%s.%N)
python3 -c "s = float($end) - float($start); print(f'floor, the same {$bytes / 1e6:,.0f} MB copied into a file: {s:.2f} s, {1e6 / s:,.0f} lines/s; --jobs 2 reaches {s / ($whole):.2f} of it')"
rm -f "$work/out.jsonl" "$work/copy.jsonl"
echo "peak memory: 1,000 lines $(peak "$work/small.jsonl") KiB, 1,000,000 lines $(peak "$work/large.jsonl") KiB"

# Only the total: the batch without the writing, beside one solve of each of the same matrices.
start=$(date +%s.%N)
"$cli" --jsonl "$work/large.jsonl" --jobs 2 --fields bestTotal >"$work/out.jsonl" || true
end=$(date +%s.%N)
python3 -c "s = float($end) - float($start); print(f'--fields bestTotal, 1,000,000 lines into a file, --jobs 2: {s:.2f} s, {1e6 / s:,.0f} timetables/s')"
MEXICO_BENCH_LINES="$work/large.jsonl" "$bench" --benchmark_filter='^SolveLines15' 2>/dev/null | grep SolveLines15 |
  sed -E 's/.*solve_us=([0-9.]+[a-zμ]*).*solves_per_s=([0-9.]+[kM]?).*/floor, one solve of each of their matrices on one core: \1 a matrix, \2 solves\/s/'
rm -f "$work/out.jsonl"
echo "peak memory with --fields bestTotal: 1,000,000 lines $(peak "$work/large.jsonl" --fields bestTotal) KiB"

# 4. Lines with large ids: 200 distinct lines, each with an "id" of about 1 MiB nested three
#    levels deep. Peak memory on eight workers beside one worker (the floor: the same lines, one
#    at a time), and the threads of --jobs 2 at their most (sampled every 2 ms).
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
with open(f"{work}/ids.jsonl", "w") as out:
    for k in range(200):
        items = ",".join('{"n":%d,"s":"%s","l":[%d,[%d,"x"]]}' % (i, "abcdefghij"[: (i + k) % 11], k, i % 97)
                         for i in range(22000))
        out.write('{"id":[%s],"ma":["6","7.5","%g"],"am":["5.5","9","%g"]}\n' % (items, 11 + k / 40, 15 + k / 50))
PY
echo "lines with a large id: $(wc -l <"$work/ids.jsonl") lines, $(($(wc -c <"$work/ids.jsonl") / $(wc -l <"$work/ids.jsonl"))) bytes each"
one=$(/usr/bin/time -f '%M' "$cli" --jsonl "$work/ids.jsonl" --jobs 1 2>&1 >/dev/null | tail -n 1)
eight=$(/usr/bin/time -f '%M' "$cli" --jsonl "$work/ids.jsonl" --jobs 8 2>&1 >/dev/null | tail -n 1)
python3 -c "print(f'peak memory: --jobs 8 {$eight / 1024:.1f} MiB, beside --jobs 1 (floor) {$one / 1024:.1f} MiB: ratio {$eight / $one:.2f}x')"
"$cli" --jsonl "$work/ids.jsonl" --jobs 2 >/dev/null &
runner=$!
most=0
while threads=$(awk '/^Threads:/ { print $2 }' "/proc/$runner/status" 2>/dev/null) && [ -n "$threads" ]; do
  [ "$threads" -gt "$most" ] && most=$threads
  sleep 0.002
done
wait "$runner" || true
echo "threads of --jobs 2 at their most: $most (the main thread, which reads and writes, and 2 workers)"
