#!/usr/bin/env bash
# The whole-day what-if table as a process against its floor: for five random fifteen-flight
# half-hour timetables, `mexico-cli --what-if --range 720 --step 1` beside the same 43,230 moved
# timetables (each of the 30 flights moved by every minute of ±12 hours) run through
# `--jsonl --jobs 1`, both timed by hyperfine in one run. Prints each ratio and their median.
# Usage: bench/what_if_process.sh [build folder, default build/]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build}/cli/mexico-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
rng = random.Random(2026)
for t in range(5):
    ma = sorted(rng.randint(10, 47) * 30 for _ in range(15))
    am = sorted(rng.randint(10, 47) * 30 for _ in range(15))
    hours = lambda minutes: " ".join("%g" % (m / 60) for m in minutes)
    open(f"{work}/{t}.args", "w").write(f"{hours(ma)}\n{hours(am)}\n")
    with open(f"{work}/{t}.jsonl", "w") as out:
        for direction in (0, 1):
            for f in range(15):
                for shift in range(-720, 721):
                    moved = [list(ma), list(am)]
                    moved[direction][f] += shift
                    out.write('{"ma": [%s], "am": [%s]}\n' % (
                        ", ".join('"%.10g"' % (m / 60) for m in moved[0]),
                        ", ".join('"%.10g"' % (m / 60) for m in moved[1])))
PY

ratios=()
for t in 0 1 2 3 4; do
  { read -r ma; read -r am; } <"$work/$t.args"
  hyperfine -N --warmup 2 --runs 10 --export-json "$work/$t.json" \
    "$cli --what-if --range 720 --step 1 --ma '$ma' --am '$am'" >/dev/null
  # Some moved timetables are refused, which sets the batch's exit status: the work is the same.
  hyperfine -i --warmup 1 --runs 3 --export-json "$work/$t-batch.json" \
    "$cli --jsonl $work/$t.jsonl --jobs 1 >/dev/null" >/dev/null
  ratio=$(python3 - "$work/$t.json" "$work/$t-batch.json" <<'PY'
import json, sys
whatif = json.load(open(sys.argv[1]))["results"][0]["median"]
batch = json.load(open(sys.argv[2]))["results"][0]["median"]
print(f"{batch / whatif:.1f}")
print(f"timetable: --what-if {whatif*1e3:7.1f} ms, 43,230 lines through --jsonl --jobs 1 {batch*1e3:8.1f} ms, ratio {batch / whatif:.1f}x", file=sys.stderr)
PY
)
  ratios+=("$ratio")
done
python3 -c "import statistics, sys; print(f'median ratio {statistics.median(map(float, sys.argv[1:])):.1f}x (goal at least 15x)')" "${ratios[@]}"
