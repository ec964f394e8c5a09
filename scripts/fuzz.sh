#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each on a copy of its seed
# corpus for FUZZ_SECONDS seconds (default 60), or for FUZZ_RUNS executions when that is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
BUILD_DIR="$build" CMAKE_ARGS="-DMEXICO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo" \
  "$root/scripts/setup.sh"

limit="-max_total_time=${FUZZ_SECONDS:-60}"
[ -z "${FUZZ_RUNS:-}" ] || limit="-runs=$FUZZ_RUNS"
for target in hours start_run batch timetable_file planner choices; do
  work="$(mktemp -d)"
  cp "$root/fuzz/corpus/$target/"* "$work/"
  log="$build/${target}.log"
  echo "Fuzzing $target ($limit)"
  status=0
  "$build/fuzz/${target}_fuzz" "$limit" -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/${target}-" \
    "$work" >"$log" 2>&1 || status=$?
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz target $target failed; the input that failed is kept in $build"
    exit "$status"
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log"
done
