#!/usr/bin/env bash
# Whole-process figures of mexico-cli, each beside its floor from the same run:
#  1. a fifteen-flight run against a C++ hello-world process, timed in turns by hyperfine;
#  2. a batch of a million JSON lines into a file on one and on two workers: timetables/s and
#     MB/s, beside its floor, the same result bytes copied into a file with nothing computed;
#     and its peak memory against a batch of a thousand lines (flat memory means the two peaks
#     are about the same).
# Usage: bench/cli_process.sh [build folder, default build/]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build}/cli/mexico-cli"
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

# Distinct fifteen-flight timetables: the hours of each line are shifted by its number.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
ma = [6, 6.5, 7, 7.5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18]
am = [1, 2, 3, 4, 5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5]
def write(name, lines):
    with open(f"{work}/{name}", "w") as out:
        for k in range(lines):
            shift = (k % 97) / 4
            out.write('{"ma": [%s], "am": [%s], "count": 15}\n' % (
                ", ".join('"%g"' % (h + shift) for h in ma), ", ".join('"%g"' % (h + (k % 89) / 2) for h in am)))
write("small.jsonl", 1000)
write("large.jsonl", 1000000)
PY
peak() { /usr/bin/time -f '%M' "$cli" --jsonl "$1" 2>&1 >/dev/null | tail -n 1; }
for jobs in 1 2; do
  start=$(date +%s.%N)
  "$cli" --jsonl "$work/large.jsonl" --jobs $jobs >"$work/out.jsonl" || true
  end=$(date +%s.%N)
  bytes=$(stat -c %s "$work/out.jsonl")
  python3 -c "s = float($end) - float($start); print(f'batch of 1,000,000 lines into a file, --jobs $jobs: {s:.2f} s, {1e6 / s:,.0f} timetables/s, {$bytes / s / 1e6:,.0f} MB/s written')"
done
# The floor: writing the same result bytes into a file, with nothing computed.
start=$(date +%s.%N)
cat "$work/out.jsonl" >"$work/copy.jsonl"
end=$(date +%s.%N)
python3 -c "s = float($end) - float($start); print(f'floor, the same {$bytes / 1e6:,.0f} MB copied into a file: {s:.2f} s, {1e6 / s:,.0f} lines/s')"
rm -f "$work/out.jsonl" "$work/copy.jsonl"
echo "peak memory: 1,000 lines $(peak "$work/small.jsonl") KiB, 1,000,000 lines $(peak "$work/large.jsonl") KiB"
